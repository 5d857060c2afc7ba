#include "recipes/vadapau/vada_pau_ingredients.h"

#include <iterator>

#include "interaction/carry.h"
#include "interaction/shadow_script.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_components.h"
#include "recipes/vadapau/vada_pau_flow.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
using RM = RecipeManager;
// The sound manager of the run that `x` (a node or a component) belongs to.
template <class X>
SoundManager* S(const X& x) {
    return SoundManager::instance(x.engine());
}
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

using M = VadaPauManager;
using C = VadaPauIngredientsController;

// The class's counters of the run that `x` (a node or a component) belongs to.
template <class X>
VadaPauIngredientsCounters::Counts& counts(const X& x) {
    return C::counters(x.engine());
}
using E = C::enIngredientName;
using namespace vadapau;

SceneNode* firstPan(const M& m) { return m.oilLayerInPot ? m.oilLayerInPot->parent() : nullptr; }
// The pan's frying node P, read when the pieces go in.
SceneNode* frying(const M& m) { return kPanFrying.in(firstPan(m)); }
Vec3 oilSpot(const Ref<M>& mr) { return mr ? RM::pos(mr->oilLayerInPot.get()) : Vec3{}; }

// The opening of a set-down row: `setDown` (D is put where it goes, and the row's own effect
// shows), then `seconds` before the hand-over; D is neither placed nor brought back.
PourRow setDownRow(std::function<void(SceneNode& d, SceneNode& t)> setDown, double seconds) {
    PourRow r;
    r.openInstead = [setDown = std::move(setDown), seconds](SceneNode& d, SceneNode& t) {
        setDown(d, t);
        carry::land(&d);  // set down where it goes: its own orders hold again
        return seconds;
    };
    r.returns = false;
    return r;
}

// A spoon or tiki of the tiki line put down at once with a click, no longer draggable and drawn at
// 0: back where it was taken from, or on T. Then `then`, and 1 s before the hand-over.
enum class Where { Home, OnTarget };
PourRow putDownRow(C& c, Where where, std::function<void(SceneNode& d, SceneNode& t)> then) {
    return setDownRow(
        [&c, where, then = std::move(then)](SceneNode& d, SceneNode& t) {
            RM::arm(&d, false);
            d.setWorldPosition(where == Where::Home ? c.home() : t.worldPosition());
            RM::sort(&d, 0);
            if (S(d)) S(d)->PlayEffect(S(d)->buttonClick);
            then(d, t);
        },
        1);
}

// The next of the class's tikis or spoons to drag: the drag manager's pending hint.
void pending(C& c, SceneNode* n) {
    if (GernalDragAndDropManager* g = c.dragDropManager.get()) g->indicatorObject = n;
}

// Each ingredient's pour after the opening, its steps numbered as in the recipe; the kit's pour
// routine supplies Place, the waits, the return and the order of the phases.

// 1-3: the cut potatoes slide into the pan and belong to the pan itself now, its frying node
// drawn first; food on the lit stove steams. The red chilli is next.
PourRow potatoes(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = [mr, &c](SceneNode& d) {
        c.engine().tweens().moveTo(kPotatoCubes.in(&d), oilSpot(mr), 1);
    };
    r.pourSeconds = 1.01;
    r.stopPour = withManager(mr, [](M& m, SceneNode& d) {
        SceneNode* pan = firstPan(m);
        if (!pan) return;
        if (SceneNode* cubes = kPotatoCubes.in(&d)) cubes->setParent(pan, true);
        if (SceneNode* fry = kPanFry.in(pan)) fry->setAsFirstSibling();
        RM::light(m.steamPs.get());
    });
    r.sortOnReturn = 20;
    r.handOver = [&c, mr](SceneNode& d) {
        RM::sort(&d, 1);
        if (M* m = mr.get()) c.next(m->redMirchi.get());
    };
    return r;
}

