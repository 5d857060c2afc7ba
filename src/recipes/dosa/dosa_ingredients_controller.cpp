#include "recipes/dosa/dosa_ingredients_controller.h"

#include "platform/core/engine.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
SoundManager* S() { return SoundManager::instance.get(); }
SceneNode* child(SceneNode* n, int k) { return n ? n->child(k) : nullptr; }
SceneNode* child(const NodeRef& n, int k) { return child(n.get(), k); }

// What the chilli powder does to the colour of the potatoes in the pan while it falls.
constexpr Rgba kChilliTint{1.0f, 0.72f, 0.55f, 1};
}  // namespace

std::vector<std::pair<std::string_view, DosaIngredientsController::enIngredientName>>
EnumNames<DosaIngredientsController::enIngredientName>::values() {
    using E = DosaIngredientsController::enIngredientName;
    return {{"Water", E::Water},
            {"SugarBowl", E::SugarBowl},
            {"RiceBowl", E::RiceBowl},
            {"CholayPlate", E::CholayPlate},
            {"Milk", E::Milk},
            {"Egg", E::Egg},
            {"Salt", E::Salt},
            {"Flour", E::Flour},
            {"RiceAndCholay", E::RiceAndCholay},
            {"PotatoPlate", E::PotatoPlate},
            {"RedMirchi", E::RedMirchi},
            {"GreenMirchi", E::GreenMirchi},
            {"Oil1", E::Oil1},
            {"Salt1", E::Salt1},
            {"Vegitables1", E::Vegitables1},
            {"DosaDoi", E::DosaDoi},
            {"DoiForMixtureAddition", E::DoiForMixtureAddition},
            {"cuttedTomatos", E::cuttedTomatos},
            {"cuttedOnions", E::cuttedOnions}};
}

const ComponentType& DosaIngredientsController::type() {
    using C = DosaIngredientsController;
    static const ComponentType t =
        TypeBuilder<C>("DosaIngredientsController")
            .field("CurrentlySelectedLayer", &IngredientController::CurrentlySelectedLayer)
            .field("dosaManager", &C::dosaManager)
            .field("dragDropManager", &IngredientController::dragDropManager)
            .field("ingredientType", &C::ingredientType)
            .build();
    return t;
}

SceneNode* DosaIngredientsController::fryingNode() const {
    DosaMakingManager* m = dosaManager.get();
    SceneNode* oil = m ? m->oilLayerInPot.get() : nullptr;
    return oil && oil->parent() ? oil->parent()->child(0) : nullptr;
}

Routine DosaIngredientsController::WaterPotAnimtion(NodeRef waterPot, NodeRef hitcollider) {
    return pourRoutine(std::move(waterPot), std::move(hitcollider), pourRow());
}

