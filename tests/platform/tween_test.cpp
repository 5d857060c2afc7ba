/*
 * Exercises tweens by stepping an engine a known number of frames and reading back positions,
 * scales, angles and callback counts. A test asks the TweenEngine for a tween, receives a handle,
 * and sets ease, delay, loops or callbacks on the tween behind that handle before any frame runs.
 * Frames then advance the tween, which writes to its node or calls back until it completes, is
 * cancelled, or loses its node or owner. Expected values follow from the frame counts, so changing
 * a duration means recomputing the frames beside it. Later tests cover callbacks that cancel,
 * destroy or start things in the middle of a frame.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_node.h"

namespace kk {
namespace {

// Every frame of Engine::runFrames is 1/60 s, so a 1 s tween ends on frame 60 after creation.
class TweenTest : public ::testing::Test {
  protected:
    // Must stay the first member: the two references below are initialised from it, in declaration
    // order. The fixture is built anew for each test, so no tween carries over from one test to
    // the next.
    Engine engine;
    TweenEngine& tweens = engine.tweens();
    SceneNode& node = engine.createNode("n");

    // Turns a handle into the tween for setting it up. A handle whose tween has ended gives null,
    // and throwing then fails the test with a message instead of dereferencing null.
    Tween& tween(TweenHandle h) {
        Tween* t = tweens.get(h);
        if (!t) throw std::runtime_error("tween is not active");
        return *t;
    }
    float x() const { return node.worldPosition().x; }
};

// Compares each axis within an absolute 1e-4. `what` is printed on failure, so a table-driven test
// can tell which case went wrong.
void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

TEST_F(TweenTest, MoveSamplesFollowTheEase) {
    struct Case {
        Ease ease;
        int frame;
        float fraction;  // of the way from start to end
    };
    // The fractions are the ease curves worked out by hand. OutQuad at frame 15 has t = 0.25 and
    // gives 1 - 0.75 * 0.75 = 0.4375; InCubic at frame 30 gives 0.5 cubed, 0.125.
    const Case cases[] = {
        {Ease::Linear, 1, 1 / 60.0f},   {Ease::Linear, 15, 0.25f},    {Ease::Linear, 45, 0.75f},
        {Ease::Linear, 59, 59 / 60.0f}, {Ease::OutQuad, 15, 0.4375f}, {Ease::OutQuad, 30, 0.75f},
        {Ease::InCubic, 30, 0.125f},
    };
    const Vec3 from{1, 2, 3}, to{7, -1, 4.5f};
    for (const Case& c : cases) {
        // Puts the node back first, since the previous case left it partway and a move starts from
        // wherever the node is.
        node.setWorldPosition(from);
        TweenHandle h = tweens.moveTo(&node, to, 1.0f);
        tween(h).setEase(c.ease);
        engine.runFrames(c.frame);
        expectNear(node.worldPosition(), lerp(from, to, c.fraction), easeName(c.ease).data());
        EXPECT_TRUE(tweens.active(h));
        // The tween still has frames to go here; left running, it would write to the same node
        // during the next case.
        tweens.cancel(h);
    }
}

TEST_F(TweenTest, EndsExactlyOnTargetAndCompletesOnce) {
    int completed = 0;
    const Vec3 to{0.1f, 0.2f, 0.3f};
    node.setWorldPosition({0.7f, -1.3f, 2.9f});  // from + (to - from) would round off `to`
    TweenHandle h = tweens.moveTo(&node, to, 1.0f);
    // OutBack overshoots the target before it settles, so the exact comparison below would catch
    // an end value left to the rounding of the curve.
    tween(h).setEase(Ease::OutBack).onCompleteDo([&] { ++completed; });
    engine.runFrames(59);
    EXPECT_EQ(completed, 0);
    engine.runFrames(1);
    EXPECT_EQ(node.worldPosition(), to);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.active(h));
    // A finished tween's handle resolves to null, the case in which the fixture's tween() throws.
    EXPECT_EQ(tweens.get(h), nullptr);
    engine.runFrames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, DelayStartsFromWhereTheNodeIsWhenItEnds) {
    struct Case {
        float delay;
        int frame;  // on which it ends; the summed frame times land just below some delays
    };
    // Without a delay the start is read at the first advance, the frame after creation.
    for (const Case c : {Case{0.5f, 30}, Case{0.1f, 6}, Case{0.7f, 42}, Case{0.0f, 1}}) {
        node.setWorldPosition({0, 0, 0});
        int updates = 0;
        TweenHandle h = tweens.moveTo(&node, {10, 0, 0}, 1.0f);
        tween(h).setDelay(c.delay).onUpdateDo([&](float) { ++updates; });
        // This is zero frames for the case without a delay, so there the start is read in the
        // single frame run below.
        engine.runFrames(c.frame - 1);
        node.setWorldPosition({4, 0, 0});  // moved by something else while the tween waits
        EXPECT_EQ(updates, 0) << c.delay;
        engine.runFrames(1);                 // the delay ends: the start is read now
        node.setWorldPosition({-50, 0, 0});  // too late to change where the move starts
        engine.runFrames(30);
        // For a delay of 0.5 this is 60 / 60 - 0.5 = 0.5 s, so x is 4 + 6 * 0.5 = 7. Without a
        // delay it is 31 / 60 s and x is 7.1. Neither the 0 set before the tween nor the later -50
        // enters the sum.
        const float moved = (c.frame + 30) / 60.0f - c.delay;  // seconds of the move so far
        EXPECT_NEAR(x(), 4 + 6 * moved, 1e-4) << c.delay;
        // Brings the total to c.frame + 60 frames, which covers the delay and the whole second of
        // movement.
        engine.runFrames(30);
        EXPECT_EQ(x(), 10) << c.delay;
        EXPECT_FALSE(tweens.active(h)) << c.delay;
    }
}

TEST_F(TweenTest, ZeroDurationCompletesAtItsFirstAdvance) {
    int completed = 0;
    TweenHandle h = tweens.scaleTo(&node, {2, 3, 4}, 0.0f);
    // Attaching the callback after scaleTo is still in time, because even a tween of no length
    // waits for the next frame.
    tween(h).onCompleteDo([&] { ++completed; });
    EXPECT_EQ(node.localScale(), Vec3::one());  // nothing happens before the next frame
    engine.runFrames(1);
    EXPECT_EQ(node.localScale(), (Vec3{2, 3, 4}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.active(h));
}

TEST_F(TweenTest, RestartLoopJumpsBackToTheStart) {
    int completed = 0;
    TweenHandle h = tweens.moveTo(&node, {6, 0, 0}, 0.5f);
    tween(h).setLoops(2, LoopMode::Restart).onCompleteDo([&] { ++completed; });
    engine.runFrames(29);
    // 29 of the pass's 30 frames are done: 6 * 29 / 30 = 5.8.
    EXPECT_NEAR(x(), 5.8f, 1e-4);
    engine.runFrames(1);  // frame 30: the second pass begins at the start
    EXPECT_EQ(x(), 0);
    engine.runFrames(15);
    EXPECT_NEAR(x(), 3, 1e-4);
    EXPECT_EQ(completed, 0);
    // Frame 60 ends the last pass. No further pass takes over, so the node stays on the target
    // instead of jumping back, and completion fires once for the whole tween rather than once per
    // pass.
    engine.runFrames(15);
    EXPECT_EQ(x(), 6);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PingPongRunsOddPassesBackwards) {
    struct Case {
        int passes;
        float finalX;
    };
    // An odd number of passes ends on the target, an even number back at the start.
    for (const Case c : {Case{3, 6.0f}, Case{2, 0.0f}, Case{1, 6.0f}}) {
        node.setWorldPosition({0, 0, 0});
        int completed = 0;
        TweenHandle h = tweens.moveTo(&node, {6, 0, 0}, 0.5f);
        tween(h).setLoops(c.passes, LoopMode::PingPong).onCompleteDo([&] { ++completed; });
        // A single pass has no turning point to look at, and the frame count below would be
        // negative for it: 30 * 1 - 41 = -11.
        if (c.passes >= 2) {
            engine.runFrames(30);
            EXPECT_EQ(x(), 6) << c.passes;  // turning point
            engine.runFrames(10);
            EXPECT_NEAR(x(), 4, 1e-4) << c.passes;  // a third of the way back
            // Stops one frame short of the end: 30 + 10 + (30 * passes - 41) is 30 * passes - 1.
            // For three passes that is 49 more frames, up to frame 89 of 90.
            engine.runFrames(30 * c.passes - 41);
            EXPECT_EQ(completed, 0) << c.passes;
            engine.runFrames(1);
        } else {
            engine.runFrames(30);
        }
        EXPECT_EQ(x(), c.finalX) << c.passes;
        EXPECT_EQ(completed, 1) << c.passes;
        EXPECT_FALSE(tweens.active(h));
    }
}

TEST_F(TweenTest, EndlessPingPongStaysOnItsEndpoints) {
    struct Case {
        float seconds;
        int frames;  // a pass; 0.3f and 0.1f are not exact in float, 0.25f is
    };
    for (const Case c : {Case{0.25f, 15}, Case{0.3f, 18}, Case{0.1f, 6}}) {
        node.setWorldPosition({0, 0, 0});
        // OutQuad is steep at the start, so a slipping t shows in the written value at once.
        TweenHandle h = tweens.moveTo(&node, {6, 0, 0}, c.seconds);
        tween(h).setEase(Ease::OutQuad).setLoops(-1, LoopMode::PingPong);
        // Many passes are needed because an error in the pass length adds up: a slip too small to
        // see after one pass would show after hundreds.
        for (int pass = 1; pass <= 1000; ++pass) {
            engine.runFrames(c.frames);
            // The comparison is exact, so every turning point must land on its endpoint. ASSERT
            // leaves the test at the first miss instead of reporting each later pass as well.
            ASSERT_EQ(x(), pass % 2 ? 6.0f : 0.0f) << c.seconds << " s, after pass " << pass;
        }
        // Pass 1001 runs forward because 1000 is even. A third of the way in, OutQuad gives 1 -
        // (2/3) * (2/3) = 5/9, so x should be about 3.333.
        engine.runFrames(c.frames / 3);  // a third into the next pass, a forward one
        EXPECT_NEAR(x(), 6 * ease(Ease::OutQuad, 1 / 3.0f), 1e-4) << c.seconds;
        EXPECT_TRUE(tweens.active(h));
        // With -1 loops the tween does not finish by itself, so it has to be cancelled before the
        // next case reuses the node.
        tweens.cancel(h);
    }
}

TEST_F(TweenTest, JumpArcPeaksHalfwayAboveTheStraightPath) {
    struct Case {
        Ease ease;
        int frame;
        // The heights fit 4 * 3 * t * (1 - t): at frame 15, 12 * 0.25 * 0.75 = 2.25. In the InQuad
        // case the path is only a quarter done at half time, so x is 1 and z is 0.5, while y is
        // already at its peak of 3.
        Vec3 expected;
    };
    // From (0,0,0) to (4,0,2), 3 high, over 1 s. The arc follows linear time even when the
    // straight path is eased.
    const Case cases[] = {
        {Ease::Linear, 30, {2, 3, 1}},
        {Ease::Linear, 15, {1, 2.25f, 0.5f}},
        {Ease::InQuad, 30, {1, 3, 0.5f}},
        {Ease::Linear, 60, {4, 0, 2}},
    };
    for (const Case& c : cases) {
        node.setWorldPosition({0, 0, 0});
        TweenHandle h = tweens.jumpTo(&node, {4, 0, 2}, 3.0f, 1.0f);
        tween(h).setEase(c.ease);
        engine.runFrames(c.frame);
        expectNear(node.worldPosition(), c.expected, easeName(c.ease).data());
        // Does nothing for the case that ran all 60 frames, since that tween has already ended.
        tweens.cancel(h);
    }
}

TEST_F(TweenTest, AnchoredTweenChangesOnlyItsAxis) {
    struct Case {
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        TweenHandle (*start)(TweenEngine&, SceneNode&);
        int axis;
    };
    const Case cases[] = {
        {[](TweenEngine& t, SceneNode& n) { return t.anchoredXTo(&n, 9, 0.5f); }, 0},
        {[](TweenEngine& t, SceneNode& n) { return t.anchoredYTo(&n, 9, 0.5f); }, 1},
        {[](TweenEngine& t, SceneNode& n) { return t.anchoredZTo(&n, 9, 0.5f); }, 2},
    };
    // The anchor sits off the parent's pivot, so anchored and local positions differ.
    node.rect().size = {10, 4};
    SceneNode& child = engine.createNode("child", &node);
    child.rect().anchor = {0, 1};
    // The explicit float& return type is needed: it lets the test assign to the chosen axis, where
    // a deduced type would return a copy.
    auto at = [](Vec3& v, int axis) -> float& { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    for (const Case& c : cases) {
        child.setAnchoredPosition({1, 2, 3});
        // The handle is not kept because the tween finishes by itself: 0.5 s is the 10 + 20 frames
        // run below.
        c.start(tweens, child);
        engine.runFrames(10);
        // Moved meanwhile on every axis: the tween keeps the others as they are at each write.
        child.setAnchoredPosition(child.anchoredPosition() + Vec3{10, 10, 10});
        engine.runFrames(20);
        // The start {1, 2, 3} plus the nudge of 10 on each axis. Only the tweened axis ignores the
        // nudge and ends on 9.
        Vec3 expected{11, 12, 13};
        at(expected, c.axis) = 9;
        EXPECT_EQ(child.anchoredPosition(), expected) << "axis " << c.axis;
    }
}

TEST_F(TweenTest, RotationTakesTheShortWayAndEndsOnTheAngleAsked) {
    struct Case {
        float from, to, halfway;
    };
    // From 350 to 10 the plain difference of -340 becomes +20, so halfway is 360, which reads back
    // without being wrapped to 0. From 0 to 270 the way is -90, so halfway is -45. The tie at 180
    // turns in the positive direction, and 720 is whole turns, so nothing moves.
    const Case cases[] = {
        {350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {0, 180, 90}, {-170, 170, -180}, {0, 720, 0},
    };
    for (const Case& c : cases) {
        node.setLocalEuler({0, 0, c.from});
        TweenHandle h = tweens.rotateLocalTo(&node, {0, 0, c.to}, 1.0f);
        engine.runFrames(30);
        EXPECT_NEAR(node.localEuler().z, c.halfway, 1e-3) << c.from << " -> " << c.to;
        engine.runFrames(30);
        // The end is the angle as given, not the one reached by turning: 0 to 270 travels towards
        // -90 but must read 270 at the end.
        EXPECT_EQ(node.localEuler().z, c.to) << c.from << " -> " << c.to;
        EXPECT_FALSE(tweens.active(h));
    }
}

TEST_F(TweenTest, WorldAndLocalRotationWriteDifferentAngles) {
    node.setLocalEuler({0, 0, 30});
    SceneNode& child = engine.createNode("child", &node);
    tweens.rotateTo(&child, {0, 0, 90}, 0.5f);
    engine.runFrames(30);
    // The parent is turned by 30, so a world angle of 90 leaves 60 for the child's own angle.
    EXPECT_NEAR(child.worldEuler().z, 90, 1e-4);
    EXPECT_NEAR(child.localEuler().z, 60, 1e-4);
    // Here the 10 is relative to the parent, so the value is checked on the local angle.
    tweens.rotateLocalTo(&child, {0, 0, 10}, 0.5f);
    engine.runFrames(30);
    EXPECT_NEAR(child.localEuler().z, 10, 1e-4);
}

TEST_F(TweenTest, ValueTweenReportsValuesAndDiesWithItsOwner) {
    std::vector<float> seen;
    TweenHandle h = tweens.value(nullptr, 10, 20, 0.5f, [&](float v) { seen.push_back(v); });
    engine.runFrames(15);
    ASSERT_EQ(seen.size(), 15u);
    EXPECT_NEAR(seen.back(), 15, 1e-4);
    // 35 frames have run by now but the tween lasts 30, so there must be 30 calls, the last one
    // with exactly the end value.
    engine.runFrames(20);
    EXPECT_EQ(seen.size(), 30u);
    EXPECT_EQ(seen.back(), 20);
    EXPECT_FALSE(tweens.active(h));

    int updates = 0, completed = 0;
    h = tweens.value(&node, 0, 1, 1.0f, [&](float) { ++updates; });
    tween(h).onCompleteDo([&] { ++completed; });
    engine.runFrames(10);
    // The fixture's node is gone from here on, so nothing later in this test may use it. The tween
    // had 50 frames left; its count stays at 10 and it does not complete.
    engine.destroyImmediate(node);
    engine.runFrames(60);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tweens.active(h));
}

TEST_F(TweenTest, DestroyedNodeEndsItsTweensQuietly) {
    struct Case {
        const char* name;
        std::function<void(Engine&, SceneNode&)> destroy;
    };
    const Case cases[] = {
        {"immediate", [](Engine& e, SceneNode& n) { e.destroyImmediate(n); }},
        {"end of frame", [](Engine& e, SceneNode& n) { e.destroy(n); }},
    };
    for (const Case& c : cases) {
        // Each round needs its own node, since the round destroys it.
        SceneNode& n = engine.createNode("doomed");
        int updates = 0, completed = 0;
        TweenHandle h = tweens.moveTo(&n, {5, 0, 0}, 0.5f);
        tween(h).onUpdateDo([&](float) { ++updates; }).onCompleteDo([&] { ++completed; });
        engine.runFrames(10);
        c.destroy(engine, n);
        const int before = updates;
        // Together with the first 10 frames this runs past the tween's 30, so a tween that
        // outlived its node would have completed by now.
        engine.runFrames(40);
        EXPECT_LE(updates, before + 1) << c.name;  // at most the frame it was destroyed in
        EXPECT_EQ(completed, 0) << c.name;
        EXPECT_FALSE(tweens.active(h)) << c.name;
    }
    EXPECT_EQ(tweens.count(), 0u);
    // A null reference starts nothing: the returned handle tests false and the count stays at
    // zero.
    EXPECT_FALSE(tweens.moveTo(Ref<SceneNode>(), {1, 0, 0}, 1.0f));
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, CompletionCallbackMayTearThingsDown) {
    struct Case {
        const char* name;
        std::function<void(Engine&, SceneNode&)> onComplete;
        bool survives;  // the tween on the other node
    };
    const Case cases[] = {
        {"destroy own node", [](Engine& e, SceneNode& n) { e.destroyImmediate(n); }, true},
        {"cancel own node", [](Engine& e, SceneNode& n) { e.tweens().cancelAll(&n); }, true},
        {"clear all", [](Engine& e, SceneNode&) { e.tweens().clear(); }, false},
    };
    for (const Case& c : cases) {
        SceneNode& n = engine.createNode("doomed");
        SceneNode& other = engine.createNode("other");
        int laterCompleted = 0;
        TweenHandle first = tweens.moveTo(&n, {1, 0, 0}, 0.25f);
        // Advanced after `first` in the same frame, on the same node.
        TweenHandle later = tweens.scaleTo(&n, {2, 2, 2}, 1.0f);
        // Started last, so it is advanced after `first`. That is how the test sees whether a
        // callback in frame 15 still lets the rest of that frame's tweens run.
        tweens.moveTo(&other, {1, 0, 0}, 1.0f);
        tween(first).onCompleteDo([&] { c.onComplete(engine, n); });
        tween(later).onCompleteDo([&] { ++laterCompleted; });
        // Longer than the 60 frames the one-second tweens take, so `later` would have completed if
        // the callback had not ended it.
        engine.runFrames(70);
        EXPECT_EQ(laterCompleted, 0) << c.name;
        EXPECT_FALSE(tweens.active(later)) << c.name;
        // Cleared in frame 15 before its own advance, so it stays where frame 14 put it.
        EXPECT_NEAR(other.worldPosition().x, c.survives ? 1.0f : 14 / 60.0f, 1e-5) << c.name;
        tweens.clear();
    }
}

// A component whose tween callbacks reach into its own members, as the game's components' do.
// The counters live outside it, so they can be read after it is gone.
struct Fader : Component {
    // Both counters must be set before the first frame after begin(), because the callbacks
    // dereference them unchecked.
    int* updates = nullptr;
    int* completed = nullptr;
    // Written by the callbacks through `this`, so a callback that ran after the component was
    // destroyed would write to a dead object.
    float level = 0;

    // A value tween on its own node and a move of `other`, both owned by this component.
    std::pair<TweenHandle, TweenHandle> begin(SceneNode& other) {
        TweenEngine& tw = engine().tweens();
        TweenHandle fade = tw.value(*this, 0, 1, 1.0f, [this](float v) {
            level = v;
            ++*updates;
        });
        TweenHandle move = tw.moveTo(&other, {6, 0, 0}, 1.0f);
        // The move writes to another node, whose life says nothing about this component. ownedBy
        // ties it to the component, so that its completion, which captures `this`, cannot run once
        // the component is gone.
        for (TweenHandle h : {fade, move})
            tw.get(h)->ownedBy(*this).onCompleteDo([this] {
                level = -1;
                ++*completed;
            });
        return {fade, move};
    }
};

TEST_F(TweenTest, TweensOwnedByAComponentEndWhenItIsDestroyedOrDisabled) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Fader&)> end;  // none: the owner lives on
    };
    const Case cases[] = {
        {"owner lives", nullptr},
        {"destroyed at once", [](Engine& e, Fader& f) { e.destroyImmediate(f); }},
        {"destroyed at the end of the frame", [](Engine& e, Fader& f) { e.destroy(f); }},
        {"disabled, then enabled again",
         [](Engine&, Fader& f) {
             // Disabling alone ends the tweens. Enabling again before the next frame does not
             // bring them back.
             f.setEnabled(false);
             f.setEnabled(true);
         }},
        {"node deactivated", [](Engine&, Fader& f) { f.node().setActive(false); }},
    };
    for (const Case& c : cases) {
        SceneNode& holder = engine.createNode("holder");
        SceneNode& other = engine.createNode("other");
        int updates = 0, completed = 0;
        Fader& f = holder.addComponent<Fader>();
        f.updates = &updates;
        f.completed = &completed;
        auto [fade, move] = f.begin(other);
        engine.runFrames(10);
        if (c.end) c.end(engine, f);
        // 70 frames in all, past the 60 the tweens need, so any tween that survived would have
        // completed.
        engine.runFrames(60);
        // Also exactly 10 for the deferred destroy: no further update may run in the frame at
        // whose end the component goes.
        EXPECT_EQ(updates, c.end ? 10 : 60) << c.name;
        EXPECT_EQ(completed, c.end ? 0 : 2) << c.name;
        EXPECT_FALSE(tweens.active(fade) || tweens.active(move)) << c.name;
        // After 10 of 60 frames the move stands at 6 * 10 / 60 = 1 and has to stay there.
        EXPECT_NEAR(other.worldPosition().x, c.end ? 1.0f : 6.0f, 1e-4) << c.name;
        // The component's counters point at locals of this round, so it must not live on into the
        // next one.
        engine.destroyImmediate(holder);
        engine.destroyImmediate(other);
    }
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, OwnedTweenSkipsCompletionWhenItsLastUpdateDisablesTheOwner) {
    int updates = 0, completed = 0;
    Fader& f = node.addComponent<Fader>();
    f.updates = &updates;
    f.completed = &completed;
    SceneNode& other = engine.createNode("other");
    TweenHandle fade = f.begin(other).first;
    // The value first equals 1 in the final update, on frame 60, so the owner is disabled between
    // that update and the completion that would follow. The move owned by the same component is
    // due in that frame too and must not complete either.
    tween(fade).onUpdateDo([&](float v) {
        if (v == 1) f.setEnabled(false);
    });
    engine.runFrames(70);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.count(), 0u);
    EXPECT_FALSE(tweens.value(f, 0, 1, 1.0f, [](float) {})) << "an inactive owner starts none";
}

TEST_F(TweenTest, TweenStartedInACallbackBeginsNextFrame) {
    TweenHandle back;
    TweenHandle h = tweens.moveTo(&node, {6, 0, 0}, 0.5f);
    tween(h).onCompleteDo([&] { back = tweens.moveTo(&node, {0, 0, 0}, 0.5f); });
    engine.runFrames(30);
    EXPECT_EQ(x(), 6);
    EXPECT_TRUE(tweens.active(back));
    // One frame back from 6 is 6 - 6 / 30 = 5.8. Had the new tween advanced in the frame that
    // created it, x would have been 5.8 already on frame 30.
    engine.runFrames(1);
    EXPECT_NEAR(x(), 5.8f, 1e-4);  // one frame of the way back
    engine.runFrames(29);
    EXPECT_EQ(x(), 0);
}

TEST_F(TweenTest, TweenStartedInAnUpdateBeginsNextFrame) {
    // Updates run before tweens in a frame; a tween started there still waits a frame.
    struct Starter : Component {
        std::function<void()> once;
        void update() override {
            // Empties `once` before making the call, so later frames do not start a second tween.
            if (once) std::exchange(once, nullptr)();
        }
    };
    std::vector<float> seen;
    node.addComponent<Starter>().once = [&] {
        tweens.value(&node, 0, 60, 1.0f, [&](float v) { seen.push_back(v); });
    };
    engine.runFrames(1);
    EXPECT_TRUE(seen.empty());
    // The value climbs from 0 to 60 in 60 frames, one per frame, so the first value seen is 1.
    engine.runFrames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 1, 1e-4);
}

TEST_F(TweenTest, CancelFromOnUpdateSkipsCompletion) {
    int completed = 0;
    // With no duration the first update is also the last, so the cancel arrives when completion is
    // already due. The target has been written by then, so x is 1.
    TweenHandle h = tweens.moveTo(&node, {1, 0, 0}, 0.0f);
    tween(h).onUpdateDo([&](float) { tweens.cancel(h); }).onCompleteDo([&] { ++completed; });
    engine.runFrames(2);
    EXPECT_EQ(x(), 1);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, CancelStopsInPlaceWithoutCompletion) {
    SceneNode& other = engine.createNode("other");
    int completed = 0;
    TweenHandle a = tweens.moveTo(&node, {6, 0, 0}, 1.0f);
    TweenHandle b = tweens.scaleTo(&node, {3, 3, 3}, 1.0f);
    TweenHandle owned = tweens.value(&node, 0, 1, 1.0f, [](float) {});
    TweenHandle ownerless = tweens.value(nullptr, 0, 1, 1.0f, [](float) {});
    TweenHandle c = tweens.moveTo(&other, {6, 0, 0}, 1.0f);
    for (TweenHandle h : {a, b, owned}) tween(h).onCompleteDo([&] { ++completed; });
    engine.runFrames(30);
    tweens.cancelAll(&node);
    tweens.cancelAll(nullptr);  // names no node: cancels nothing
    // The tween without an owner and the move of `other` remain; the three on `node` are gone,
    // including the value tween that merely names it as owner.
    EXPECT_EQ(tweens.count(), 2u);
    EXPECT_TRUE(tweens.active(ownerless));
    const Vec3 pos = node.worldPosition(), scale = node.localScale();
    // Frame 70 is past the end of the cancelled tweens, so the unchanged position and scale show
    // that they stopped rather than paused.
    engine.runFrames(40);
    EXPECT_EQ(node.worldPosition(), pos);
    EXPECT_EQ(node.localScale(), scale);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(other.worldPosition().x, 6);
    tweens.cancel(c);  // already finished: nothing happens
    tweens.cancel(TweenHandle{});
}

TEST_F(TweenTest, CallbackCancellingALaterTweenStopsItThisFrame) {
    SceneNode& other = engine.createNode("other");
    TweenHandle victim;
    TweenHandle h = tweens.moveTo(&node, {1, 0, 0}, 0.5f);
    victim = tweens.moveTo(&other, {6, 0, 0}, 1.0f);
    tween(h).onCompleteDo([&] { tweens.cancel(victim); });
    engine.runFrames(29);
    // 6 * 29 / 60 = 2.9. `victim` was started after `h`, so in frame 30 it is cancelled before its
    // own turn and must not move again.
    const float before = other.worldPosition().x;
    engine.runFrames(1);
    EXPECT_EQ(other.worldPosition().x, before);
    EXPECT_FALSE(tweens.active(victim));
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweens) {
    TweenHandle move = tweens.moveTo(&node, {6, 0, 0}, 1.0f);
    TweenHandle delayed = tweens.scaleTo(&node, {2, 2, 2}, 1.0f);
    tween(delayed).setDelay(1.0f);
    engine.runFrames(30);
    // Frames keep running but pass no tween time, so both the move and the waiting delay stand
    // still for 120 frames.
    engine.clock().timeScale = 0;
    engine.runFrames(120);
    EXPECT_NEAR(x(), 3, 1e-4);
    EXPECT_EQ(node.localScale(), Vec3::one());
    engine.clock().timeScale = 1;
    // 30 frames before the freeze and 30 after it make up the full second, as if the 120 in
    // between had not happened.
    engine.runFrames(30);
    EXPECT_EQ(x(), 6);
    EXPECT_FALSE(tweens.active(move));
    EXPECT_EQ(node.localScale(), Vec3::one());  // its delay ends just now
    engine.runFrames(60);
    EXPECT_EQ(node.localScale(), (Vec3{2, 2, 2}));
}

}  // namespace
}  // namespace kk