// A bowl of powder trickling for 3 s on the manager's effect `e` (4 / 13), then home (5 / 14);
// `also` is the bowl's own part of the pour. It hands on to the manager's `then` (6 / 15).
PourRow powder(C& c, const Ref<M>& mr, Ref<ParticleEffect> M::*e, NodeRef M::*then,
               PourRow::Action also = {}) {
    PourRow r;
    r.pour = [mr, e, also](SceneNode& d) {
        if (M* m = mr.get()) RM::play((m->*e).get());
        if (S(d)) S(d)->PlayLoop2(S(d)->flourPouring);
        if (also) also(d);
    };
    r.pourSeconds = 3.01;
    r.stopPour = [mr, e](SceneNode& d) {
        if (M* m = mr.get()) RM::stop((m->*e).get());
        if (S(d)) S(d)->StopLoop2();
    };
    r.sortOnReturn = 20;
    r.handOver = [&c, mr, then](SceneNode& d) {
        RM::sort(&d, 1);
        if (M* m = mr.get()) c.next((m->*then).get());
    };
    return r;
}

// 4-6: the red chilli empties its bowl and reddens the potatoes; the salt is next.
PourRow redChilli(C& c, const Ref<M>& mr) {
    return powder(c, mr, &M::redMirchiPs, &M::salt1, [&c, mr](SceneNode& d) {
        if (SceneNode* p = kChilliPowder.in(&d)) c.engine().tweens().scaleTo(p, {1, 0, 1}, 3);
        if (M* m = mr.get())
            tint(m->knifePotatoCutting ? m->knifePotatoCutting->potatoNew.get() : nullptr,
                 kChilliTint, 1.2f);
    });
}

// 13-15: the salt; the vegetables are next.
PourRow salt(C& c, const Ref<M>& mr) { return powder(c, mr, &M::saltPs1, &M::vegitablesPlate); }

// 7-9: three chillies slide near the oil, each turned and into the frying node; the salt is
// next, as after the red chilli.
PourRow greenChillies(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = [&c, mr](SceneNode& d) {
        const Vec3 spot = oilSpot(mr);
        for (const ChildSlot& k : kGreenChillies)
            c.engine().tweens().moveTo(
                k.in(&d), {spot.x + c.engine().random().range(-0.1f, 0.1f), spot.y, 0}, 1);
    };
    r.pourSeconds = 1.01;
    r.stopPour = [mr](SceneNode& d) {
        // The first chilli left goes each time.
        for (size_t i = 0; i < std::size(kGreenChillies); ++i)
            if (SceneNode* chilli = kGreenChillies[0].in(&d)) {
                chilli->setLocalEuler({0, 0, 83});
                if (SceneNode* p = mr ? frying(*mr) : nullptr) chilli->setParent(p, true);
            }
    };
    r.sortOnReturn = 20;
    r.handOver = [&c, mr](SceneNode& d) {
        RM::sort(&d, 1);
        if (M* m = mr.get()) c.next(m->salt1.get());
    };
    return r;
}

// 10-12: oil pours for 5 s into the first pan, or the second once the first is done, and the
// frying sound starts; the bottle is half empty after the first, empty after both. It goes back to
// its pouring place behind the pan's rim and waits for its tap.
PourRow oil(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        TweenEngine& tw = m.engine().tweens();
        if (SceneNode* left = kOilLeft.in(&d))
            tw.scaleTo(left, {1, m.oilFunctionCalledOnce ? 0.08f : 0.5f, 1}, 5);
        RM::play(m.oilPs.get());
        if (S(m)) {
            S(m)->PlayLoop2(S(m)->oilPouring);
            S(m)->PlayLoopEffect(S(m)->pettyBacking);
        }
        tw.scaleTo(m.oilFunctionCalledOnce ? m.oilSecondLayerOnStove : m.oilLayerInPot, RM::kOne,
                   5);
    });
    r.pourSeconds = 5.01;
    r.stopPour = [mr](SceneNode& d) {
        if (M* m = mr.get()) RM::stop(m->oilPs.get());
        if (S(d)) S(d)->StopLoop2();
    };
    r.sortOnReturn = -1;
    r.handOver = [&c](SceneNode& d) { c.markD(d, kOilMarker.index); };
    return r;
}

// 16-19: the pieces spread over the pan and nine of them join the frying node; then the mixer and
// its hand.
PourRow vegetables(C& c, const Ref<M>& mr) {
    PourRow r;
    r.sortBeforePlace = 20;
    r.pour = [&c, mr](SceneNode& d) { c.scatter(d, oilSpot(mr), 1, {-0.3f, 0.3f, 0}); };
    r.pourSeconds = 0.8;
    r.afterPour = [&c, mr](SceneNode& d) { c.reparentPieces(d, mr ? frying(*mr) : nullptr, 9); };
    r.afterPourSeconds = 0.2;
    r.handOver = withManager(
        mr, [&c](M& m, SceneNode&) { c.tool(m.doughMixer.get(), m.handMisalaMixer.get()); });
    return r;
}

