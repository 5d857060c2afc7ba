// The same numbers on every processor: a product is rounded before it is added, never fused with
// the sum into one multiply-add (ARM64 has that instruction and compilers use it unless told
// not to). Tweens, the drag's follow and particles all interpolate with lerp, so a fused build
// would move things by a last bit differently on a phone than on the desktop, and a recorded
// run or a frame count that holds on one could miss on the other.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene_node.h"
#include "platform/tween/tween.h"

namespace kk {
namespace {

// a + (b - a) * t with the product rounded on its own: a volatile store cannot be fused.
float roundedLerp(float a, float b, float t) {
    volatile float product = (b - a) * t;
    return a + product;
}

// Start and end values each of which, at some frame of a one-second tween, gives a different
// last bit when fused.
struct Span {
    float a, b;
};
constexpr Span kSpans[] = {{-3.2f, 4.1f}, {1.5f, -2.6f}, {2.25f, 0.35f}, {-0.75f, 6.3f}};

TEST(FloatRounding, EveryFrameOfAMoveTweenIsRoundedLikeTheDesktop) {
    Engine engine;
    SceneNode& node = engine.createNode("n");
    for (const Span& s : kSpans) {
        SCOPED_TRACE(testing::Message() << s.a << " to " << s.b);
        node.setWorldPosition({s.a, s.b, 0});
        const TweenHandle h = engine.tweens().moveTo(&node, {s.b, s.a, 0}, 1.0f);
        float progress = -1;
        engine.tweens().get(h)->onUpdate = [&](float p) { progress = p; };
        for (int frame = 1; frame < 60; ++frame) {
            engine.runFrames(1);
            ASSERT_GT(progress, 0.0f) << "frame " << frame;
            ASSERT_LT(progress, 1.0f) << "frame " << frame;
            ASSERT_EQ(node.worldPosition().x, roundedLerp(s.a, s.b, progress)) << "frame " << frame;
            ASSERT_EQ(node.worldPosition().y, roundedLerp(s.b, s.a, progress)) << "frame " << frame;
        }
        engine.tweens().cancel(h);
    }
}

}  // namespace
}  // namespace kk
