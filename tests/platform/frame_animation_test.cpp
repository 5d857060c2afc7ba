// The flip-book component on the virtual clock.
#include "platform/render/frame_animation.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

// A sprite with nothing but a name, which is enough to tell which frame is being shown.
SpriteRef named(const std::string& n) {
    auto s = std::make_shared<SpriteAsset>();
    s->name = n;
    return s;
}

TEST(FrameAnimation, ShowsFramesOnTheScaledClock) {
    struct Case {
        const char* name;
        bool loop;
        float timeScale;
        double seconds;  // after the first frame
        int frame;
        bool playing;
    };
    // 10 fps over three frames: a frame each 0.1 scaled seconds.
    const Case cases[] = {
        {"first frame at once", false, 1, 0, 0, true},
        {"second after a tenth", false, 1, 0.1, 1, true},
        {"holds the last and stops", false, 1, 0.5, 2, false},
        {"loops round", true, 1, 0.35, 0, true},
        {"half speed is half as far", false, 0.5f, 0.1, 0, true},
        {"half speed reaches the second", false, 0.5f, 0.2, 1, true},
        {"paused time holds the frame", true, 0, 1.0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        SceneNode& n = e.createNode("cook");
        auto& img = n.addComponent<UiImage>();
        auto& sr = n.addComponent<SpriteRenderer>();
        auto& anim = n.addComponent<FrameAnimation>();
        anim.frames = {named("f0"), named("f1"), named("f2")};
        anim.fps = 10;
        anim.loop = c.loop;
        // Set before the first frame, so the whole run is scaled. Even at scale 0 the first
        // picture must appear.
        e.clock().timeScale = c.timeScale;
        e.runFrames(1);  // starts, shows frame 0 (and advances 1/60 s)
        e.runSeconds(c.seconds);
        EXPECT_EQ(anim.frameIndex(), c.frame);
        EXPECT_EQ(anim.isPlaying(), c.playing);
        ASSERT_TRUE(img.sprite);
        EXPECT_EQ(img.sprite->name, "f" + std::to_string(c.frame)) << "the image shows it";
        EXPECT_EQ(sr.sprite, img.sprite) << "and so does the sprite renderer";
    }
}

TEST(FrameAnimation, StopHoldsAndPlayRestarts) {
    Engine e;
    SceneNode& n = e.createNode("cook");
    auto& img = n.addComponent<UiImage>();
    auto& anim = n.addComponent<FrameAnimation>();
    anim.frames = {named("f0"), named("f1"), named("f2")};
    anim.fps = 10;
    // Has to be cleared before the first frame, in which the component would otherwise start
    // playing by itself.
    anim.playOnAwake = false;
    e.runFrames(1);
    EXPECT_EQ(anim.frameIndex(), -1) << "nothing shown before a play";
    EXPECT_FALSE(img.sprite);
    anim.play();
    // One and a half steps, well inside the second picture, so stop() must hold index 1.
    e.runSeconds(0.15);
    anim.stop();
    e.runSeconds(1);
    EXPECT_EQ(anim.frameIndex(), 1);
    EXPECT_TRUE(anim.callStep("Play")) << "scene bindings reach it by step name";
    // Checked without running a frame: play goes back to the first picture within the call.
    EXPECT_EQ(anim.frameIndex(), 0);
    EXPECT_TRUE(anim.isPlaying());
}

}  // namespace
}  // namespace kk