// The special openings: each tiki and spoon is set down at once, counted, and hands on to the
// next tiki of its stage or, on the third, to the next stage.

// The egg cracks into its bowl. What is left where it was dropped cannot be seen, so it takes no
// press either. 20, 4 s later: the spoon of filling is next.
PourRow egg(C& c, const Ref<M>& mr) {
    PourRow r = setDownRow(
        [&c, mr](SceneNode& d, SceneNode&) {
            if (S(d)) S(d)->PlayEffect(S(d)->eggShell);
            if (auto* img = d.getComponent<UiImage>()) img->color = {1, 1, 1, 0};
            RM::hit(&d, false);
            if (d.getComponent<ShadowScript>()) RM::hide(c.shadowOf(d));
            if (M* m = mr.get()) RM::show(m->eggAnimation.get());
            RM::hide(kEggHint.in(&d));
        },
        4);
    r.handOver = withManager(mr, [&c](M& m, SceneNode&) { c.next(m.spoonTikiAddition.get()); });
    return r;
}

// A: a spoonful shows on the tray spot; the spoon is back at once. 21: another spoonful, or after
// the third the first portion to shape.
PourRow spoonful(C& c, const Ref<M>& mr) {
    PourRow r = putDownRow(c, Where::Home, [](SceneNode& d, SceneNode& t) {
        enableImage(&t, true);
        ++counts(d).tikiAdditionCounter;
    });
    r.handOver = [&c, mr](SceneNode& d) {
        if (counts(c).tikiAdditionCounter <= 2) {
            pending(c, &d);
            RM::arm(&d, true);
        } else if (counts(c).tikiAdditionCounter == 3) {
            if (M* m = mr.get()) {
                SceneNode* first = element(m->tikiMixtureInPlate, 0);
                RM::arm(first, true);
                m->pointHandAt(first);
            }
        }
    };
    return r;
}

// D: a shaped tiki goes into the egg (T, the egg bowl's tikiSpoonCollider); in its place nothing
// is left. 22: the next tiki, or after the third the collection spoon.
PourRow intoEgg(C& c, const Ref<M>& mr) {
    PourRow r = putDownRow(c, Where::Home, [](SceneNode& d, SceneNode& t) {
        enableImage(&d, false);
        RM::show(nth(kInEgg, counts(d).tikiAdditionCounter1, &t));
        ++counts(d).tikiAdditionCounter1;
    });
    r.handOver = [&c, mr](SceneNode& d) {
        M* m = mr.get();
        const int n = counts(c).tikiAdditionCounter1;
        if (n <= 2 && m) {
            SceneNode* nextTiki = element(m->tikiesMadeFromMixture, n);
            pending(c, nextTiki);
            RM::arm(nextTiki, true);
            enableCollider(m->tikiSpoonCollider.get());
        }
        if (counts(c).tikiAdditionCounter1 == 3) {
            counts(c).tikiAdditionCounter1 = 0;
            if (m) {
                SceneNode* spoon = m->spoonTikiCollection.get();
                RM::show(spoon);
                pending(c, spoon);
                RM::arm(spoon, true);
            }
            RM::arm(&d, false);
        }
    };
    return r;
}

// B: the tiki on the spoon goes onto the plate (T, the coated plate's tikiCollectionCollider),
// out of the egg. 23: the next tiki, or after the third the end of the dipping.
PourRow outOfEgg(C& c, const Ref<M>& mr) {
    PourRow r = putDownRow(c, Where::Home, [mr](SceneNode& d, SceneNode& t) {
        const int n = counts(d).tikiCollectionCounter;
        RM::hide(kTikiOnSpoon.in(&d));
        RM::show(nth(kCoated, n, &t));
        if (M* m = mr.get()) RM::hide(nth(kInEgg, n, m->tikiSpoonCollider.get()));
        ++counts(d).tikiCollectionCounter;
    });
    r.handOver = [&c, mr](SceneNode& d) {
        M* m = mr.get();
        if (counts(c).tikiCollectionCounter <= 2) {
            pending(c, &d);
            RM::arm(&d, true);
            if (m) enableCollider(m->tikiCollectionCollider.get());
        } else if (counts(c).tikiCollectionCounter == 3) {
            RM::arm(&d, false);
            if (m) m->TikiDippingCompleted();
            d.setActive(false);
        }
    };
    return r;
}

