/*
 * Shows the pointer and runs one endless slide on it while enabled, holding the tween's handle so
 * that disabling can end it. Without a `finalPos` the pointer shows but stays still.
 */
#include "interaction/indicator_manager.h"

#include "platform/scene_data/fields.h"

namespace kk {

const ComponentType& IndicatorManager::type() {
    static const ComponentType t = TypeBuilder<IndicatorManager>("IndicatorManager")
                                       .field("finalPos", &IndicatorManager::finalPos)
                                       .requireChildren({0})
                                       .build();
    return t;
}

void IndicatorManager::onEnable() {
    SceneNode* p = pointer();
    if (!p) return;
    p->setActive(true);
    SceneNode* to = finalPos.get();
    if (!to) return;
    TweenEngine& tweens = engine().tweens();
    tweens.cancel(move_);
    move_ = tweens.moveTo(p, to->worldPosition(), kPassSeconds);
    if (Tween* tw = tweens.get(move_)) tw->setLoops(-1, LoopMode::Restart);
}

void IndicatorManager::onDisable() {
    SceneNode* p = pointer();
    // The tween is cancelled before the pointer goes back to its local zero; a loop still running
    // would move it away again.
    engine().tweens().cancel(move_);
    move_ = {};
    if (!p) return;
    p->setActive(false);
    p->setLocalPosition(Vec3::zero());
}

}  // namespace kk
