#include "recipes/samosas/samosas_ingredients.h"

#include <iterator>

#include "platform/core/engine.h"
#include "recipes/samosas/samosas_flow.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
// The sound manager of the run that `x` (a node or a component) belongs to.
template <class X>
SoundManager* S(const X& x) {
    return SoundManager::instance(x.engine());
}
}  // namespace

std::string_view SamosasDragableIngredientsController::ingredientName() const {
    return enumName(ingredientType);
}

const ComponentType& SamosasDragableIngredientsController::type() {
    using C = SamosasDragableIngredientsController;
    static const ComponentType t = [] {
        TypeBuilder<C> b("SamosasDragableIngredientsController");
        b.field("CurrentlySelectedLayer", &IngredientController::CurrentlySelectedLayer)
            .field("samosasManager", &C::samosasManager)
            .field("dragDropManager", &IngredientController::dragDropManager)
            .field("ingredientType", &C::ingredientType);
        return b.build();
    }();
    return t;
}

Routine SamosasDragableIngredientsController::IngredientsAdditionAnimtion(
    NodeRef selectedIngredient, NodeRef hitcollider) {
    return pourRoutine(std::move(selectedIngredient), std::move(hitcollider), pourRow());
}

// Each ingredient's pour after the opening, its steps numbered as in the recipe; the kit's pour
// routine supplies the waits, the return and the order of the phases.
namespace {
using RM = RecipeManager;
using M = SamosasManager;
using C = SamosasDragableIngredientsController;
using namespace samosas;

// 1-3: the milk pours and rises in the pot as the bottle empties; back to the pouring place,
// turned as it stands there, with its tap marker and the hand on it.
PourRow milk(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        RM::play(m.milkPs.get());
        if (S(m)) S(m)->PlayLoop2(S(m)->oilPouring);
        m.engine().tweens().moveTo(m.milkLayerInPot, RM::pos(m.milkLayerFinalPos.get()), 5);
        m.engine().tweens().scaleTo(kMilk.in(&d), RM::kZero, 5);
    });
    r.pourSeconds = 5.01;
    r.stopPour = [mr](SceneNode& d) {
        if (M* m = mr.get()) RM::stop(m->milkPs.get());
        if (S(d)) S(d)->StopLoop2();
    };
    r.sortOnReturn = 20;
    r.returnEuler = managerTurn(mr, &M::milkBottle, &Bottle::pourPlace);
    r.handOver = [&c](SceneNode& d) { c.markD(d, kMilkMarker.index); };
    return r;
}

// The egg cracks into the pot where it was dropped and is not carried back; 4: the salt is next.
PourRow egg(C& c, const Ref<M>& mr) {
    PourRow r;
    r.openInstead = [mr](SceneNode& d, SceneNode&) {
        if (auto* img = d.getComponent<UiImage>()) img->color = {1, 1, 1, 0};
        RM::arm(&d, false);
        // Gone from sight, it takes no taps either: what lies below it gets them.
        RM::hit(&d, false);
        if (S(d)) S(d)->PlayEffect(S(d)->eggShell);
        if (M* m = mr.get()) RM::show(m->eggAnimation.get());
        RM::hide(kHint.in(&d));
        return 4.0;
    };
    r.returns = false;
    r.handOver = [&c, mr](SceneNode&) {
        if (M* m = mr.get()) c.next(m->salt.get());
        c.engine().log().error("Salt Called");
    };
    return r;
}

// A dry pour on loop 2 with the manager's effect `e` for `seconds`, then home.
PourRow sprinkle(const Ref<M>& mr, Ref<ParticleEffect> M::*e, double seconds) {
    PourRow r;
    r.pour = [mr, e](SceneNode& d) {
        if (S(d)) S(d)->PlayLoop2(S(d)->flourPouring);
        if (M* m = mr.get()) RM::play((m->*e).get());
    };
    r.pourSeconds = seconds;
    r.stopPour = [mr, e](SceneNode& d) {
        if (M* m = mr.get()) RM::stop((m->*e).get());
        if (S(d)) S(d)->StopLoop2();
    };
    r.sortOnReturn = 20;
    return r;
}

// Adds `also` to the pour of `r`, after what it does already.
void pourAlso(PourRow& r, PourRow::Action also) {
    r.pour = [before = std::move(r.pour), also = std::move(also)](SceneNode& d) {
        before(d);
        also(d);
    };
}

// The hand-over of an ingredient home again: sorted just above the shelf, then `then`.
template <class F>
PourRow::Action homeThen(const Ref<M>& mr, F then) {
    return [mr, then](SceneNode& d) {
        RM::sort(&d, 1);
        if (M* m = mr.get()) then(*m);
    };
}

// 5-7: the salt trickles and goes home; the flour is next.
PourRow salt(C& c, const Ref<M>& mr) {
    PourRow r = sprinkle(mr, &M::saltPs, 5.01);
    r.handOver = homeThen(mr, [&c](M& m) { c.next(m.flour.get()); });
    return r;
}