// C: a coated tiki into the pan; the first starts the frying sound and the steam. 24: the next
// tiki to the pan, or after the third the frying; 25: fried.
PourRow intoPan(C& c, const Ref<M>& mr) {
    PourRow r = putDownRow(c, Where::OnTarget, [mr](SceneNode& d, SceneNode&) {
        ++counts(d).tikiesOnPanCounter;
        if (counts(d).tikiesOnPanCounter == 1) {
            if (S(d)) S(d)->PlayLoopEffect(S(d)->pettyBacking);
            if (M* m = mr.get()) RM::light(m->steamPs.get());
        }
    });
    r.handOver = [&c, mr](SceneNode&) {
        M* m = mr.get();
        if (counts(c).tikiesOnPanCounter <= 2) {
            if (SceneNode* n = m ? firstArmed(m->tikiesforFry) : nullptr) pending(c, n);
        } else if (counts(c).tikiesOnPanCounter == 3) {
            c.startRoutine(c.fryTikis());
        }
    };
    return r;
}

// E: a fried tiki onto a bun. 26: the next fried tiki, or after the third the end of the frying.
PourRow ontoBun(C& c, const Ref<M>& mr) {
    PourRow r = putDownRow(c, Where::OnTarget,
                           [](SceneNode& d, SceneNode&) { ++counts(d).tikiesOnPanCounter1; });
    r.handOver = [&c, mr](SceneNode&) {
        M* m = mr.get();
        if (counts(c).tikiesOnPanCounter1 <= 2) {
            if (SceneNode* n = m ? firstArmed(m->friedTikies) : nullptr) pending(c, n);
        } else if (counts(c).tikiesOnPanCounter1 == 3 && m) {
            m->TikiesCookingCompleted();
        }
    };
    return r;
}

// The sauce spoon lies on the bun and becomes the spreader: its collider takes the finger, so its
// picture no longer does.
PourRow sauce(C&, const Ref<M>& mr) {
    return setDownRow(
        [mr](SceneNode& d, SceneNode& t) {
            d.setWorldPosition(t.worldPosition());
            RM::arm(&d, false);
            RM::hit(&d, false);
            enableCollider(&d);
            if (M* m = mr.get()) RM::show(m->handSouceSpreading.get());
        },
        0);
}

const PourRows<C, M, E>& rows() {
    static const PourRows<C, M, E> r{
        {E::PotatoPlate, potatoes},
        {E::RedMirchi, redChilli},
        {E::GreenMirchi, greenChillies},
        {E::Oil1, oil},
        {E::Salt1, salt},
        {E::Vegitables1, vegetables},
        {E::Egg, egg},
        {E::SpoonTiki, spoonful},
        {E::TikiwithOutEgg, intoEgg},
        {E::SpoonTikiCollection, outOfEgg},
        {E::TikiWithEgg, intoPan},
        {E::FriedTikes, ontoBun},
        {E::Souce, sauce},
    };
    return r;
}
}  // namespace

std::string_view VadaPauIngredientsController::ingredientName() const {
    return enumName(ingredientType);
}

const ComponentType& VadaPauIngredientsController::type() {
    static const ComponentType t =
        TypeBuilder<C>("VadaPauIngredientsController")
            .field("CurrentlySelectedLayer", &IngredientController::CurrentlySelectedLayer)
            .field("dosaManager", &C::dosaManager)
            .field("dragDropManager", &IngredientController::dragDropManager)
            .field("ingredientType", &C::ingredientType)
            .build();
    return t;
}

PourRow VadaPauIngredientsController::pourRow() {
    return rows().row(ingredientType, *this, dosaManager);
}

Routine VadaPauIngredientsController::fryTikis() {
    co_await waitSeconds(5);
    VadaPauManager* m = dosaManager.get();
    if (!m) co_return;
    if (S(*this)) S(*this)->StopLoopEffect();
    for (size_t i = 0; i < m->friedTikies.size(); ++i) {
        RM::show(m->friedTikies[i].get());
        RM::hide(element(m->tikiesforFry, static_cast<int>(i)));
    }
    if (GernalDragAndDropManager* g = dragDropManager.get())
        g->indicatorObject = element(m->friedTikies, 0);
}

}  // namespace kk
