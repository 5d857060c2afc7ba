#include "recipes/cholay/cholay_pours.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_components.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
template <class C>
TypeBuilder<C>& controllerFields(TypeBuilder<C>& b) {
    return b.field("CurrentlySelectedLayer", &IngredientController::CurrentlySelectedLayer)
        .field("cholayBhotrayManager", &C::cholayBhotrayManager)
        .field("dragDropManager", &IngredientController::dragDropManager);
}
SoundManager* S() { return SoundManager::instance.get(); }

// What the spices do to the colour of the pan's contents, from the first second of their pour.
constexpr Rgba kChilliTint{1.0f, 0.62f, 0.5f, 1};
constexpr Rgba kTurmericTint{1.0f, 0.7f, 0.36f, 1};
constexpr float kTintSeconds = 1.2f;

// Tints the picture of `layer` towards `to` over `seconds` of scaled time, from its colour now.
void tint(SceneNode* layer, Rgba to, float seconds) {
    UiImage* img = layer ? layer->getComponent<UiImage>() : nullptr;
    if (!img) return;
    const Rgba from = img->color;
    Ref<UiImage> ref(img);
    layer->engine().tweens().value(layer, 0, 1, seconds, [ref, from, to](float v) {
        if (UiImage* i = ref.get())
            i->color = {from.r + (to.r - from.r) * v, from.g + (to.g - from.g) * v,
                        from.b + (to.b - from.b) * v, from.a + (to.a - from.a) * v};
    });
}

// Where the pieces of a plate settle on the pan's food, around its middle: the vegetables in two
// staggered rows, the whole spices between them.
constexpr Vec3 kVegetableSpots[] = {{-1.0f, 0.02f, 0}, {-0.5f, 0.02f, 0}, {0, 0.02f, 0},
                                    {0.5f, 0.02f, 0},  {1.0f, 0.02f, 0},  {-0.75f, 0.2f, 0},
                                    {-0.25f, 0.2f, 0}, {0.25f, 0.2f, 0},  {0.75f, 0.2f, 0}};
constexpr Vec3 kSpiceSpots[] = {{-0.9f, 0.12f, 0},  {-0.6f, -0.04f, 0}, {-0.3f, 0.12f, 0},
                                {0.12f, -0.04f, 0}, {0.45f, 0.12f, 0},  {0.7f, -0.04f, 0},
                                {0.95f, 0.12f, 0}};

// Spreads the last `spots.size()` children of the pan's contents to their spots, so each piece
// shows on its own instead of a heap in one place.
template <size_t N>
void settle(SceneNode* layer, const Vec3 (&spots)[N], float seconds) {
    if (!layer) return;
    const int first = layer->childCount() - static_cast<int>(N);
    const Vec3 c = layer->worldPosition();
    for (int k = std::max(first, 0); k < layer->childCount(); ++k) {
        const Vec3 o = spots[k - first];
        layer->engine().tweens().moveTo(layer->child(k), {c.x + o.x, c.y + o.y, 0}, seconds);
    }
}
}  // namespace

const ComponentType& WaterAdditionController::type() {
    static const ComponentType t = [] {
        TypeBuilder<WaterAdditionController> b("WaterAdditionController");
        controllerFields(b).field("liquidType", &WaterAdditionController::liquidType);
        return b.build();
    }();
    return t;
}
const ComponentType& SaltController::type() {
    static const ComponentType t = [] {
        TypeBuilder<SaltController> b("SaltController");
        controllerFields(b);
        return b.build();
    }();
    return t;
}
const ComponentType& CholayController::type() {
    static const ComponentType t = [] {
        TypeBuilder<CholayController> b("CholayController");
        controllerFields(b);
        return b.build();
    }();
    return t;
}

Routine WaterAdditionController::WaterPotAnimtion(NodeRef waterPot, NodeRef hitcollider) {
    return pourRoutine(std::move(waterPot), std::move(hitcollider), pourRow());
}