// The steps of each branch after the opening, numbered as in the recipe; the kit's pour routine
// supplies the waits, the return and the order of the phases.
PourRow DosaIngredientsController::pourRow() {
    using RM = RecipeManager;
    using E = enIngredientName;
    auto M = [this] { return dosaManager.get(); };
    TweenEngine& tw = engine().tweens();
    auto grow = [&tw](SceneNode* layer, Vec3 to, float seconds, float delay) {
        if (Tween* g = tw.get(tw.scaleTo(layer, to, seconds))) g->setDelay(delay);
    };
    PourRow r;
    switch (ingredientType) {
        case E::Water:
            // 1: the water pours for 5 s; the layer rises at once and grows after 2 s.
            r.pour = [M, &tw, grow](SceneNode& d) {
                DosaMakingManager* m = M();
                if (!m) return;
                RM::play(m->waterPS.get());
                if (S()) S()->PlayLoop2(S()->waterPourOut);
                tw.moveTo(m->waterInPotLayer, RM::pos(m->waterLayerFinalPos.get()), 5);
                grow(m->waterInPotLayer.get(), RM::kOne, 1, 2);
                tw.scaleTo(d.child(1), RM::kZero, 5);
            };
            r.pourSeconds = 5.01;
            // 2: back to its pouring place.
            r.stopPour = [M](SceneNode&) {
                if (S()) S()->StopLoop2();
                if (DosaMakingManager* m = M()) RM::stop(m->waterPS.get());
            };
            r.sortOnReturn = 20;
            r.returnPos = [M](SceneNode&) {
                return M() ? RM::pos(M()->waterPosNewPos.get()) : Vec3{};
            };
            // 3: it waits for its tap to go home.
            r.handOver = [this](SceneNode& d) {
                markD(d, 3);
                RM::arm(&d, false);
            };
            return r;
        case E::SugarBowl:
        case E::RiceBowl:
        case E::CholayPlate: {
            // 4 / 7 / 10: a dry pour for 3 s; rice and lentils rise as a layer in the pot.
            const E type = ingredientType;
            auto effect = [type](DosaMakingManager& m) -> ParticleEffect* {
                return type == E::SugarBowl  ? m.sugarPS.get()
                       : type == E::RiceBowl ? m.ricePS.get()
                                             : m.CholayPS.get();
            };
            r.pour = [M, &tw, grow, effect, type](SceneNode& d) {
                DosaMakingManager* m = M();
                if (!m) return;
                if (S()) S()->PlayLoop2(S()->flourPouring);
                RM::play(effect(*m));
                if (type == E::RiceBowl) {
                    tw.moveTo(m->riceLayerInPot, RM::pos(m->riceFinalPos.get()), 3);
                    grow(m->riceLayerInPot.get(), RM::kOne, 1, 2);
                } else if (type == E::CholayPlate) {
                    tw.moveTo(m->cholayLayerInPot, RM::pos(m->cholayLayerFinalPos.get()), 3);
                    grow(m->cholayLayerInPot.get(), RM::kOne, 1, 2);
                }
                tw.scaleTo(d.child(1), RM::kZero, 3);
            };
            r.pourSeconds = 3.01;
            // 5 / 8 / 11: home.
            r.stopPour = [M, effect](SceneNode&) {
                if (S()) S()->StopLoop2();
                if (DosaMakingManager* m = M()) RM::stop(effect(*m));
            };
            r.sortOnReturn = type == E::CholayPlate ? 21 : 20;
            // 6 / 9 / 12: the rice after the sugar, the lentils after the rice, then the masher.
            r.handOver = [this, M, type](SceneNode&) {
                DosaMakingManager* m = M();
                if (!m) return;
                if (type == E::SugarBowl)
                    next(m->riceBowl.get());
                else if (type == E::RiceBowl)
                    next(m->cholayPlate.get());
                else
                    tool(m->riceMesher.get(), m->handRiceMixer.get());
            };
            return r;
        }
        case E::Milk:
            // 13: the milk pours for 5 s.
            r.pour = [M, &tw](SceneNode& d) {
                DosaMakingManager* m = M();
                if (!m) return;
                if (S()) S()->PlayLoop2(S()->oilPouring);
                RM::play(m->milkPs.get());
                tw.moveTo(m->milkLayerInPot, RM::pos(m->milkLayerFinalPos.get()), 5);
                tw.scaleTo(d.child(1), RM::kZero, 5);
            };
            r.pourSeconds = 5.01;
            // 14: home, tilted as its pouring place is.
            r.stopPour = [M](SceneNode&) {
                if (DosaMakingManager* m = M()) RM::stop(m->milkPs.get());
                if (S()) S()->StopLoop2();
            };
            r.sortOnReturn = 20;
            r.returnEuler = [M](SceneNode&) {
                DosaMakingManager* m = M();
                return m && m->oilFlaskNewPos ? m->oilFlaskNewPos->localEuler() : Vec3{};
            };
            // 15: its tap marker with the hand.
            r.handOver = [this](SceneNode& d) { markD(d, 3); };
            return r;
        case E::Egg:
            // The egg cracks where it was dropped: its shell vanishes and the yolk falls; any hint
            // still pending goes.
            r.openInstead = [this, M](SceneNode& d, SceneNode&) {
                DosaMakingManager* m = M();
                if (S()) S()->PlayEffect(S()->eggShell);
                if (auto* img = d.getComponent<UiImage>()) img->color = {1, 1, 1, 0};
                if (m) RM::show(m->eggAnimation.get());
                clearPendingHint();
                RM::hide(d.child(0));
                return 4.0;
            };
            r.returns = false;
            // 16: the salt is next.
            r.handOver = [this, M](SceneNode&) {
                if (DosaMakingManager* m = M()) next(m->salt.get());
                engine().log().error("Salt Called");
            };
            return r;
        case E::Salt:
        case E::Salt1:
        case E::RedMirchi: {
            // 17 / 38 / 29: a spice trickles in, for 5 s (the dough's salt) or 3 s.
            const E type = ingredientType;
            auto effect = [type](DosaMakingManager& m) -> ParticleEffect* {
                return type == E::Salt    ? m.saltPs.get()
                       : type == E::Salt1 ? m.saltPs1.get()
                                          : m.redMirchiPs.get();
            };
            r.pour = [this, M, &tw, effect, type](SceneNode& d) {
                DosaMakingManager* m = M();
                if (!m) return;
                if (S()) S()->PlayLoop2(S()->flourPouring);
                RM::play(effect(*m));
                // The bowl empties as it pours, and the chilli reddens the potatoes.
                tw.scaleTo(d.child(1), RM::kZero, type == E::Salt ? 5.0f : 3.0f);
                if (type != E::RedMirchi) return;
                if (SceneNode* pan = fryingNode())
                    for (int k = 0; k < pan->childCount(); ++k)
                        if (auto* img = pan->child(k)->getComponent<UiImage>()) {
                            Ref<UiImage> ref(img);
                            tw.value(*this, 0, 1, 3, [ref](float v) {
                                if (UiImage* i = ref.get())
                                    i->color = {1, 1 + (kChilliTint.g - 1) * v,
                                                1 + (kChilliTint.b - 1) * v, 1};
                            });
                        }
            };
            r.pourSeconds = type == E::Salt ? 5.01 : 3.01;
            // 18 / 39 / 30: home.
            r.stopPour = [M, effect](SceneNode&) {
                if (S()) S()->StopLoop2();
                if (DosaMakingManager* m = M()) RM::stop(effect(*m));
            };
            r.sortOnReturn = 20;
            // 19 / 40 / 31: the flour, the vegetables or the green chillies are next.
            r.handOver = [this, M, type](SceneNode& d) {
                DosaMakingManager* m = M();
                RM::sort(&d, 1);
                if (!m) return;
                next(type == E::Salt    ? m->flour.get()
                     : type == E::Salt1 ? m->vegitablesPlate.get()
                                        : m->greenMirchi.get());
            };
            return r;
        }
        case E::Flour:
            // 20: the flour pours for 5 s.
            r.pour = [M, &tw](SceneNode& d) {
                DosaMakingManager* m = M();
                if (!m) return;
                if (S()) S()->PlayLoop2(S()->waterPourOut);
                RM::play(m->flourPs.get());
                tw.scaleTo(d.child(1), RM::kZero, 5);
            };
            r.pourSeconds = 5.01;
            // 21: home.
            r.stopPour = [M](SceneNode&) {
                if (DosaMakingManager* m = M()) RM::stop(m->flourPs.get());
                if (S()) S()->StopLoop2();
            };
            r.sortOnReturn = 20;
            // 22: the dough bowl's marker with the hand.
            r.handOver = [M](SceneNode& d) {
                RM::sort(&d, 1);
                DosaMakingManager* m = M();
                if (!m) return;
                RM::show(child(m->newBowlOfRice, 5));
                m->pointHandAt(m->newBowlOfRice.get());
            };
            return r;
        case E::RiceAndCholay:
            // 23: the batter runs into the clay pot for 5 s.
            r.pour = [M, &tw](SceneNode& d) {
                DosaMakingManager* m = M();
                if (!m) return;
                if (S()) S()->PlayLoop2(S()->oilPouring);
                RM::play(m->dosaPs.get());
                tw.moveTo(child(m->garviOfDosa, 1), RM::pos(child(m->garviOfDosa, 2)), 5);
                tw.scaleTo(d.child(1), RM::kZero, 5);
            };
            r.pourSeconds = 5;
            // 24: home.
            r.stopPour = [M](SceneNode&) {
                if (DosaMakingManager* m = M()) RM::stop(m->dosaPs.get());
                if (S()) S()->StopLoop2();
            };
            r.sortOnReturn = 21;
            // 25: the clay pot's marker with the hand.
            r.handOver = [M](SceneNode&) {
                DosaMakingManager* m = M();
                if (!m) return;
                RM::show(child(m->garviOfDosa, 5));
                m->pointHandAt(m->garviOfDosa.get());
            };
            return r;
        case E::PotatoPlate:
            // 26: the cut potatoes slide onto the oil.
            r.pour = [M, &tw](SceneNode& d) {
                if (DosaMakingManager* m = M())
                    tw.moveTo(d.child(2), RM::pos(m->oilLayerInPot.get()), 1);
            };
            r.pourSeconds = 1.01;
            // 27: they fry in the pan, which steams now; the plate goes home.
            r.stopPour = [this, M](SceneNode& d) {
                if (SceneNode* pan = fryingNode())
                    if (SceneNode* potatoes = d.child(2)) potatoes->setParent(pan, true);
                if (DosaMakingManager* m = M()) RM::play(m->steamPs.get());
            };
            r.sortOnReturn = 20;
            // 28: the red chilli is next.
            r.handOver = [this, M](SceneNode& d) {
                RM::sort(&d, 1);
                if (DosaMakingManager* m = M()) next(m->redMirchi.get());
            };
            return r;
        case E::GreenMirchi:
            // 32: the three chillies slide onto the oil.
            r.pour = [this, M](SceneNode& d) {
                if (DosaMakingManager* m = M())
                    scatter(d, RM::pos(m->oilLayerInPot.get()), 1, {-0.1f, 0.1f, 0});
            };
            r.pourSeconds = 1.01;
            // 33: each turned on its side into the pan; the plate goes home.
            r.stopPour = [this](SceneNode& d) {
                SceneNode* pan = fryingNode();
                for (int i = 0; i < 3; ++i) {
                    SceneNode* chilli = d.child(1);
                    if (!chilli || !pan) break;
                    chilli->setLocalEuler({0, 0, 83});
                    chilli->setParent(pan, true);
                }
            };
            r.sortOnReturn = 20;
            // 34: the salt is next.
            r.handOver = [this, M](SceneNode& d) {
                RM::sort(&d, 1);
                if (DosaMakingManager* m = M()) next(m->salt1.get());
            };
            return r;
        case E::Oil1:
            // 35: oil pours and starts sizzling: into the filling pan first, onto the griddle
            // later.
            r.pour = [M, &tw](SceneNode&) {
                DosaMakingManager* m = M();
                if (!m) return;
                if (S()) {
                    S()->PlayLoop2(S()->oilPouring);
                    S()->PlayLoop5(S()->pettyBacking);
                }
                RM::play(m->oilPs.get());
                tw.scaleTo(m->oilFunctionCalledOnce ? m->oilSecondLayerOnStove : m->oilLayerInPot,
                           RM::kOne, 5);
            };
            r.pourSeconds = 5.01;
            // 36: back to its pouring place, behind what stands there.
            r.stopPour = [M](SceneNode&) {
                if (DosaMakingManager* m = M()) RM::stop(m->oilPs.get());
                if (S()) S()->StopLoop2();
            };
            r.sortOnReturn = -1;
            // 37: its tap marker with the hand; the frying goes on.
            r.handOver = [this](SceneNode& d) { markD(d, 1); };
            return r;
        case E::Vegitables1:
            r.sortBeforePlace = 20;
            // 41: the pieces slide onto the oil.
            r.pour = [this, M](SceneNode& d) {
                if (DosaMakingManager* m = M())
                    scatter(d, RM::pos(m->oilLayerInPot.get()), 1, {-0.3f, 0.3f, 0});
            };
            r.pourSeconds = 0.8;
            // 42: they become part of the pan's contents.
            r.afterPour = [this](SceneNode& d) { reparentPieces(d, fryingNode(), 9); };
            r.afterPourSeconds = 0.2;
            // 43: home, keeping the 20 it was given before Place. 44: the mixer and its hand.
            r.handOver = [this, M](SceneNode&) {
                if (DosaMakingManager* m = M())
                    tool(m->doughMixer.get(), m->handMisalaMixter.get());
            };
            return r;
        case E::DosaDoi:
            r.sortBeforePlace = 20;
            // 45: the batter runs onto the griddle as a small round.
            r.pour = [M, &tw](SceneNode& d) {
                DosaMakingManager* m = M();
                if (!m) return;
                if (S()) S()->PlayLoop6(S()->souceAddition);
                tw.scaleTo(d.child(1), RM::kZero, 1);
                tw.scaleTo(m->dosaLayerOnPan, RM::kOne * 0.4f, 1);
            };
            r.pourSeconds = 1;
            // 46: the ladle turns upright over the griddle; the batter on it steams.
            r.stopPour = [M](SceneNode&) {
                if (S()) S()->StopLoop6();
                if (DosaMakingManager* m = M()) RM::play(m->steamPs.get());
            };
            r.returns = false;
            r.afterReturn = [&tw](SceneNode& d) { tw.rotateTo(&d, RM::kZero, 1); };
            r.afterReturnSeconds = 1.01;
            // 47: the spreader and its hand take over from the ladle.
            r.handOver = [this, M](SceneNode& d) {
                if (DosaMakingManager* m = M()) tool(m->dosaSpreadingDoi.get(), m->handDoi.get());
                d.setActive(false);
            };
            return r;
        case E::DoiForMixtureAddition:
            // The ladle of filling empties onto the dosa where it was dropped.
            r.openInstead = [M, &tw](SceneNode& d, SceneNode& t) {
                DosaMakingManager* m = M();
                RM::sort(&d, 20);
                d.setWorldPosition(t.worldPosition());
                RM::arm(&d, false);
                tw.scaleTo(d.child(1), RM::kZero, 1);
                if (m) tw.scaleTo(m->mixtureOnDosa, RM::kOne, 1);
                return 1.0;
            };
            // 48: home, with the sound of the spreading filling.
            r.stopPour = [](SceneNode&) {
                if (S()) S()->PlayLoop6(S()->souceAddition);
            };
            // 49: the tomatoes are next.
            r.handOver = [this, M](SceneNode&) {
                if (S()) S()->StopLoop6();
                if (DosaMakingManager* m = M()) next(m->cuttedTomatos.get());
            };
            return r;
        case E::cuttedTomatos:
        case E::cuttedOnions: {
            const bool tomato = ingredientType == E::cuttedTomatos;
            auto effect = [tomato](DosaMakingManager& m) -> ParticleEffect* {
                return tomato ? m.cuttedTomatoPs.get() : m.cuttedOnionsPs.get();
            };
            r.sortBeforePlace = 20;
            // 50 / 53: the pieces fall onto the dosa.
            r.pour = [M, &tw, effect, tomato](SceneNode& d) {
                DosaMakingManager* m = M();
                if (!m) return;
                RM::play(effect(*m));
                if (S()) S()->PlayLoop6(tomato ? S()->flourPouring : S()->souceAddition);
                tw.scaleTo(d.child(1), RM::kZero, 1);
            };
            r.pourSeconds = 1;
            // 51 / 54: they lie on the dosa; the bowl goes home.
            r.stopPour = [M, effect, tomato](SceneNode&) {
                DosaMakingManager* m = M();
                if (!m) return;
                RM::show(tomato ? m->tomatoPicesOnDosa.get() : m->onionPicesOnDosa.get());
                RM::stop(effect(*m));
                if (S()) S()->StopLoop6();
            };
            // 52: the onions are next. 55: the fold button, with the hand right on it.
            r.handOver = [this, M, tomato](SceneNode&) {
                DosaMakingManager* m = M();
                if (!m) return;
                if (tomato) {
                    next(m->cuttedOnions.get());
                    return;
                }
                RM::show(m->dosaFoldingButton.get());
                m->showHand();
                m->handOn(m->dosaFoldingButton.get());
            };
            return r;
        }
    }
    r.openingOnly = true;
    return r;
}

}  // namespace kk
