#include "interaction/hand_indicator_controller.h"

#include "platform/scene_data/fields.h"

namespace kk {

const ComponentType& handIndicatorController::type() {
    static const ComponentType t = TypeBuilder<handIndicatorController>("handIndicatorController")
                                       .field("miniPos", &handIndicatorController::miniPos)
                                       .field("maxPos", &handIndicatorController::maxPos)
                                       .build();
    return t;
}

void handIndicatorController::awake() { objIntialPos = node().worldPosition(); }

void handIndicatorController::onEnable() { handAnim = startRoutine(HandAnimation()); }

void handIndicatorController::onDisable() {
    stopRoutine(handAnim);
    handAnim = {};
    // A move still running would carry on writing the hidden hand.
    engine().tweens().cancel(move_);
    move_ = {};
    node().setWorldPosition(objIntialPos);
}

void handIndicatorController::moveTo(const NodeRef& to) {
    if (SceneNode* n = to.get())
        move_ = engine().tweens().moveTo(&node(), n->worldPosition(), kMoveSeconds);
}

Routine handIndicatorController::HandAnimation() {
    // Each leg's wait starts with its move, so the hand rests at each end for the rest of it.
    for (;;) {
        moveTo(miniPos);
        co_await waitSeconds(kLegSeconds);
        moveTo(maxPos);
        co_await waitSeconds(kLegSeconds);
    }
}

}  // namespace kk
