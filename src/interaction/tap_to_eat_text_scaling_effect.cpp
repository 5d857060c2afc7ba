#include "interaction/tap_to_eat_text_scaling_effect.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"

namespace kk {

namespace {
constexpr float kSmall = 0.9f;
constexpr double kPass = 1.0;  // seconds each way
}  // namespace

const ComponentType& TapToEatTextScalingEffect::type() {
    static const ComponentType t =
        TypeBuilder<TapToEatTextScalingEffect>("TapToEatTextScalingEffect").build();
    return t;
}

void TapToEatTextScalingEffect::start() {
    started_ = true;
    startedAt_ = engine().clock().time();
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
    const Vec3 small = Vec3::one() * kSmall;
    // Where the endless breath from the first start stands now: shrinking in the first second
    // of each two, growing in the second.
    const double phase = std::fmod(engine().clock().time() - startedAt_, 2 * kPass);
    const bool shrinking = phase < kPass;
    const float done = static_cast<float>((shrinking ? phase : phase - kPass) / kPass);
    const Vec3 from = shrinking ? authored_ : small, to = shrinking ? small : authored_;
    auto lerp = [&](float a, float b) { return a + (b - a) * done; };
    if (done > 0)
        node().setLocalScale({lerp(from.x, to.x), lerp(from.y, to.y), lerp(from.z, to.z)});
    if (done <= 0) {
        tween_ = tw.scaleTo(&node(), small, static_cast<float>(kPass));
        if (Tween* t = tw.get(tween_)) t->setLoops(-1, LoopMode::PingPong);
        return;
    }
    // The rest of this pass, then the endless breath from its far end.
    tween_ = tw.scaleTo(&node(), to, static_cast<float>((1 - done) * kPass));
    if (Tween* t = tw.get(tween_))
        t->ownedBy(*this).onCompleteDo([this, back = from] {
            TweenEngine& e = engine().tweens();
            tween_ = e.scaleTo(&node(), back, static_cast<float>(kPass));
            if (Tween* n = e.get(tween_)) n->setLoops(-1, LoopMode::PingPong);
        });
}

}  // namespace kk
