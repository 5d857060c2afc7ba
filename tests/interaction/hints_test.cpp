// Hint pointers, the bobbing hand and the breathing tap-to-eat label on the headless clock.
#include <algorithm>

#include "interaction/hand_indicator_controller.h"
#include "interaction/indicator_manager.h"
#include "interaction/kit_scene.h"
#include "interaction/tap_to_eat_text_scaling_effect.h"

namespace kk {
namespace {

using test::expectNear;

// Sets up an object with a hidden pointer as its child and a target 3 units right and 3 down, with
// the hint disabled until a test enables it. The pointer's x alone gives the progress of a pass,
// which lasts 1.5 s or 90 frames.
struct IndicatorTest : test::KitScene {
    SceneNode& obj = e.createNode("salt");
    SceneNode& pointer = e.createNode("hint", &obj);
    SceneNode& target = e.createNode("pot");
    IndicatorManager* im = nullptr;

    void SetUp() override {
        obj.setWorldPosition({-1, 2, 0});
        target.setWorldPosition({2, -1, 0});
        pointer.setActive(false);
        im = &obj.addComponent<IndicatorManager>();
        im->setEnabled(false);
        im->finalPos = &target;
        frames(1);
    }
    float progress() {
        return (pointer.worldPosition().x + 1) / 3;
    }  // 0 at the object, 1 at the pot
};

// After 45 of 90 frames the pointer is halfway, at (0.5, 0.5). Frame 90 is back at 0, and 30
// frames more give a third.
TEST_F(IndicatorTest, PointerSlidesToTheTargetAgainAndAgainWhileEnabled) {
    im->setEnabled(true);
    EXPECT_TRUE(pointer.activeSelf());
    frames(45);
    EXPECT_NEAR(progress(), 0.5f, 1e-3f);
    EXPECT_NEAR(pointer.worldPosition().y, 0.5f, 1e-3f);
    frames(45);  // 1.5 s: the pass restarts from the resting place
    EXPECT_NEAR(progress(), 0.0f, 1e-3f);
    frames(30);
    EXPECT_NEAR(progress(), 1 / 3.0f, 1e-3f);
    im->setEnabled(true);  // already enabled: nothing changes
    // These 15 frames bring the second pass to 45 of 90. Had the repeated enable restarted it,
    // progress would be a sixth.
    frames(15);
    EXPECT_NEAR(progress(), 0.5f, 1e-3f);
}

// The checks right after each switch-off run no frame, so hiding and resting must happen within
// the call itself. After re-enabling, 45 frames give exactly half, which shows that the 50 frames
// of the broken-off pass are forgotten.
TEST_F(IndicatorTest, DisablingHidesAndRestsThePointerAndReenablingStartsAfresh) {
    im->setEnabled(true);
    frames(50);
    im->setEnabled(false);
    EXPECT_FALSE(pointer.activeSelf());
    expectNear(pointer.localPosition(), Vec3::zero(), "rest");
    frames(30);
    expectNear(pointer.localPosition(), Vec3::zero(), "no tween runs on");
    im->setEnabled(true);
    frames(45);
    EXPECT_NEAR(progress(), 0.5f, 1e-3f);
    // Hiding the whole object disables the hint the same way.
    obj.setActive(false);
    expectNear(pointer.localPosition(), Vec3::zero(), "rest after the object hid");
}

// The hint shows where the thing goes: a ring breathes at the target, upright and of one size
// however the target is turned or scaled, for as long as the pointer slides there, and goes with
// the hint; a second hint to the same target shares the one ring.
TEST_F(IndicatorTest, ARingBreathesAtTheTargetWhileTheHintShows) {
    target.setLocalEuler({0, 0, -105});
    target.setLocalScale({2, 2, 1});
    EXPECT_EQ(im->glow(), nullptr) << "no ring before any hint";
    im->setEnabled(true);
    SceneNode* ring = im->glow();
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->parent(), &target);
    EXPECT_TRUE(ring->activeInHierarchy());
    expectNear(ring->worldPosition(), target.worldPosition(), "at the target");
    EXPECT_NEAR(ring->worldEuler().z, 0, 1e-4f);
    EXPECT_NEAR(ring->lossyScale().x * ring->rect().size.x, IndicatorManager::kGlowSize, 1e-4f);
    EXPECT_NEAR(ring->lossyScale().y * ring->rect().size.y, IndicatorManager::kGlowSize, 1e-4f);
    auto* img = ring->getComponent<UiImage>();
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->raycastTarget) << "the ring never takes a press";
    auto* cv = ring->getComponent<Canvas>();
    ASSERT_NE(cv, nullptr);
    EXPECT_EQ(cv->sortingOrder, IndicatorManager::kGlowOrder);
    // It breathes between faint and strong.
    float lo = 1, hi = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        lo = std::min(lo, img->color.a);
        hi = std::max(hi, img->color.a);
    }
    EXPECT_NEAR(lo, IndicatorManager::kGlowFaint, 0.03f);
    EXPECT_NEAR(hi, IndicatorManager::kGlowStrong, 0.03f);
    im->setEnabled(false);
    EXPECT_FALSE(ring->activeSelf()) << "the ring goes with the hint";
    const float a = img->color.a;
    frames(30);
    EXPECT_EQ(img->color.a, a) << "no breath runs on under a hidden ring";
    // Another object hinted at the same target shows the same ring again.
    SceneNode& other = e.createNode("sugar");
    e.createNode("hint", &other).setActive(false);
    auto& im2 = other.addComponent<IndicatorManager>();
    im2.setEnabled(false);
    im2.finalPos = &target;
    frames(1);
    im2.setEnabled(true);
    EXPECT_EQ(im2.glow(), ring);
    EXPECT_TRUE(ring->activeInHierarchy());
    int rings = 0;
    for (int i = 0; i < target.childCount(); ++i)
        rings += target.child(i)->name == IndicatorManager::kGlowName;
    EXPECT_EQ(rings, 1);
}