// The steps of each branch after the opening, numbered as in the recipe; the kit's pour routine
// supplies the waits, the return and the order of the phases.
PourRow WaterAdditionController::pourRow() {
    using RM = RecipeManager;
    auto M = [this] { return cholayBhotrayManager.get(); };
    TweenEngine& tw = engine().tweens();
    PourRow r;
    switch (liquidType) {
        case enLiquids::Water:
            // 1: the water pours for 5 s; the layer rises at once and grows after 2 s.
            r.pour = [M, &tw](SceneNode& d) {
                CholayBhotrayManager* m = M();
                if (!m) return;
                if (S()) S()->PlayLoop1(S()->waterPourOut);
                RM::play(m->waterPS.get());
                tw.moveTo(m->waterInPotLayer, RM::pos(m->waterLayerFinalPos.get()), 5);
                if (Tween* g = tw.get(tw.scaleTo(m->waterInPotLayer, RM::kOne, 1))) g->setDelay(2);
                tw.scaleTo(d.child(1), RM::kZero, 5);
            };
            r.pourSeconds = 5;
            // 2: back to the pouring place.
            r.stopPour = [M](SceneNode&) {
                if (S()) S()->StopLoop1();
                if (CholayBhotrayManager* m = M()) RM::stop(m->waterPS.get());
            };
            r.sortOnReturn = 20;
            r.returnPos = [M](SceneNode&) {
                return M() ? RM::pos(M()->waterPosNewPos.get()) : Vec3{};
            };
            // 3: the pot waits for its tap; it can no longer be grabbed.
            r.handOver = [this, M](SceneNode& d) {
                markD(d, 3);
                if (CholayBhotrayManager* m = M())
                    if (SceneNode* pot = m->waterPot.get()) pot->tag = "Untagged";
                RM::arm(&d, false);
            };
            return r;
        case enLiquids::Oil:
            // 4: oil pours and starts sizzling; the bottle empties (D/child 2 is its oil).
            r.pour = [M, &tw](SceneNode& d) {
                CholayBhotrayManager* m = M();
                if (!m) return;
                if (S()) {
                    S()->PlayLoop1(S()->oilPouring);
                    S()->PlayLoop3(S()->pettyBacking);
                }
                RM::play(m->oilPs.get());
                tw.scaleTo(m->oilLayerInPan, RM::kOne, 3);
                tw.scaleTo(d.child(2), {1, 0.08f, 1}, 3);  // the oil left in the bottle
            };
            r.pourSeconds = 3.01;
            // 5: the bottle goes back to its pouring place.
            r.stopPour = [M](SceneNode&) {
                if (S()) S()->StopLoop1();
                if (CholayBhotrayManager* m = M()) RM::stop(m->oilPs.get());
            };
            r.sortOnReturn = 20;
            r.returnPos = [M](SceneNode&) {
                return M() ? RM::pos(M()->oilFlaskNewPos.get()) : Vec3{};
            };
            // 6: its tap marker with the hand; the frying goes on.
            r.handOver = [this](SceneNode& d) {
                markD(d, 1);
                RM::arm(&d, false);
            };
            return r;
        case enLiquids::Vegitables:
        case enLiquids::misalaPlate: {
            const bool veg = liquidType == enLiquids::Vegitables;
            r.sortBeforePlace = 20;
            // 7 / 17: the pieces slide into the pan.
            r.pour = [this, M](SceneNode& d) {
                if (CholayBhotrayManager* m = M()) scatter(d, RM::pos(m->vegitablesPos.get()));
            };
            r.pourSeconds = 0.8;
            // 8 / 18: they become part of the pan's contents (child 0, the plate, stays).
            r.afterPour = [this, M, veg](SceneNode& d) {
                CholayBhotrayManager* m = M();
                if (!m) return;
                reparentPieces(d, m->beensLayerInPan.get(), veg ? 9 : 7);
                if (veg)
                    settle(m->beensLayerInPan.get(), kVegetableSpots, 0.4f);
                else
                    settle(m->beensLayerInPan.get(), kSpiceSpots, 0.4f);
            };
            r.afterPourSeconds = 0.2;
            // 9 / 19: the plate goes home, keeping the 20 it was given before Place.
            // 10: the red chilli is next; 20: the stirring spoon and its hand.
            r.handOver = [this, M, veg](SceneNode&) {
                CholayBhotrayManager* m = M();
                if (!m) return;
                if (veg)
                    next(m->lalMirchi.get());
                else
                    tool(m->CuttingMachine2.get(), m->handSpoonMixing.get());
            };
            return r;
        }
        case enLiquids::lalMirchi:
        case enLiquids::haldi: {
            // D/child 1 is the powder in the bowl.
            const bool chilli = liquidType == enLiquids::lalMirchi;
            auto effect = [M, chilli]() -> ParticleEffect* {
                CholayBhotrayManager* m = M();
                return !m ? nullptr : chilli ? m->lalMirchiPs.get() : m->haldiPs.get();
            };
            r.sortBeforePlace = 20;
            // 11 / 14: the spice trickles for 3 s; the food takes its colour and the bowl empties.
            r.pour = [effect, M, chilli, &tw](SceneNode& d) {
                if (S()) S()->PlayLoop1(S()->flourPouring);
                RM::play(effect());
                if (CholayBhotrayManager* m = M())
                    tint(m->beensLayerInPan.get(), chilli ? kChilliTint : kTurmericTint,
                         kTintSeconds);
                tw.scaleTo(d.child(1), {1, 0, 1}, 3);
            };
            r.pourSeconds = 3.01;
            // 12 / 15: back home.
            r.stopPour = [effect](SceneNode&) {
                if (S()) S()->StopLoop1();
                RM::stop(effect());
            };
            // 13 / 16: turmeric after the chilli, the spice plate after the turmeric.
            r.handOver = [this, M, chilli](SceneNode&) {
                if (CholayBhotrayManager* m = M())
                    next(chilli ? m->haldi.get() : m->misalaPlate.get());
            };
            return r;
        }
        case enLiquids::cholay:
            // 21: the soaked chickpeas fill the pan.
            r.pour = [M, &tw](SceneNode& d) {
                CholayBhotrayManager* m = M();
                if (!m) return;
                RM::play(m->cholayPS1.get());
                // Food in the pan on the lit stove: now it steams.
                RM::light(m->steamPs.get());
                tw.scaleTo(m->beensLayerInPan, RM::kOne, 3);
                tw.scaleTo(d.child(1), RM::kZero, 3);
            };
            r.pourSeconds = 3.01;
            // 22: the bowl goes to the table.
            r.stopPour = [M](SceneNode&) {
                if (CholayBhotrayManager* m = M()) RM::stop(m->cholayPS1.get());
            };
            r.sortOnReturn = 20;
            r.returnPos = [M](SceneNode&) {
                return M() ? RM::pos(M()->cholayPosOnTable.get()) : Vec3{};
            };
            // 23: its back marker with the hand.
            r.handOver = [this](SceneNode& d) {
                markD(d, 5);
                RM::sort(&d, -1);
                RM::arm(&d, false);
            };
            return r;
        case enLiquids::CholayFinalLayer:
            r.sortBeforePlace = 30;
            // 24: the cooked curry fills the serving bowl.
            r.pour = [M, &tw](SceneNode& d) {
                CholayBhotrayManager* m = M();
                if (!m) return;
                RM::play(m->finalCholayPs.get());
                RM::stop(m->steamPs.get());  // the pan is being emptied
                tw.scaleTo(m->cholayBowl.get() ? m->cholayBowl->child(0) : nullptr, RM::kOne, 3);
                tw.scaleTo(d.child(1), RM::kZero, 3);
            };
            r.pourSeconds = 3.01;
            // 25: the pan goes home.
            r.stopPour = [M](SceneNode&) {
                if (CholayBhotrayManager* m = M()) RM::stop(m->finalCholayPs.get());
            };
            r.sortOnReturn = 30;
            // 26: on to the plate.
            r.handOver = [M](SceneNode&) {
                if (CholayBhotrayManager* m = M()) m->CholayCookingCompleted();
            };
            return r;
    }
    r.openingOnly = true;
    return r;
}