// 8-10: the flour pours and its bowl empties while it heaps up on the milk in the pot (the
// dough the whisk then works); the whisk and its hand.
PourRow flour(C& c, const Ref<M>& mr) {
    PourRow r = sprinkle(mr, &M::flourPs, 5.01);
    pourAlso(r, [mr](SceneNode& d) {
        d.engine().tweens().scaleTo(kContents.in(&d), RM::kZero, 5);
        M* m = mr.get();
        if (SceneNode* dough = m ? m->doughMixingAnimation.get() : nullptr) {
            dough->setLocalScale(RM::kZero);
            RM::show(dough);
            d.engine().tweens().scaleTo(dough, RM::kOne, 5);
        }
    });
    r.handOver =
        homeThen(mr, [&c](M& m) { c.tool(m.CuttingMachine2.get(), m.handDoughMixing.get()); });
    return r;
}

// 11-13: the cut potatoes slide into the bowl and stay there with the filling; the red chilli
// is next.
PourRow potatoes(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        m.engine().tweens().moveTo(kCutPotato.in(&d), RM::pos(m.bowl.get()), 1);
    });
    r.pourSeconds = 1.01;
    r.stopPour = withManager(mr, [](M& m, SceneNode& d) {
        if (SceneNode* pieces = kCutPotato.in(&d))
            pieces->setParent(m.doughItemsParent.get(), true);
    });
    r.sortOnReturn = 20;
    r.handOver = homeThen(mr, [&c](M& m) { c.next(m.redMirchi.get()); });
    return r;
}

// 14-16: the chilli powder trickles for 3 s and the bowl is left empty; the flour may be
// dragged again and the hint goes to the green chilli.
PourRow redChilli(C& c, const Ref<M>& mr) {
    PourRow r = sprinkle(mr, &M::redMirchiPs, 3.01);
    pourAlso(r, [](SceneNode& d) { d.engine().tweens().scaleTo(kPowder.in(&d), RM::kZero, 3); });
    r.handOver = homeThen(mr, [&c](M& m) {
        RM::arm(m.flour.get(), true);
        c.next(m.greenMirchi.get());
    });
    return r;
}

// 17-19: the pieces fall into the bowl, each a little apart, and lie in the filling, turned;
// the masher and its hand.
PourRow greenChilli(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = withManager(mr, [&c](M& m, SceneNode& d) {
        c.scatter(d, RM::pos(m.bowl.get()), kChilliRings[0].index, {-0.1f, 0.1f, 0});
    });
    r.pourSeconds = 1.01;
    r.stopPour = withManager(mr, [](M& m, SceneNode& d) {
        // Each time the first piece still on the plate.
        for (size_t i = 0; i < std::size(kChilliRings); ++i)
            if (SceneNode* piece = kChilliRings[0].in(&d)) {
                piece->setLocalEuler({0, 0, 83});
                piece->setParent(m.doughItemsParent.get(), true);
            }
    });
    r.sortOnReturn = 20;
    r.handOver =
        homeThen(mr, [&c](M& m) { c.tool(m.doughMixer.get(), m.handSamosaMixtureMaking.get()); });
    return r;
}

// 20-23: the spoon lays its filling on the first sheet, the next time on the second, and goes
// home; then, partly refilled, it is offered for the second sheet, and after that the bowl's
// back marker shows with the hand on the bowl.
PourRow filling(C& c, const Ref<M>& mr) {
    const bool first = !c.samosaPati1MixtureComplete;
    auto mixture = [mr, first]() -> SceneNode* {
        M* m = mr.get();
        return !m      ? nullptr
               : first ? m->finalMixtureOnSamosaPati1.get()
                       : m->finalMixtureOnSamosaPati2.get();
    };
    auto drawOnSheet = [](SceneNode* on) {
        if (auto* sr = on ? on->getComponent<SpriteRenderer>() : nullptr) sr->sortingOrder = 4;
    };
    PourRow r;
    r.openInstead = [mixture](SceneNode& d, SceneNode& t) {
        RM::sort(&d, 30);
        d.setWorldPosition(t.worldPosition());
        RM::arm(&d, false);
        if (S(d)) S(d)->PlayLoop2(S(d)->souceAddition);
        d.engine().tweens().scaleTo(kSpoonFilling.in(&d), RM::kZero, 1);
        d.engine().tweens().scaleTo(mixture(), RM::kHalf, 1);
        return 1.01;
    };
    r.stopPour = [](SceneNode& d) {
        if (S(d)) S(d)->StopLoop2();
    };
    r.returnSeconds = 1;
    if (first)
        r.handOver = [&c, mr, mixture, drawOnSheet](SceneNode& d) {
            drawOnSheet(mixture());
            RM::sort(&d, -2);
            if (SceneNode* carried = kSpoonFilling.in(&d)) carried->setLocalScale(RM::kOne * 0.4f);
            M* m = mr.get();
            if (!m) return;
            c.next(m->spoonForMixtureAddition.get());
            RM::show(m->secondCollider.get());
            c.samosaPati1MixtureComplete = true;
        };
    else
        r.handOver = [mr, mixture, drawOnSheet](SceneNode& d) {
            RM::sort(&d, -2);
            drawOnSheet(mixture());
            M* m = mr.get();
            if (!m) return;
            RM::show(kBowlBack.in(m->newPatatoMixtureBowl));
            m->pointHandAt(m->newPatatoMixtureBowl.get());
        };
    return r;
}