// The hand is inactive before the component is added, so both end points are set by the time a
// test activates it.
struct HandTest : test::KitScene {
    SceneNode& hand = e.createNode("hand");
    SceneNode& mini = e.createNode("mini");
    SceneNode& maxi = e.createNode("max");
    handIndicatorController* h = nullptr;

    void SetUp() override {
        hand.setWorldPosition({0, 1, 0});
        mini.setWorldPosition({-2, 1, 0});
        maxi.setWorldPosition({2, 1, 0});
        hand.setActive(false);
        h = &hand.addComponent<handIndicatorController>();
        h->miniPos = &mini;
        h->maxPos = &maxi;
    }
    float x() { return hand.worldPosition().x; }
};

// The first move starts from the middle and covers 2 units, so frame 15 is at -1. Later moves
// cover 4 units in the same half second: frame 75 is halfway from -2 to 2, at 0. From the first
// rest on, the pattern repeats every 120 frames.
TEST_F(HandTest, BobsBetweenItsEndsWithHalfSecondRests) {
    hand.setActive(true);
    expectNear(h->objIntialPos, {0, 1, 0}, "created here");
    struct Sample {
        int frame;
        float x;
    };
    // 0.5 s to mini, rest to 1 s, 0.5 s to max, rest to 2 s, and again.
    const Sample path[] = {{15, -1}, {30, -2}, {59, -2},  {75, 0}, {90, 2},
                           {119, 2}, {135, 0}, {150, -2}, {195, 0}};
    int at = 0;
    for (const Sample& s : path) {
        frames(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(x(), s.x, 1e-3f) << "frame " << s.frame;
    }
}

TEST_F(HandTest, HiddenMidMoveItReappearsAtItsStartAndBeginsWithTheMoveToMini) {
    hand.setActive(true);
    // The move to max starts at frame 60, so the hand is hidden ten frames into it.
    frames(70);  // on its way to max
    hand.setActive(false);
    expectNear(hand.worldPosition(), {0, 1, 0}, "back where it was created");
    frames(40);
    expectNear(hand.worldPosition(), {0, 1, 0}, "no move runs on while hidden");
    hand.setActive(true);
    frames(15);
    EXPECT_NEAR(x(), -1, 1e-3f);
    frames(45);
    EXPECT_NEAR(x(), -2, 1e-3f);
}

// The low end is a scale of 0.9 on each axis, not nine tenths of the label's own 1.2, which would
// be 1.08. Halfway lies (1.2 + 0.9) / 2 = 1.05. The first frame still shows the label's own scale,
// so the samples sit one frame after each half second.
TEST(TapToEatLabel, BreathesBetweenItsScaleAndNinetyPercent) {
    test::Kit k;
    SceneNode& label = k.e.createNode("label");
    label.setLocalScale({1.2f, 1.2f, 1});
    label.addComponent<TapToEatTextScalingEffect>();
    struct Sample {
        int frame;
        Vec3 scale;
    };
    const Sample samples[] = {{1, {1.2f, 1.2f, 1}},
                              {31, {1.05f, 1.05f, 0.95f}},
                              {61, {0.9f, 0.9f, 0.9f}},
                              {121, {1.2f, 1.2f, 1}},
                              {181, {0.9f, 0.9f, 0.9f}}};
    int at = 0;
    for (const Sample& s : samples) {
        k.frames(s.frame - at);
        at = s.frame;
        expectNear(label.localScale(), s.scale, "", 1e-3f);
    }
}

TEST(TapToEatScaling, BreathesOnlyWhileShownAndRestsAtItsAuthoredSizeWhenHidden) {
    test::Kit k;
    SceneNode& stage = k.e.createNode("stage");
    SceneNode& label = k.e.createNode("label", &stage);
    label.setLocalScale({1.2f, 1.2f, 1});
    label.addComponent<TapToEatTextScalingEffect>();
    k.frames(31);
    ASSERT_EQ(k.e.tweens().count(), 1u);
    stage.setActive(false);  // its stage swapped out half way through a breath
    EXPECT_EQ(k.e.tweens().count(), 0u) << "an endless tween left on a hidden node";
    expectNear(label.localScale(), {1.2f, 1.2f, 1}, "hidden", 1e-4f);
    k.frames(59);
    stage.setActive(true);  // on frame 90
    // The breath goes on where it would be had it never stopped (the frames of the test above).
    k.frames(31);
    expectNear(label.localScale(), {1.2f, 1.2f, 1}, "frame 121", 2e-3f);
    k.frames(30);
    expectNear(label.localScale(), {1.05f, 1.05f, 0.95f}, "frame 151", 2e-3f);
    k.frames(30);
    expectNear(label.localScale(), {0.9f, 0.9f, 0.9f}, "frame 181", 2e-3f);
    EXPECT_EQ(k.e.tweens().count(), 1u);
}

}  // namespace
}  // namespace kk
