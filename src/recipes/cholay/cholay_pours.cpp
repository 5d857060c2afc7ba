#include "recipes/cholay/cholay_pours.h"

#include "platform/core/engine.h"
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
    SceneNode* d = waterPot.get();
    SceneNode* t = hitcollider.get();
    CholayBhotrayManager* m = cholayBhotrayManager.get();
    if (!d || !t || !m) co_return;
    TweenEngine& tw = engine().tweens();
    auto child = [&](int k) { return d->child(k); };
    using RM = RecipeManager;

    // 0: opening, then the branch's Place.
    opening(*d, *t);
    switch (liquidType) {
        case enLiquids::Oil:
        case enLiquids::Water:
        case enLiquids::cholay: break;
        case enLiquids::Vegitables:
        case enLiquids::lalMirchi:
        case enLiquids::haldi:
        case enLiquids::misalaPlate: RM::sort(d, 20); break;
        case enLiquids::CholayFinalLayer: RM::sort(d, 30); break;
        default: co_return;
    }
    place(*d, *t);
    co_await waitSeconds(1);
    if (!(d = waterPot.get())) co_return;

    switch (liquidType) {
        case enLiquids::Water:
            // 1: the water pours for 5 s; the layer rises at once and grows after 2 s.
            if (S()) S()->PlayLoop1(S()->waterPourOut);
            RM::play(m->waterPS.get());
            tw.moveTo(m->waterInPotLayer, RM::pos(m->waterLayerFinalPos.get()), 5);
            if (Tween* g = tw.get(tw.scaleTo(m->waterInPotLayer, RM::kOne, 1))) g->setDelay(2);
            tw.scaleTo(child(1), RM::kZero, 5);
            co_await waitSeconds(5);
            // 2: back to the pouring place.
            if (S()) S()->StopLoop1();
            RM::sort(d, 20);
            RM::stop(m->waterPS.get());
            shadowRegrow(*d);
            tw.moveTo(d, RM::pos(m->waterPosNewPos.get()), 1);
            tw.rotateTo(d, RM::kZero, 1);
            co_await waitSeconds(1.01);
            // 3: the pot waits for its tap; it can no longer be grabbed.
            markD(*d, 3);
            if (SceneNode* pot = m->waterPot.get()) pot->tag = "Untagged";
            RM::arm(d, false);
            co_return;
        case enLiquids::Oil:
            // 4: oil pours and starts sizzling.
            if (S()) {
                S()->PlayLoop1(S()->oilPouring);
                S()->PlayLoop3(S()->pettyBacking);
            }
            RM::play(m->oilPs.get());
            tw.scaleTo(m->oilLayerInPan, RM::kOne, 3);
            co_await waitSeconds(3.01);
            // 5: the bottle goes back to its pouring place.
            RM::sort(d, 20);
            if (S()) S()->StopLoop1();
            RM::stop(m->oilPs.get());
            shadowRegrow(*d);
            tw.moveTo(d, RM::pos(m->oilFlaskNewPos.get()), 1);
            tw.rotateTo(d, RM::kZero, 1);
            co_await waitSeconds(1.01);
            // 6: its tap marker with the hand; the frying goes on.
            markD(*d, 1);
            RM::arm(d, false);
            co_return;
        case enLiquids::Vegitables:
        case enLiquids::misalaPlate: {
            bool veg = liquidType == enLiquids::Vegitables;
            // 7 / 17: the pieces slide into the pan.
            scatter(*d, RM::pos(m->vegitablesPos.get()));
            co_await waitSeconds(0.8);
            // 8 / 18: they become part of the pan's contents (child 0, the plate, stays).
            reparentPieces(*d, m->beensLayerInPan.get(), veg ? 9 : 7);
            co_await waitSeconds(0.2);
            // 9 / 19: the plate goes home.
            shadowRegrow(*d);
            tw.moveTo(d, home(), 1);
            tw.rotateTo(d, RM::kZero, 1);
            co_await waitSeconds(1.01);
            // 10: the red chilli is next; 20: the stirring spoon and its hand.
            if (veg)
                next(m->lalMirchi.get());
            else
                tool(m->CuttingMachine2.get(), m->handSpoonMixing.get());
            co_return;
        }
        case enLiquids::lalMirchi:
        case enLiquids::haldi: {
            bool chilli = liquidType == enLiquids::lalMirchi;
            ParticleEffect* ps = chilli ? m->lalMirchiPs.get() : m->haldiPs.get();
            // 11 / 14: the spice trickles for 3 s.
            if (S()) S()->PlayLoop1(S()->flourPouring);
            RM::play(ps);
            co_await waitSeconds(3.01);
            // 12 / 15: back home.
            if (S()) S()->StopLoop1();
            RM::stop(ps);
            shadowRegrow(*d);
            tw.moveTo(d, home(), 1);
            tw.rotateTo(d, RM::kZero, 1);
            co_await waitSeconds(1.01);
            // 13 / 16: turmeric after the chilli, the spice plate after the turmeric.
            next(chilli ? m->haldi.get() : m->misalaPlate.get());
            co_return;
        }
        case enLiquids::cholay:
            // 21: the soaked chickpeas fill the pan.
            RM::play(m->cholayPS1.get());
            tw.scaleTo(m->beensLayerInPan, RM::kOne, 3);
            tw.scaleTo(child(1), RM::kZero, 3);
            co_await waitSeconds(3.01);
            // 22: the bowl goes to the table.
            RM::sort(d, 20);
            RM::stop(m->cholayPS1.get());
            shadowRegrow(*d);
            tw.moveTo(d, RM::pos(m->cholayPosOnTable.get()), 1);
            tw.rotateTo(d, RM::kZero, 1);
            co_await waitSeconds(1.01);
            // 23: its back marker with the hand.
            markD(*d, 5);
            RM::sort(d, -1);
            RM::arm(d, false);
            co_return;
        case enLiquids::CholayFinalLayer:
            // 24: the cooked curry fills the serving bowl.
            RM::play(m->finalCholayPs.get());
            tw.scaleTo(m->cholayBowl.get() ? m->cholayBowl->child(0) : nullptr, RM::kOne, 3);
            tw.scaleTo(child(1), RM::kZero, 3);
            co_await waitSeconds(3.01);
            // 25: the pan goes home.
            RM::sort(d, 30);
            RM::stop(m->finalCholayPs.get());
            shadowRegrow(*d);
            tw.moveTo(d, home(), 1);
            tw.rotateTo(d, RM::kZero, 1);
            co_await waitSeconds(1.01);
            // 26: on to the plate.
            if ((m = cholayBhotrayManager.get())) m->CholayCookingCompleted();
            co_return;
    }
}


