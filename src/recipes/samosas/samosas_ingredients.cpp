#include "recipes/samosas/samosas_ingredients.h"

#include "platform/core/engine.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
SoundManager* S() { return SoundManager::instance.get(); }
SceneNode* child(SceneNode* n, int k) { return n ? n->child(k) : nullptr; }
}  // namespace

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

// The steps of each branch after the opening, numbered as in the recipe; the kit's pour routine
// supplies the waits, the return and the order of the phases.
PourRow SamosasDragableIngredientsController::pourRow() {
    using RM = RecipeManager;
    auto M = [this] { return samosasManager.get(); };
    TweenEngine& tw = engine().tweens();
    PourRow r;
    switch (ingredientType) {
        case enIngredientName::Milk:
            // 1: the milk pours and rises in the pot; the bottle empties.
            r.pour = [M, &tw](SceneNode& d) {
                SamosasManager* m = M();
                if (!m) return;
                RM::play(m->milkPs.get());
                if (S()) S()->PlayLoop2(S()->oilPouring);
                tw.moveTo(m->milkLayerInPot, RM::pos(m->milkLayerFinalPos.get()), 5);
                tw.scaleTo(d.child(1), RM::kZero, 5);
            };
            r.pourSeconds = 5.01;
            // 2: back to the pouring place, turned as it stands there.
            r.stopPour = [M](SceneNode&) {
                if (SamosasManager* m = M()) RM::stop(m->milkPs.get());
                if (S()) S()->StopLoop2();
            };
            r.sortOnReturn = 20;
            r.returnEuler = [M](SceneNode&) {
                SamosasManager* m = M();
                return m && m->oilFlaskNewPos ? m->oilFlaskNewPos->localEuler() : Vec3{};
            };
            // 3: its tap marker, with the hand on it.
            r.handOver = [this](SceneNode& d) { markD(d, 3); };
            return r;
        case enIngredientName::Egg:
            // The egg cracks into the pot where it was dropped; nothing is carried back.
            r.openInstead = [M](SceneNode& d, SceneNode&) {
                if (auto* img = d.getComponent<UiImage>()) img->color = {1, 1, 1, 0};
                RM::arm(&d, false);
                // Gone from sight, it takes no taps either: what lies below it gets them.
                RM::hit(&d, false);
                if (S()) S()->PlayEffect(S()->eggShell);
                if (SamosasManager* m = M()) RM::show(m->eggAnimation.get());
                RM::hide(d.child(0));
                return 4.0;
            };
            r.returns = false;
            // 4: the salt is next.
            r.handOver = [this, M](SceneNode&) {
                if (SamosasManager* m = M()) next(m->salt.get());
                engine().log().error("Salt Called");
            };
            return r;
        case enIngredientName::Salt:
        case enIngredientName::Flour: {
            const bool flour = ingredientType == enIngredientName::Flour;
            auto effect = [M, flour]() -> ParticleEffect* {
                SamosasManager* m = M();
                return !m ? nullptr : flour ? m->flourPs.get() : m->saltPs.get();
            };
            // 5 / 8: the salt trickles; the flour pours and its bowl empties, and the flour
            // heaps up on the milk in the pot (the dough the mixer then works).
            r.pour = [M, effect, flour, &tw](SceneNode& d) {
                if (S()) S()->PlayLoop2(S()->flourPouring);
                RM::play(effect());
                if (!flour) return;
                tw.scaleTo(d.child(1), RM::kZero, 5);
                if (SceneNode* dough = M() ? M()->doughMixingAnimation.get() : nullptr) {
                    dough->setLocalScale(RM::kZero);
                    RM::show(dough);
                    tw.scaleTo(dough, RM::kOne, 5);
                }
            };
            r.pourSeconds = 5.01;
            // 6 / 9: home.
            r.stopPour = [effect](SceneNode&) {
                RM::stop(effect());
                if (S()) S()->StopLoop2();
            };
            r.sortOnReturn = 20;
            // 7: the flour is next; 10: the dough mixer and its hand.
            r.handOver = [this, M, flour](SceneNode& d) {
                RM::sort(&d, 1);
                SamosasManager* m = M();
                if (!m) return;
                if (flour)
                    tool(m->CuttingMachine2.get(), m->handDoughMixing.get());
                else
                    next(m->flour.get());
            };
            return r;
        }
        case enIngredientName::PotatoPlate:
            // 11: the cut potatoes slide into the bowl.
            r.pour = [M, &tw](SceneNode& d) {
                if (SamosasManager* m = M()) tw.moveTo(d.child(2), RM::pos(m->bowl.get()), 1);
            };
            r.pourSeconds = 1.01;
            // 12: they stay there, with the filling.
            r.stopPour = [M](SceneNode& d) {
                if (SamosasManager* m = M())
                    if (SceneNode* pieces = d.child(2))
                        pieces->setParent(m->doughItemsParent.get(), true);
            };
            r.sortOnReturn = 20;
            // 13: the red chilli is next.
            r.handOver = [this, M](SceneNode& d) {
                RM::sort(&d, 1);
                if (SamosasManager* m = M()) next(m->redMirchi.get());
            };
            return r;
        case enIngredientName::RedMirchi:
            // 14: the chilli powder trickles for 3 s, and the bowl is left empty.
            r.pour = [M, &tw](SceneNode& d) {
                if (S()) S()->PlayLoop2(S()->flourPouring);
                if (SamosasManager* m = M()) RM::play(m->redMirchiPs.get());
                tw.scaleTo(d.child(1), RM::kZero, 3);
            };
            r.pourSeconds = 3.01;
            // 15: home.
            r.stopPour = [M](SceneNode&) {
                if (SamosasManager* m = M()) RM::stop(m->redMirchiPs.get());
                if (S()) S()->StopLoop2();
            };
            r.sortOnReturn = 20;
            // 16: the flour may be dragged again; the hint goes to the green chilli.
            r.handOver = [this, M](SceneNode& d) {
                RM::sort(&d, 1);
                SamosasManager* m = M();
                if (!m) return;
                RM::arm(m->flour.get(), true);
                next(m->greenMirchi.get());
            };
            return r;
        case enIngredientName::GreenMirchi:
            // 17: the three pieces fall into the bowl, each a little apart.
            r.pour = [this, M](SceneNode& d) {
                if (SamosasManager* m = M())
                    scatter(d, RM::pos(m->bowl.get()), 1, {-0.1f, 0.1f, 0});
            };
            r.pourSeconds = 1.01;
            // 18: they lie in the filling, turned.
            r.stopPour = [M](SceneNode& d) {
                SamosasManager* m = M();
                if (!m) return;
                for (int i = 0; i < 3; ++i)
                    if (SceneNode* piece = d.child(1)) {
                        piece->setLocalEuler({0, 0, 83});
                        piece->setParent(m->doughItemsParent.get(), true);
                    }
            };
            r.sortOnReturn = 20;
            // 19: the filling mixer and its hand.
            r.handOver = [this, M](SceneNode& d) {
                RM::sort(&d, 1);
                if (SamosasManager* m = M())
                    tool(m->doughMixer.get(), m->handSamosaMixtureMaking.get());
            };
            return r;
        case enIngredientName::PotatoMixture: {
            // The spoon lays its filling on the first sheet, the next time on the second.
            const bool first = !samosaPati1MixtureComplete;
            auto mixture = [M, first]() -> SceneNode* {
                SamosasManager* m = M();
                return !m      ? nullptr
                       : first ? m->finalMixtureOnSamosaPati1.get()
                               : m->finalMixtureOnSamosaPati2.get();
            };
            r.openInstead = [mixture, &tw](SceneNode& d, SceneNode& t) {
                RM::sort(&d, 30);
                d.setWorldPosition(t.worldPosition());
                RM::arm(&d, false);
                if (S()) S()->PlayLoop2(S()->souceAddition);
                tw.scaleTo(d.child(1), RM::kZero, 1);
                tw.scaleTo(mixture(), RM::kHalf, 1);
                return 1.01;
            };
            // 20 / 22: home.
            r.stopPour = [](SceneNode&) {
                if (S()) S()->StopLoop2();
            };
            r.returnSeconds = 1;
            // 21: the spoon, partly refilled, for the second sheet; 23: back to the bowl.
            r.handOver = [this, M, mixture, first](SceneNode& d) {
                SceneNode* on = mixture();
                if (first) {
                    if (auto* sr = on ? on->getComponent<SpriteRenderer>() : nullptr)
                        sr->sortingOrder = 4;
                    RM::sort(&d, -2);
                    if (SceneNode* carried = d.child(1)) carried->setLocalScale(RM::kOne * 0.4f);
                    SamosasManager* m = M();
                    if (!m) return;
                    next(m->spoonForMixtureAddition.get());
                    RM::show(m->secondCollider.get());
                    samosaPati1MixtureComplete = true;
                } else {
                    RM::sort(&d, -2);
                    if (auto* sr = on ? on->getComponent<SpriteRenderer>() : nullptr)
                        sr->sortingOrder = 4;
                    SamosasManager* m = M();
                    if (!m) return;
                    RM::show(child(m->newPatatoMixtureBowl.get(), 5));
                    m->pointHandAt(m->newPatatoMixtureBowl.get());
                }
            };
            return r;
        }
        case enIngredientName::NewOil:
            // 24: the oil pours into the pan and sizzles.
            r.pour = [M, &tw](SceneNode&) {
                SamosasManager* m = M();
                if (!m) return;
                if (S()) {
                    S()->PlayLoop2(S()->oilPouring);
                    S()->PlayLoop3(S()->pettyBacking);
                }
                RM::play(m->oilPs.get());
                tw.scaleTo(m->oilLayerInPot, RM::kOne, 5);
            };
            r.pourSeconds = 5.01;
            // 25: back to the pouring place.
            r.stopPour = [M](SceneNode&) {
                if (SamosasManager* m = M()) RM::stop(m->oilPs.get());
                if (S()) {
                    S()->StopLoop2();
                    S()->StopLoop3();
                }
            };
            r.sortOnReturn = 25;
            // 26: its tap marker, with the hand on it.
            r.handOver = [this](SceneNode& d) {
                RM::sort(&d, -1);
                markD(d, 1);
            };
            return r;
        case enIngredientName::SamosasPlate:
            // 27: the three samosas slide into the oil.
            r.pour = [M, &tw](SceneNode& d) {
                SamosasManager* m = M();
                if (!m) return;
                tw.moveTo(d.child(1), RM::pos(m->samosa1Pos.get()), 2);
                tw.moveTo(d.child(2), RM::pos(m->samosa2Pos.get()), 2);
                tw.moveTo(d.child(3), RM::pos(m->samosa3Pos.get()), 2);
            };
            r.pourSeconds = 2.01;
            // 28: they fry, bobbing, while the plate goes home.
            r.stopPour = [this](SceneNode& d) { fryingStart(d); };
            r.sortOnReturn = 1;
            // 29 and 30: after 6 s in the oil they are golden and can be taken out.
            r.returnSeconds = 1.01 + 5;
            r.handOver = [this](SceneNode&) { fryingEnd(); };
            return r;
    }
    r.openingOnly = true;
    return r;
}

void SamosasDragableIngredientsController::fryingStart(SceneNode& d) {
    SamosasManager* m = samosasManager.get();
    SceneNode* oil = m ? m->oilLayerInPot.get() : nullptr;
    SceneNode* frying = oil && oil->parent() ? oil->parent()->child(0) : nullptr;
    if (SceneNode* third = d.child(3)) {
        Canvas* c = third->getComponent<Canvas>();
        if (!c) c = &third->addComponent<Canvas>();
        c->sortingOrder = 2;
    }
    if (!frying) return;
    reparentPieces(d, frying, 3);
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
    SceneNode* oil = m ? m->oilLayerInPot.get() : nullptr;
    SceneNode* frying = oil && oil->parent() ? oil->parent()->child(0) : nullptr;
    if (!frying) return;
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
