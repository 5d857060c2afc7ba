/*
 * Starts a single scale tween that loops by itself, so no per-frame update is needed. The
 * ping-pong mode brings the label back smoothly instead of snapping to its starting size.
 */
#include "interaction/tap_to_eat_text_scaling_effect.h"

#include "platform/scene_data/fields.h"
#include "platform/tween/tween.h"

namespace kk {

const ComponentType& TapToEatTextScalingEffect::type() {
    static const ComponentType t =
        TypeBuilder<TapToEatTextScalingEffect>("TapToEatTextScalingEffect").build();
    return t;
}

void TapToEatTextScalingEffect::start() {
    TweenEngine& tw = engine().tweens();
    if (Tween* t = tw.get(tw.scaleTo(&node(), Vec3::one() * 0.9f, 1.0f)))
        t->setLoops(-1, LoopMode::PingPong);
}

}  // namespace kk
