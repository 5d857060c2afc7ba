// The kit's knife motion on a bare knife: started it plays its frames, from the first one when
// asked to rewind or when it has stopped; stopped it holds and is disabled.
#include <gtest/gtest.h>

#include "../interaction/kit_scene.h"
#include "platform/render/frame_animation.h"
#include "recipes/kit/kitchen_tools.h"

namespace kk {
namespace {

struct KnifeMotion : ::testing::Test, test::Kit {
    SceneNode& knife = element("knife", {0, 0, 0});
    FrameAnimation& cut = knife.addComponent<FrameAnimation>();

    void SetUp() override {
        cut.frames.resize(8);
        cut.fps = 5;
        cut.loop = false;
        cut.playOnAwake = false;
        cut.setEnabled(false);
        frames(1);
    }
};

TEST_F(KnifeMotion, StartsFromTheFirstFrameWhenRewoundOrIdleAndKeepsGoingOtherwise) {
    knifeAnimation(&knife, true, false);
    EXPECT_TRUE(cut.enabled());
    EXPECT_TRUE(cut.isPlaying()) << "an idle knife starts even without a rewind";
    EXPECT_EQ(cut.frameIndex(), 0);
    frames(30);  // half a second at 5 frames a second
    const int midway = cut.frameIndex();
    ASSERT_GE(midway, 2);

    knifeAnimation(&knife, true, false);
    EXPECT_EQ(cut.frameIndex(), midway) << "already cutting: no restart";
    knifeAnimation(&knife, true, true);
    EXPECT_EQ(cut.frameIndex(), 0) << "rewound";

    knifeAnimation(&knife, false, false);
    EXPECT_FALSE(cut.isPlaying());
    EXPECT_FALSE(cut.enabled());
    frames(30);
    EXPECT_EQ(cut.frameIndex(), 0) << "stopped, it holds its frame";

    knifeAnimation(nullptr, true, true);
    knifeAnimation(&e.createNode("noMotion"), true, true);
}

}  // namespace
}  // namespace kk
