#include "interaction/tap_to_eat_text_scaling_effect.h"

#include "platform/scene_data/fields.h"

namespace kk {

const ComponentType& TapToEatTextScalingEffect::type() {
    static const ComponentType t =
        TypeBuilder<TapToEatTextScalingEffect>("TapToEatTextScalingEffect").build();
    return t;
}

void TapToEatTextScalingEffect::start() {
    started_ = true;
    authored_ = node().localScale();
    breathe();
}

void TapToEatTextScalingEffect::onEnable() {
    if (started_) breathe();
}

void TapToEatTextScalingEffect::onDisable() {
    if (!started_) return;
    engine().tweens().cancel(tween_);
    tween_ = {};
    node().setLocalScale(authored_);
}

void TapToEatTextScalingEffect::breathe() {
    TweenEngine& tw = engine().tweens();
    tw.cancel(tween_);
    tween_ = tw.scaleTo(&node(), Vec3::one() * 0.9f, 1.0f);
    if (Tween* t = tw.get(tween_)) t->setLoops(-1, LoopMode::PingPong);
}

}  // namespace kk
