#include "recipes/vadapau/vada_pau_ingredients.h"

#include "interaction/carry.h"
#include "interaction/shadow_script.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_components.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
using RM = RecipeManager;
SoundManager* S() { return SoundManager::instance.get(); }
SceneNode* child(SceneNode* n, int k) { return n ? n->child(k) : nullptr; }
SceneNode* element(const std::vector<NodeRef>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get()
                                                          : nullptr;
}
SceneNode* firstArmed(const std::vector<NodeRef>& list) {
    for (auto& r : list)
        if (SceneNode* n = r.get())
            if (auto* b = n->getComponent<Button>(); b && b->interactable) return n;
    return nullptr;
}
void enableCollider(SceneNode* n) {
    if (n)
        if (auto* c = n->getComponent<BoxCollider>()) c->setEnabled(true);
}
void enableImage(SceneNode* n, bool on) {
    if (n)
        if (auto* img = n->getComponent<UiImage>()) img->setEnabled(on);
}

// The chilli reddens the filling from the first second of its pour.
constexpr Rgba kChilliTint{1.0f, 0.72f, 0.6f, 1};

void tint(SceneNode* n, Rgba to, float seconds) {
    UiImage* img = n ? n->getComponent<UiImage>() : nullptr;
    if (!img) return;
    const Rgba from = img->color;
    Ref<UiImage> ref(img);
    n->engine().tweens().value(n, 0, 1, seconds, [ref, from, to](float v) {
        if (UiImage* i = ref.get())
            i->color = {from.r + (to.r - from.r) * v, from.g + (to.g - from.g) * v,
                        from.b + (to.b - from.b) * v, from.a + (to.a - from.a) * v};
    });
}
}  // namespace

const ComponentType& VadaPauIngredientsController::type() {
    using C = VadaPauIngredientsController;
    static const ComponentType t =
        TypeBuilder<C>("VadaPauIngredientsController")
            .field("CurrentlySelectedLayer", &IngredientController::CurrentlySelectedLayer)
            .field("dosaManager", &C::dosaManager)
            .field("dragDropManager", &IngredientController::dragDropManager)
            .field("ingredientType", &C::ingredientType)
            .build();
    return t;
}

Routine VadaPauIngredientsController::WaterPotAnimtion(NodeRef waterPot, NodeRef hitcollider) {
    return pourRoutine(std::move(waterPot), std::move(hitcollider), pourRow());
}

void VadaPauIngredientsController::setDownRow(
    PourRow& r, std::function<void(SceneNode& d, SceneNode& t)> setDown, double seconds) {
    r.openInstead = [setDown = std::move(setDown), seconds](SceneNode& d, SceneNode& t) {
        setDown(d, t);
        carry::land(&d);  // set down where it goes: its own orders hold again
        return seconds;
    };
    r.returns = false;
}

void VadaPauIngredientsController::putDown(SceneNode& d, Vec3 at, int order) {
    RM::arm(&d, false);
    d.setWorldPosition(at);
    RM::sort(&d, order);
    if (S()) S()->PlayEffect(S()->buttonClick);
}

