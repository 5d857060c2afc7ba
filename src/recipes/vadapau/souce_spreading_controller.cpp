#include "recipes/vadapau/souce_spreading_controller.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "recipes/vadapau/vada_pau_flow.h"
#include "shell/sound_manager.h"

namespace kk {

const ComponentType& SouceSpreadingController::type() {
    using C = SouceSpreadingController;
    static const ComponentType t = TypeBuilder<C>("SouceSpreadingController")
                                       .field("screenPoint", &DragPathTool::screenPoint)
                                       .field("Min", &C::Min)
                                       .field("Max", &C::Max)
                                       .build();
    return t;
}

void SouceSpreadingController::firstActivation() { Manager = engine().findFirst<VadaPauManager>(); }

SceneNode* SouceSpreadingController::rubHandHint() const {
    return Manager ? Manager->handSouceSpreading.get() : nullptr;
}

std::pair<Vec3, Vec3> SouceSpreadingController::bounds() const {
    return {RecipeManager::pos(Min.get()), RecipeManager::pos(Max.get())};
}

void SouceSpreadingController::animate(bool on) {
    SceneNode* layer = Manager ? Manager->souceLayerOnBun.get() : nullptr;
    if (on) {
        startAnimation(layer);
        startAnimation(vadapau::kSauceOnSpoon.in(&node()));
    } else {
        stopAnimation(layer);
        stopAnimation(vadapau::kSauceOnSpoon.in(&node()));
    }
}

void SouceSpreadingController::onPress() {
    if (Manager) RecipeManager::hide(Manager->handSouceSpreading.get());
}

void SouceSpreadingController::onSnapshot() {
    if (!playAnimationNow) return;
    animate(false);
    playAnimationNow = false;
}

void SouceSpreadingController::playRubSound() {
    if (SoundManager* s = SoundManager::instance(engine())) playDirectIfQuiet(s->souceSpreading);
}

void SouceSpreadingController::countedFeedback() {
    if (!playAnimationNow) {
        animate(true);
        playAnimationNow = true;
    }
    engine().log().error(std::to_string(dragCounter));
}

void SouceSpreadingController::complete() {
    stopEffect();
    VadaPauManager* m = Manager.get();
    if (m) {
        RecipeManager::hide(m->handSouceSpreading.get());
        m->VadaPauSouceSpreadingCompleted();
    }
    node().setActive(false);
}

void SouceSpreadingController::onRelease() {
    if (Manager) RecipeManager::show(Manager->handSouceSpreading.get());
    stopEffect();
}

}  // namespace kk