Routine DryPourController::SaltPotAnimtion(NodeRef saltPot, NodeRef hitcollider) {
    SceneNode* d = saltPot.get();
    SceneNode* t = hitcollider.get();
    CholayBhotrayManager* m = cholayBhotrayManager.get();
    if (!d || !t || !m) co_return;
    using RM = RecipeManager;
    // 0: opening, Place.
    opening(*d, *t);
    place(*d, *t);
    co_await waitSeconds(1);
    if (!(d = saltPot.get()) || !(m = cholayBhotrayManager.get())) co_return;
    // 1: the pour.
    RM::play(pourEffect(*m));
    if (S()) S()->PlayLoopEffect4(S()->flourPouring);
    pour(*d, *m);
    co_await waitSeconds(pourSeconds());
    if (!(d = saltPot.get()) || !(m = cholayBhotrayManager.get())) co_return;
    // 2: home, with the shadow behind the shelf again.
    RM::sort(d, 20);
    RM::stop(pourEffect(*m));
    if (S()) S()->StopLoopEffect4();
    shadowRegrow(*d);
    RM::sort(shadowOf(*d), -4);
    engine().tweens().moveTo(d, home(), 1);
    engine().tweens().rotateTo(d, RM::kZero, 1);
    co_await waitSeconds(1.01);
    if (!(d = saltPot.get()) || !(m = cholayBhotrayManager.get())) co_return;
    // 3: the hand-over.
    handOver(*m);
}

void SaltController::handOver(CholayBhotrayManager& m) {
    RecipeManager::sort(&node(), 0);
    next(m.cholayPlate.get());
}

void CholayController::pour(SceneNode& d, CholayBhotrayManager& m) {
    engine().tweens().scaleTo(d.child(1), RecipeManager::kZero, 5);
    engine().tweens().moveTo(m.cholayLayerInWater, RecipeManager::pos(m.cholayLayerInWaterPos.get()), 5);
}

}  // namespace kk
