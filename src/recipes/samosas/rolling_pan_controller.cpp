#include "recipes/samosas/rolling_pan_controller.h"

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "shell/sound_manager.h"

namespace kk {

const ComponentType& RollingPanController::type() {
    static const ComponentType t = TypeBuilder<RollingPanController>("RollingPanController")
                                       .field("screenPoint", &DragPathTool::screenPoint)
                                       .field("mini1", &RollingPanController::mini1)
                                       .field("max1", &RollingPanController::max1)
                                       .build();
    return t;
}

void RollingPanController::firstActivation() { Manager = engine().findFirst<SamosasManager>(); }

SceneNode* RollingPanController::rubHandHint() const {
    return Manager ? Manager->handSamosaPatiMaking.get() : nullptr;
}

std::pair<Vec3, Vec3> RollingPanController::bounds() const {
    return {RecipeManager::pos(mini1.get()), RecipeManager::pos(max1.get())};
}

void RollingPanController::onPress() {
    if (SamosasManager* m = Manager.get()) RecipeManager::hide(m->handSamosaPatiMaking.get());
}

void RollingPanController::playRubSound() {
    if (SoundManager* s = SoundManager::instance(engine())) playDirectIfQuiet(s->rollingPan);
}

void RollingPanController::countedFeedback() {
    if (SamosasManager* m = Manager.get())
        if (SceneNode* sheet = m->samosaPati.get())
            sheet->setLocalScale({dragCounter, dragCounter, 1});
}

void RollingPanController::complete() {
    SamosasManager* m = Manager.get();
    if (!m) return;
    stopEffect();
    RecipeManager::hide(m->handSamosaPatiMaking.get());
    m->DoughMakingWithRollingPanCompleted();
    node().setActive(false);
}

void RollingPanController::onRelease() {
    if (SamosasManager* m = Manager.get()) RecipeManager::show(m->handSamosaPatiMaking.get());
    stopEffect();
}

}  // namespace kk