// 24-26: the oil pours into the pan and sizzles; back to the pouring place, with its tap
// marker and the hand on it.
PourRow oil(C& c, const Ref<M>& mr) {
    PourRow r;
    r.pour = withManager(mr, [](M& m, SceneNode&) {
        if (S(m)) {
            S(m)->PlayLoop2(S(m)->oilPouring);
            S(m)->PlayLoop3(S(m)->pettyBacking);
        }
        RM::play(m.oilPs.get());
        m.engine().tweens().scaleTo(m.oilLayerInPot, RM::kOne, 5);
    });
    r.pourSeconds = 5.01;
    r.stopPour = [mr](SceneNode& d) {
        if (M* m = mr.get()) RM::stop(m->oilPs.get());
        if (S(d)) {
            S(d)->StopLoop2();
            S(d)->StopLoop3();
        }
    };
    r.sortOnReturn = 25;
    r.handOver = [&c](SceneNode& d) {
        RM::sort(&d, -1);
        c.markD(d, kOilMarker.index);
    };
    return r;
}

// 27-30: the three samosas slide into the oil and fry, bobbing, while the plate goes home;
// after 6 s in the oil they are golden and can be taken out.
PourRow rawSamosas(C& c, const Ref<M>& mr) {
    static constexpr NodeRef M::*kPlaces[] = {&M::samosa1Pos, &M::samosa2Pos, &M::samosa3Pos};
    static_assert(std::size(kPlaces) == std::size(kRawSamosas));
    PourRow r;
    r.pour = withManager(mr, [](M& m, SceneNode& d) {
        for (size_t i = 0; i < std::size(kRawSamosas); ++i)
            m.engine().tweens().moveTo(kRawSamosas[i].in(&d), RM::pos((m.*kPlaces[i]).get()), 2);
    });
    r.pourSeconds = 2.01;
    r.stopPour = [&c](SceneNode& d) { c.fryingStart(d); };
    r.sortOnReturn = 1;
    r.returnSeconds = 1.01 + 5;
    r.handOver = [&c](SceneNode&) { c.fryingEnd(); };
    return r;
}

const PourRows<C, M, C::enIngredientName>& rows() {
    using I = C::enIngredientName;
    static const PourRows<C, M, I> r{
        {I::Milk, milk},
        {I::Egg, egg},
        {I::Salt, salt},
        {I::Flour, flour},
        {I::PotatoPlate, potatoes},
        {I::RedMirchi, redChilli},
        {I::GreenMirchi, greenChilli},
        {I::PotatoMixture, filling},
        {I::NewOil, oil},
        {I::SamosasPlate, rawSamosas},
    };
    return r;
}

// The pan's frying place, under the oil layer.
SceneNode* fryingPlace(const M* m) {
    SceneNode* oil = m ? m->oilLayerInPot.get() : nullptr;
    return kPanFrying.in(oil ? oil->parent() : nullptr);
}
}  // namespace

PourRow SamosasDragableIngredientsController::pourRow() {
    return rows().row(ingredientType, *this, samosasManager);
}

void SamosasDragableIngredientsController::fryingStart(SceneNode& d) {
    SamosasManager* m = samosasManager.get();
    SceneNode* frying = fryingPlace(m);
    if (SceneNode* third = kRawSamosas[2].in(&d)) {
        Canvas* c = third->getComponent<Canvas>();
        if (!c) c = &third->addComponent<Canvas>();
        c->sortingOrder = 2;
    }
    if (!frying) return;
    reparentPieces(d, frying, static_cast<int>(std::size(kRawSamosas)));
    Vec3 p = frying->worldPosition();
    engine().tweens().cancel(bob_);
    bob_ = engine().tweens().moveTo(frying, {p.x, p.y + 0.1f, 0}, 0.5f);
    if (Tween* t = engine().tweens().get(bob_)) t->setLoops(-1, LoopMode::PingPong);
    // Food in the hot oil: now the pan steams.
    RecipeManager::light(m->steamPs.get());
}

void SamosasDragableIngredientsController::fryingEnd() {
    SamosasManager* m = samosasManager.get();
    engine().tweens().cancel(bob_);
    bob_ = {};
    SceneNode* frying = fryingPlace(m);
    if (!frying) return;
    SceneNode* oil = m->oilLayerInPot.get();
    for (int k = 0; k < frying->childCount(); ++k) {
        if (auto* img = frying->child(k)->getComponent<UiImage>()) {
            img->raycastTarget = true;
            img->sprite = m->backedSamosas;
        }
        if (SceneNode* h = m->hand.get()) {
            h->setWorldPosition(oil->worldPosition());
            h->setActive(true);
        }
    }
}

}  // namespace kk