// The steps after the opening, numbered as in the recipe; the kit's pour supplies Place, the
// waits, the return and the order of the phases.
PourRow VadaPauIngredientsController::pourRow() {
    auto M = [this] { return dosaManager.get(); };
    auto G = [this] { return dragDropManager.get(); };
    // The pan's frying node: child 0 of the pan, read when the pieces go in.
    auto P = [M]() -> SceneNode* {
        VadaPauManager* m = M();
        SceneNode* layer = m ? m->oilLayerInPot.get() : nullptr;
        return layer && layer->parent() ? layer->parent()->child(0) : nullptr;
    };
    auto oilSpot = [M] { return M() ? RM::pos(M()->oilLayerInPot.get()) : Vec3{}; };
    TweenEngine& tw = engine().tweens();
    PourRow r;
    switch (ingredientType) {
        case enIngredientName::PotatoPlate:
            // 1: the cut potatoes slide into the pan.
            r.pour = [oilSpot, &tw](SceneNode& d) { tw.moveTo(d.child(2), oilSpot(), 1); };
            r.pourSeconds = 1.01;
            // 2: they belong to the pan now, and its child 3 goes to the back. Food on the lit
            // stove: it steams.
            r.stopPour = [M](SceneNode& d) {
                VadaPauManager* m = M();
                SceneNode* pan = m && m->oilLayerInPot ? m->oilLayerInPot->parent() : nullptr;
                if (!pan) return;
                if (SceneNode* potatoes = d.child(2)) potatoes->setParent(pan, true);
                if (SceneNode* back = pan->child(3)) back->setAsFirstSibling();
                RM::light(m->steamPs.get());
            };
            r.sortOnReturn = 20;
            // 3: the red chilli is next.
            r.handOver = [this, M](SceneNode& d) {
                RM::sort(&d, 1);
                if (VadaPauManager* m = M()) next(m->redMirchi.get());
            };
            return r;
        case enIngredientName::RedMirchi:
        case enIngredientName::Salt1: {
            // D/child 1 is the powder in the bowl.
            const bool chilli = ingredientType == enIngredientName::RedMirchi;
            auto effect = [M, chilli]() -> ParticleEffect* {
                VadaPauManager* m = M();
                return !m ? nullptr : chilli ? m->redMirchiPs.get() : m->saltPs1.get();
            };
            // 4 / 13: the powder trickles for 3 s and the bowl empties; chilli reddens the
            // potatoes.
            r.pour = [effect, M, chilli, &tw](SceneNode& d) {
                RM::play(effect());
                if (S()) S()->PlayLoop2(S()->flourPouring);
                if (SceneNode* powder = d.child(1)) tw.scaleTo(powder, {1, 0, 1}, 3);
                if (VadaPauManager* m = M(); m && chilli)
                    tint(m->potatoNew.get(), kChilliTint, 1.2f);
            };
            r.pourSeconds = 3.01;
            // 5 / 14: back home.
            r.stopPour = [effect](SceneNode&) {
                RM::stop(effect());
                if (S()) S()->StopLoop2();
            };
            r.sortOnReturn = 20;
            // 6 / 15: the salt after the chilli, the vegetables after the salt.
            r.handOver = [this, M, chilli](SceneNode& d) {
                RM::sort(&d, 1);
                if (VadaPauManager* m = M())
                    next(chilli ? m->salt1.get() : m->vegitablesPlate.get());
            };
            return r;
        }
        case enIngredientName::GreenMirchi:
            // 7: three chillies slide near the oil.
            r.pour = [this, oilSpot, &tw](SceneNode& d) {
                const Vec3 spot = oilSpot();
                for (int k = 1; k <= 3; ++k)
                    tw.moveTo(d.child(k),
                              {spot.x + engine().random().range(-0.1f, 0.1f), spot.y, 0}, 1);
            };
            r.pourSeconds = 1.01;
            // 8: each one turned and into the pan.
            r.stopPour = [P](SceneNode& d) {
                for (int i = 0; i < 3; ++i)
                    if (SceneNode* c = d.child(1)) {
                        c->setLocalEuler({0, 0, 83});
                        if (SceneNode* p = P()) c->setParent(p, true);
                    }
            };
            r.sortOnReturn = 20;
            // 9: the salt is next, as after the red chilli.
            r.handOver = [this, M](SceneNode& d) {
                RM::sort(&d, 1);
                if (VadaPauManager* m = M()) next(m->salt1.get());
            };
            return r;
        case enIngredientName::Oil1: {
            // 10: oil pours for 5 s into the first pan, or the second once the first is done;
            // the bottle (D/child 2 is its oil) is half empty after the first, empty after both.
            r.pour = [M, &tw](SceneNode& d) {
                VadaPauManager* m = M();
                if (!m) return;
                if (SceneNode* oil = d.child(2))
                    tw.scaleTo(oil, {1, m->oilFunctionCalledOnce ? 0.08f : 0.5f, 1}, 5);
                RM::play(m->oilPs.get());
                if (S()) {
                    S()->PlayLoop2(S()->oilPouring);
                    S()->PlayLoopEffect(S()->pettyBacking);
                }
                tw.scaleTo(m->oilFunctionCalledOnce ? m->oilSecondLayerOnStove : m->oilLayerInPot,
                           RM::kOne, 5);
            };
            r.pourSeconds = 5.01;
            // 11: back to the pouring place, behind the pan's rim.
            r.stopPour = [M](SceneNode&) {
                if (VadaPauManager* m = M()) RM::stop(m->oilPs.get());
                if (S()) S()->StopLoop2();
            };
            r.sortOnReturn = -1;
            // 12: its tap marker with the hand.
            r.handOver = [this](SceneNode& d) { markD(d, 1); };
            return r;
        }
        case enIngredientName::Vegitables1:
            r.sortBeforePlace = 20;
            // 16: the pieces spread over the pan.
            r.pour = [this, oilSpot](SceneNode& d) { scatter(d, oilSpot(), 1, {-0.3f, 0.3f, 0}); };
            r.pourSeconds = 0.8;
            // 17: nine of them join the frying node.
            r.afterPour = [this, P](SceneNode& d) { reparentPieces(d, P(), 9); };
            r.afterPourSeconds = 0.2;
            // 19: the mixer and its hand.
            r.handOver = [this, M](SceneNode&) {
                if (VadaPauManager* m = M()) tool(m->doughMixer.get(), m->handMisalaMixer.get());
            };
            return r;
        // The special openings and their steps: each tiki and spoon is set down at once,
        // counted, and hands on to the next tiki of its stage or, on the third, to the next one.
        case enIngredientName::Egg:
            // The egg cracks into its bowl. What is left where it was dropped cannot be seen, so
            // it takes no press either.
            setDownRow(
                r,
                [this, M](SceneNode& d, SceneNode&) {
                    if (S()) S()->PlayEffect(S()->eggShell);
                    if (auto* img = d.getComponent<UiImage>()) img->color = {1, 1, 1, 0};
                    RM::hit(&d, false);
                    if (d.getComponent<ShadowScript>()) RM::hide(shadowOf(d));
                    if (VadaPauManager* m = M()) RM::show(m->eggAnimation.get());
                    RM::hide(d.child(0));
                },
                4);
            // 20: the spoon of filling is next.
            r.handOver = [this, M](SceneNode&) {
                if (VadaPauManager* m = M()) next(m->spoonTikiAddition.get());
            };
            return r;
        case enIngredientName::SpoonTiki:
            // A: a spoonful shows on the tray spot; the spoon is back at once.
            setDownRow(
                r,
                [this](SceneNode& d, SceneNode& t) {
                    putDown(d, home(), 0);
                    enableImage(&t, true);
                    ++tikiAdditionCounter;
                },
                1);
            // 21: another spoonful, or after the third the first portion to shape.
            r.handOver = [M, G](SceneNode& d) {
                if (tikiAdditionCounter <= 2) {
                    if (GernalDragAndDropManager* g = G()) g->indicatorObject = &d;
                    RM::arm(&d, true);
                } else if (tikiAdditionCounter == 3) {
                    if (VadaPauManager* m = M()) {
                        SceneNode* first = element(m->tikiMixtureInPlate, 0);
                        RM::arm(first, true);
                        m->pointHandAt(first);
                    }
                }
            };
            return r;
        case enIngredientName::TikiwithOutEgg:
            // D: a shaped tiki goes into the egg; in its place nothing is left.
            setDownRow(
                r,
                [this](SceneNode& d, SceneNode& t) {
                    putDown(d, home(), 0);
                    enableImage(&d, false);
                    RM::show(t.child(tikiAdditionCounter1));
                    ++tikiAdditionCounter1;
                },
                1);
            // 22: the next tiki, or after the third the collection spoon.
            r.handOver = [M, G](SceneNode& d) {
                VadaPauManager* m = M();
                GernalDragAndDropManager* g = G();
                const int c = tikiAdditionCounter1;
                if (c <= 2 && m) {
                    SceneNode* nextTiki = element(m->tikiesMadeFromMixture, c);
                    if (g) g->indicatorObject = nextTiki;
                    RM::arm(nextTiki, true);
                    enableCollider(m->tikiSpoonCollider.get());
                }
                if (tikiAdditionCounter1 == 3) {
                    tikiAdditionCounter1 = 0;
                    if (m) {
                        SceneNode* spoon = m->spoonTikiCollection.get();
                        RM::show(spoon);
                        if (g) g->indicatorObject = spoon;
                        RM::arm(spoon, true);
                    }
                    RM::arm(&d, false);
                }
            };
            return r;
        case enIngredientName::SpoonTikiCollection:
            // B: the tiki on the spoon goes onto the plate, out of the egg.
            setDownRow(
                r,
                [this, M](SceneNode& d, SceneNode& t) {
                    const int c = tikiCollectionCounter;
                    putDown(d, home(), 0);
                    RM::hide(d.child(1));
                    RM::show(t.child(c));
                    if (VadaPauManager* m = M()) RM::hide(child(m->tikiSpoonCollider.get(), c));
                    ++tikiCollectionCounter;
                },
                1);
            // 23: the next tiki, or after the third the end of the dipping.
            r.handOver = [M, G](SceneNode& d) {
                VadaPauManager* m = M();
                if (tikiCollectionCounter <= 2) {
                    if (GernalDragAndDropManager* g = G()) g->indicatorObject = &d;
                    RM::arm(&d, true);
                    if (m) enableCollider(m->tikiCollectionCollider.get());
                } else if (tikiCollectionCounter == 3) {
                    RM::arm(&d, false);
                    if (m) m->TikiDippingCompleted();
                    d.setActive(false);
                }
            };
            return r;
        case enIngredientName::TikiWithEgg:
            // C: a coated tiki into the pan; the first starts the frying sound and the steam.
            setDownRow(
                r,
                [this, M](SceneNode& d, SceneNode& t) {
                    putDown(d, t.worldPosition(), 0);
                    ++tikiesOnPanCounter;
                    if (tikiesOnPanCounter == 1) {
                        if (S()) S()->PlayLoopEffect(S()->pettyBacking);
                        if (VadaPauManager* m = M()) RM::light(m->steamPs.get());
                    }
                },
                1);
            // 24: the next tiki to the pan, or after the third the frying; 25: fried.
            r.handOver = [this, M, G](SceneNode&) {
                VadaPauManager* m = M();
                GernalDragAndDropManager* g = G();
                if (tikiesOnPanCounter <= 2) {
                    if (SceneNode* n = m ? firstArmed(m->tikiesforFry) : nullptr; n && g)
                        g->indicatorObject = n;
                } else if (tikiesOnPanCounter == 3) {
                    startRoutine(fryTikis());
                }
            };
            return r;
        case enIngredientName::FriedTikes:
            // E: a fried tiki onto a bun.
            setDownRow(
                r,
                [this](SceneNode& d, SceneNode& t) {
                    putDown(d, t.worldPosition(), 0);
                    ++tikiesOnPanCounter1;
                },
                1);
            // 26: the next fried tiki, or after the third the end of the frying.
            r.handOver = [M, G](SceneNode&) {
                VadaPauManager* m = M();
                GernalDragAndDropManager* g = G();
                if (tikiesOnPanCounter1 <= 2) {
                    if (SceneNode* n = m ? firstArmed(m->friedTikies) : nullptr; n && g)
                        g->indicatorObject = n;
                } else if (tikiesOnPanCounter1 == 3 && m) {
                    m->TikiesCookingCompleted();
                }
            };
            return r;
        case enIngredientName::Souce:
            // The sauce spoon lies on the bun and becomes the spreader: its collider takes the
            // finger, so its picture no longer does.
            setDownRow(
                r,
                [M](SceneNode& d, SceneNode& t) {
                    d.setWorldPosition(t.worldPosition());
                    RM::arm(&d, false);
                    RM::hit(&d, false);
                    enableCollider(&d);
                    if (VadaPauManager* m = M()) RM::show(m->handSouceSpreading.get());
                },
                0);
            return r;
        default:
            r.openingOnly = true;
            return r;
    }
}

Routine VadaPauIngredientsController::fryTikis() {
    co_await waitSeconds(5);
    VadaPauManager* m = dosaManager.get();
    if (!m) co_return;
    if (S()) S()->StopLoopEffect();
    for (size_t i = 0; i < m->friedTikies.size(); ++i) {
        RM::show(m->friedTikies[i].get());
        RM::hide(element(m->tikiesforFry, static_cast<int>(i)));
    }
    if (GernalDragAndDropManager* g = dragDropManager.get())
        g->indicatorObject = element(m->friedTikies, 0);
}

}  // namespace kk