Routine DryPourController::SaltPotAnimtion(NodeRef saltPot, NodeRef hitcollider) {
    using RM = RecipeManager;
    auto M = [this] { return cholayBhotrayManager.get(); };
    PourRow r;
    // 1: the pour.
    r.pour = [this, M](SceneNode& d) {
        CholayBhotrayManager* m = M();
        if (!m) return;
        RM::play(pourEffect(*m));
        if (S()) S()->PlayLoopEffect4(S()->flourPouring);
        pour(d, *m);
    };
    r.pourSeconds = pourSeconds();
    // 2: home, with the shadow behind the shelf again.
    r.stopPour = [this, M](SceneNode&) {
        if (CholayBhotrayManager* m = M()) RM::stop(pourEffect(*m));
        if (S()) S()->StopLoopEffect4();
    };
    r.sortOnReturn = 20;
    r.shadowSortOnReturn = -4;
    // 3: the hand-over.
    r.handOver = [this, M](SceneNode&) {
        if (CholayBhotrayManager* m = M()) handOver(*m);
    };
    return pourRoutine(std::move(saltPot), std::move(hitcollider), std::move(r));
}

void SaltController::handOver(CholayBhotrayManager& m) {
    RecipeManager::sort(&node(), 0);
    next(m.cholayPlate.get());
}

void CholayController::pour(SceneNode& d, CholayBhotrayManager& m) {
    engine().tweens().scaleTo(d.child(1), RecipeManager::kZero, 5);
    engine().tweens().moveTo(m.cholayLayerInWater,
                             RecipeManager::pos(m.cholayLayerInWaterPos.get()), 5);
}

}  // namespace kk
