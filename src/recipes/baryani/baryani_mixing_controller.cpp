#include "recipes/baryani/baryani_mixing_controller.h"

#include <sstream>

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "shell/sound_manager.h"

namespace kk {

const ComponentType& BaryaniMixingController::type() {
    using C = BaryaniMixingController;
    static const ComponentType t = TypeBuilder<C>("BaryaniMixingController")
                                       .field("screenPoint", &DragPathTool::screenPoint)
                                       .field("Min", &C::Min)
                                       .field("Max", &C::Max)
                                       .build();
    return t;
}

void BaryaniMixingController::firstActivation() { Manager = engine().findFirst<BaryaniManager>(); }

SceneNode* BaryaniMixingController::rubHandHint() const {
    return Manager ? Manager->handBaryaniMixer.get() : nullptr;
}

std::pair<Vec3, Vec3> BaryaniMixingController::bounds() const {
    return {RecipeManager::pos(Min.get()), RecipeManager::pos(Max.get())};
}

void BaryaniMixingController::onPress() {
    if (BaryaniManager* m = Manager.get()) RecipeManager::hide(m->handBaryaniMixer.get());
}

void BaryaniMixingController::onSnapshot() {
    if (playAnimationNow && Manager) {
        stopAnimation(Manager->ingredientsParent.get());
        playAnimationNow = false;
    }
}

void BaryaniMixingController::playRubSound() {
    if (SoundManager* s = SoundManager::instance(engine())) playEffectIfQuiet(s->wiskMixing);
}

void BaryaniMixingController::countedFeedback() {
    if (!playAnimationNow && Manager) {
        startAnimation(Manager->ingredientsParent.get());
        playAnimationNow = true;
    }
    std::ostringstream counter;
    counter << dragCounter;
    engine().log().error(counter.str());
}

void BaryaniMixingController::complete() {
    BaryaniManager* m = Manager.get();
    if (!m) return;
    RecipeManager::hide(m->handBaryaniMixer.get());
    stopEffect();
    m->BaryaniMixingCompleted();
    node().setActive(false);
}

void BaryaniMixingController::onRelease() {
    if (BaryaniManager* m = Manager.get()) {
        RecipeManager::show(m->handBaryaniMixer.get());
        if (playAnimationNow) {
            stopAnimation(m->ingredientsParent.get());
            playAnimationNow = false;
        }
    }
    stopEffect();
}

}  // namespace kk
