#include "recipes/dosa/dosa_tools.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
// The sound manager of the run that `x` (a node or a component) belongs to.
template <class X>
SoundManager* S(const X& x) {
    return SoundManager::instance(x.engine());
}

std::pair<Vec3, Vec3> between(const NodeRef& lo, const NodeRef& hi, const SceneNode& self) {
    if (!lo || !hi) return {self.worldPosition(), self.worldPosition()};
    return {lo->worldPosition(), hi->worldPosition()};
}

void logCounter(Engine& e, float counter) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", counter);
    e.log().error(b);
}
}  // namespace

// --- the batter masher ---

const ComponentType& RiceMixerController::type() {
    using C = RiceMixerController;
    static const ComponentType t = TypeBuilder<C>("RiceMixerController")
                                       .field("screenPoint", &DragPathTool::screenPoint)
                                       .field("mini1", &C::mini1)
                                       .field("max1", &C::max1)
                                       .build();
    return t;
}

void RiceMixerController::firstActivation() { Manager = engine().findFirst<DosaMakingManager>(); }

SceneNode* RiceMixerController::rubHandHint() const {
    return Manager ? Manager->handRiceMixer.get() : nullptr;
}

std::pair<Vec3, Vec3> RiceMixerController::bounds() const { return between(mini1, max1, node()); }

void RiceMixerController::onPress() {
    if (Manager) RecipeManager::hide(Manager->handRiceMixer.get());
}

void RiceMixerController::onSnapshot() {
    if (playAnimationNow && Manager) {
        stopAnimation(Manager->mixerAnimation.get());
        playAnimationNow = false;
    }
}

void RiceMixerController::playRubSound() {
    if (S(*this)) playDirectIfQuiet(S(*this)->wiskMixing);
}

void RiceMixerController::countedFeedback() {
    if (playAnimationNow || !Manager) return;
    RecipeManager::show(Manager->mixerAnimation.get());
    startAnimation(Manager->mixerAnimation.get());
    playAnimationNow = true;
}

void RiceMixerController::complete() {
    DosaMakingManager* m = Manager.get();
    if (!m) return;
    RecipeManager::hide(m->handRiceMixer.get());
    stopEffect();
    m->RiceMixingCompleted();
    stopAnimation(m->mixerAnimation.get());
    node().setActive(false);
}

void RiceMixerController::onRelease() {
    if (DosaMakingManager* m = Manager.get()) {
        RecipeManager::show(m->handRiceMixer.get());
        stopAnimation(m->mixerAnimation.get());
    }
    stopEffect();
}

// --- the batter spreader ---

const ComponentType& DoiDoaSpreadingController::type() {
    using C = DoiDoaSpreadingController;
    static const ComponentType t = TypeBuilder<C>("DoiDoaSpreadingController")
                                       .field("screenPoint", &DragPathTool::screenPoint)
                                       .field("Min", &C::Min)
                                       .field("Max", &C::Max)
                                       .build();
    return t;
}

void DoiDoaSpreadingController::firstActivation() {
    Manager = engine().findFirst<DosaMakingManager>();
}

SceneNode* DoiDoaSpreadingController::rubHandHint() const {
    return Manager ? Manager->handDoi.get() : nullptr;
}

std::pair<Vec3, Vec3> DoiDoaSpreadingController::bounds() const {
    return between(Min, Max, node());
}

void DoiDoaSpreadingController::onPress() {
    if (Manager) RecipeManager::hide(Manager->handDoi.get());
}

void DoiDoaSpreadingController::playRubSound() {
    if (S(*this)) playEffectIfQuiet(S(*this)->souceSpreading);
}

void DoiDoaSpreadingController::countedFeedback() {
    if (DosaMakingManager* m = Manager.get())
        if (SceneNode* dosa = m->dosaLayerOnPan.get())
            dosa->setLocalScale({dragCounter, dragCounter, 0});
    logCounter(engine(), dragCounter);
}

void DoiDoaSpreadingController::complete() {
    DosaMakingManager* m = Manager.get();
    if (!m) return;
    stopEffect();
    RecipeManager::hide(m->handDoi.get());
    m->DosaApreadingCompleted();
    node().setActive(false);
}

void DoiDoaSpreadingController::onRelease() {
    if (Manager) RecipeManager::show(Manager->handDoi.get());
    stopEffect();
}

}  // namespace kk
