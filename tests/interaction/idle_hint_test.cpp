// The idle hint on the headless clock: it waits for a stretch without a press, points at the
// targets that take taps one after another, and hides on a press or when nothing is left.
#include "interaction/idle_hint.h"

#include "interaction/kit_scene.h"
#include "platform/physics/physics.h"

namespace kk {
namespace {

using test::expectNear;

// Gives the hint three targets: a button, a button on an inactive node, and a spot that has only a
// collider. The tests let frames pass, change what can be tapped, and check where the hand stands.
// The single frame in SetUp already hides the hand.
struct IdleHintTest : test::KitScene {
    SceneNode& hand = e.createNode("hand");
    SceneNode& button = element("dishButton", {-4, 0, 0});  // a button that takes taps
    SceneNode& spot = e.createNode("biteSpot");             // a collider spot
    SceneNode& hidden = element("hiddenButton", {4, 0, 0});
    IdleHint& hint = e.createNode("hint").addComponent<IdleHint>();

    void SetUp() override {
        button.addComponent<Button>();
        hidden.addComponent<Button>();
        hidden.setActive(false);
        spot.setWorldPosition({0, 2, 0});
        spot.addComponent<BoxCollider>();
        hint.hand = &hand;
        hint.targets = {&button, &hidden, &spot};
        frames(1);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product such as 2.9 * 60 that
    // falls just short of 174 does not lose one.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    bool pointsAt(SceneNode& t) {
        return hand.activeSelf() && hint.pointingAt() == &t &&
               distance(hand.worldPosition(), t.worldPosition() + hint.offset) < 1e-4f;
    }
};

// The checks at 2.9 s and 3.1 s bracket the end of the wait; after that the hand moves on every 2
// s.
TEST_F(IdleHintTest, AfterTheWaitItPointsAtEachTargetThatTakesTapsInTurn) {
    EXPECT_FALSE(hand.activeSelf()) << "hidden from the start";
    seconds(2.9);
    EXPECT_FALSE(hand.activeSelf()) << "still waiting";
    seconds(0.2);
    EXPECT_TRUE(pointsAt(button));
    seconds(2.0);
    EXPECT_TRUE(pointsAt(spot)) << "the hidden button is skipped";
    seconds(2.0);
    EXPECT_TRUE(pointsAt(button)) << "and round again";
}

TEST_F(IdleHintTest, APressHidesItAndTheWaitStartsAgain) {
    seconds(3.1);
    ASSERT_TRUE(pointsAt(button));
    press({8, -4, 0});  // anywhere
    frames(1);
    // Only queued here: the next check still sees the state after the press alone.
    release({8, -4, 0});
    EXPECT_FALSE(hand.activeSelf());
    seconds(2.5);
    EXPECT_FALSE(hand.activeSelf());
    seconds(0.6);
    EXPECT_TRUE(hand.activeSelf());
}

// A target that stops taking taps is dropped in the next frame, without waiting out its 2 s. A
// button counts as taken when it is not interactable, a spot when its collider is disabled.
TEST_F(IdleHintTest, ATakenTargetIsLeftAndWithNoneLeftTheHandHides) {
    seconds(3.1);
    ASSERT_TRUE(pointsAt(button));
    button.getComponent<Button>()->interactable = false;  // taken
    frames(1);
    EXPECT_TRUE(pointsAt(spot)) << "on at once to the next";
    spot.getComponent<BoxCollider>()->setEnabled(false);
    frames(1);
    EXPECT_FALSE(hand.activeSelf()) << "nothing left to tap";
    seconds(10);
    EXPECT_FALSE(hand.activeSelf());
}

// The ten seconds are counted in frames and bring no game time, so the wait cannot run out.
TEST_F(IdleHintTest, APausedGameShowsNoHint) {
    e.clock().timeScale = 0;
    seconds(10);
    EXPECT_FALSE(hand.activeSelf());
    e.clock().timeScale = 1;
    seconds(3.1);
    EXPECT_TRUE(pointsAt(button));
}

}  // namespace
}  // namespace kk
