// Waits, routines and timed calls on the virtual clock.
#include <gtest/gtest.h>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/time/step_table.h"
#include "support/probe.h"

namespace kk {
namespace {

using test::Probe;

// Records the frame at which each wait of a routine resumes.
struct Sleeper : Component {
    std::vector<uint64_t> resumedAt;
    int* alive = nullptr;  // counts live routine frames through a guard local
    bool finished = false;

    // Ties the counter to the lifetime of a coroutine frame: as a local of a routine it is
    // destroyed when the body ends or when the suspended frame is destroyed, so the count drops
    // either way. A null pointer turns counting off for tests that don't set one.
    struct Guard {
        int* n;
        explicit Guard(int* c) : n(c) {
            if (n) ++*n;
        }
        ~Guard() {
            if (n) --*n;
        }
    };

    // The body runs up to its first wait inside startRoutine, so the guard has already counted by
    // the time that call returns.
    Routine waitScaled(double s) {
        Guard g(alive);
        co_await waitSeconds(s);
        resumedAt.push_back(engine().clock().frame());
        finished = true;
    }
    Routine waitReal(double s) {
        co_await waitRealSeconds(s);
        resumedAt.push_back(engine().clock().frame());
    }
    // Never returns, so the guard's destructor can run only if someone destroys the suspended
    // frame. That makes it the probe for forced stops.
    Routine forever() {
        Guard g(alive);
        for (;;) {
            co_await waitSeconds(0.25);
            resumedAt.push_back(engine().clock().frame());
        }
    }
};

struct TimeTest : ::testing::Test {
    std::vector<std::string> j;  // outlives the engine
    Engine e;
    // Both references point into the engine, so they must stay declared after it.
    SceneNode& n = e.createNode("n");
    Sleeper& s = n.addComponent<Sleeper>();
    void SetUp() override { e.runFrames(1); }  // started, on frame 1
};

TEST_F(TimeTest, WaitResumesInTheFirstFrameThatReachesItsDueTime) {
    // At 60 frames per second a wait is rounded up to whole frames: 1.01 s is 60.6 frames and
    // resumes on the 61st. A wait of 0 still takes one frame, and 1/60 s must take exactly one,
    // not slip to two through rounding.
    struct Case {
        double wait;
        uint64_t frames;
    } cases[] = {{1.0, 60}, {1.01, 61}, {0.0, 1}, {0.5, 30}, {1.0 / 60.0, 1}};
    for (auto c : cases) {
        s.resumedAt.clear();
        uint64_t from = e.clock().frame();
        s.startRoutine(s.waitScaled(c.wait));
        // Longer than the longest wait of 61 frames, so each routine is over before the next case
        // reuses the same component.
        e.runFrames(70);
        ASSERT_EQ(s.resumedAt.size(), 1u) << c.wait;
        EXPECT_EQ(s.resumedAt[0] - from, c.frames) << "wait of " << c.wait << " s";
    }
}

TEST_F(TimeTest, OneSecondIsSixtyFramesLateInALongRunToo) {
    // 60000 frames are 1000 s of clock time, enough for accumulated rounding error to move a due
    // time by a frame if the clock let it build up.
    e.runFrames(60000);
    uint64_t from = e.clock().frame();
    s.startRoutine(s.waitScaled(1.0));
    e.runFrames(61);
    ASSERT_EQ(s.resumedAt.size(), 1u);
    EXPECT_EQ(s.resumedAt[0] - from, 60u);
}

TEST_F(TimeTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    // A second component keeps the real-time resumes in a list of their own.
    Sleeper& real = n.addComponent<Sleeper>();
    e.runFrames(1);
    uint64_t from = e.clock().frame();
    e.clock().timeScale = 0;
    s.startRoutine(s.waitScaled(0.5));
    real.startRoutine(real.waitReal(0.5));
    e.runFrames(120);
    EXPECT_TRUE(s.resumedAt.empty());
    ASSERT_EQ(real.resumedAt.size(), 1u);
    EXPECT_EQ(real.resumedAt[0] - from, 30u);
    e.clock().timeScale = 1;
    // No scaled time passed while the scale was 0, so the full 0.5 s, 30 frames, is still to be
    // waited.
    e.runFrames(30);
    EXPECT_EQ(s.resumedAt.size(), 1u);
}

TEST_F(TimeTest, RoutineDiesWithItsOwnerDisabledOrDestroyedAndItsLocalsUnwind) {
    int alive = 0;
    s.alive = &alive;
    s.startRoutine(s.forever());
    // The 0.25 s wait is 15 frames, so by frame 20 the routine has resumed once and is suspended
    // in its second wait.
    e.runFrames(20);
    EXPECT_EQ(alive, 1);
    size_t before = s.resumedAt.size();
    s.setEnabled(false);
    EXPECT_EQ(alive, 0) << "disabling destroys the routine's frame at once";
    s.setEnabled(true);
    // Room for four more resumes had the routine survived; enabling the component again does not
    // bring it back.
    e.runFrames(60);
    EXPECT_EQ(s.resumedAt.size(), before) << "a stopped routine never resumes";

    s.startRoutine(s.waitScaled(0.5));
    EXPECT_EQ(alive, 1);
    n.setActive(false);
    EXPECT_EQ(alive, 0);
    n.setActive(true);
    s.startRoutine(s.waitScaled(0.5));
    // From here on s must not be used; the checks read only the local counter and the engine.
    e.destroy(n);
    e.runFrames(60);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(e.routines().count(), 0u);
}

TEST_F(TimeTest, StopFromInsideTheRunningRoutineIsSafe) {
    struct SelfStopper : Component {
        RoutineHandle h;
        int steps = 0;
        Routine run() {
            co_await nextFrame();
            ++steps;
            stopRoutine(h);  // its frame goes once it suspends
            co_await nextFrame();
            ++steps;
        }
    };
    auto& c = n.addComponent<SelfStopper>();
    e.runFrames(1);
    // The handle is stored after startRoutine returns. The first nextFrame in run() guarantees
    // that h is set before stopRoutine reads it.
    c.h = c.startRoutine(c.run());
    e.runFrames(5);
    EXPECT_EQ(c.steps, 1);
    EXPECT_FALSE(e.routines().running(c.h));
}

TEST_F(TimeTest, AsyncRequestResumesTheRoutineWithItsValue) {
    struct Asker : Component {
        std::shared_ptr<AsyncState<std::string>> request =
            std::make_shared<AsyncState<std::string>>();
        std::string got;
        Routine run() { got = co_await awaitResult(request); }
    };
    auto& a = n.addComponent<Asker>();
    e.runFrames(1);
    a.startRoutine(a.run());
    e.runFrames(10);
    EXPECT_EQ(a.got, "");
    // The routine and the test share the request, so finishing it here supplies the value that the
    // suspended co_await returns in the next frame.
    a.request->finish("body");
    e.runFrames(1);
    EXPECT_EQ(a.got, "body");
}

TEST_F(TimeTest, TimedCallFiresOnItsFrameNeverEarlyOrLate) {
    Probe& p = n.addComponent<Probe>();
    e.runFrames(1);
    // 0.1f is slightly more than 0.1, about 6.00000009 frames, yet must fire on frame 6 and not be
    // rounded up to 7.
    struct Case {
        float delay;
        uint64_t frames;
    } cases[] = {{1.0f, 60}, {1.01f, 61}, {0.1f, 6}, {0.0f, 1}, {2.0f, 120}};
    for (auto c : cases) {
        int before = p.stepCalls;
        uint64_t from = e.clock().frame();
        ASSERT_TRUE(p.invoke("Step", c.delay));
        // For a delay of 0 this runs no frames, so the next check proves that invoke does not call
        // the step on the spot.
        e.runFrames(static_cast<int>(c.frames) - 1);
        EXPECT_EQ(p.stepCalls, before) << "early for " << c.delay;
        e.runFrames(1);
        EXPECT_EQ(p.stepCalls, before + 1) << "late for " << c.delay;
        EXPECT_EQ(e.clock().frame() - from, c.frames);
    }
}

TEST_F(TimeTest, TimedCallsRunInOrderOfDueTimeThenOfScheduling) {
    Probe& p = n.addComponent<Probe>(&j);
    e.runFrames(1);
    j.clear();
    // Scheduled first but due after the 0.25 s call; it ties with the last one, so scheduling
    // order must decide between those two.
    p.invoke("Other", 0.5f);
    p.invoke("Step", 0.25f);
    p.invoke("Step", 0.5f);
    e.runFrames(40);
    // The frame at which the calls were scheduled; 0.25 s and 0.5 s then fall on f0 + 15 and f0 +
    // 30.
    uint64_t f0 = e.clock().frame() - 40;
    std::vector<std::string> calls;
    for (auto& x : j)
        if (x.find('@') != std::string::npos) calls.push_back(x);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Step@" + std::to_string(f0 + 15),
                                               "p:Other@" + std::to_string(f0 + 30),
                                               "p:Step@" + std::to_string(f0 + 30)}));
}

// Steps that cancel or schedule others while the frame's due calls are being run.
struct Juggler : Component {
    std::vector<std::string> ran;
    void A() {
        ran.push_back("A");
        cancelInvoke("B");
    }
    void B() { ran.push_back("B"); }
    void C() {
        ran.push_back("C");
        invoke("B", 0);
    }
    static const ComponentType& type() {
        // Static because the component type keeps a pointer to this table.
        static const StepTable<Juggler> steps{
            {"A", &Juggler::A}, {"B", &Juggler::B}, {"C", &Juggler::C}};
        static const ComponentType t = [] {
            ComponentType c;
            c.name = "Juggler";
            c.steps = &steps;
            return c;
        }();
        return t;
    }
};

TEST_F(TimeTest, CallCancelledOrScheduledByAnEarlierCallOfTheFrameWaitsAsAsked) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, float>> calls;  // step, delay; all due in frame 6
        std::vector<std::string> frame6, frame7;
    };
    // 0.09 s is 5.4 frames and rounds up to frame 6 as well, but its earlier due time still puts
    // it ahead of a 0.1 s call. In the second case A therefore runs first and cancels B, although
    // B was scheduled before it. A zero delay asked for by C lands in frame 7, not in the pass
    // already running.
    const Case cases[] = {
        {"same due time, cancelled", {{"A", 0.1f}, {"B", 0.1f}}, {"A"}, {"A"}},
        {"earlier in the frame, cancelled", {{"B", 0.1f}, {"A", 0.09f}}, {"A"}, {"A"}},
        {"ran before the cancel", {{"B", 0.09f}, {"A", 0.1f}}, {"B", "A"}, {"B", "A"}},
        {"scheduled while running", {{"C", 0.1f}}, {"C"}, {"C", "B"}},
    };
    for (const Case& c : cases) {
        SceneNode& holder = e.createNode("holder");
        Juggler& jg = holder.addComponent<Juggler>();
        e.runFrames(1);
        for (auto& [step, delay] : c.calls) ASSERT_TRUE(jg.invoke(step, delay));
        e.runFrames(5);
        EXPECT_TRUE(jg.ran.empty()) << c.name;
        e.runFrames(1);
        EXPECT_EQ(jg.ran, c.frame6) << c.name;
        e.runFrames(1);
        EXPECT_EQ(jg.ran, c.frame7) << c.name;
        EXPECT_FALSE(jg.isInvoking("B")) << c.name;
        e.destroyImmediate(holder);
    }
    EXPECT_EQ(e.timedCalls().count(), 0u);
}

TEST_F(TimeTest, UnknownStepIsAnErrorAndDisabledOwnersDropTheirCalls) {
    Probe& p = n.addComponent<Probe>();
    e.runFrames(1);
    EXPECT_FALSE(p.invoke("NoSuchStep", 0.1f));
    EXPECT_TRUE(e.log().containsError("unknown step \"NoSuchStep\" on n:Probe"));
    p.invoke("Step", 0.1f);
    // Disabling drops the pending call for good: 20 frames go well past its due frame 6 and the
    // step still has not run.
    p.setEnabled(false);
    p.setEnabled(true);
    e.runFrames(20);
    EXPECT_EQ(p.stepCalls, 0);
    p.invoke("Step", 0.1f);
    e.destroy(n);
    e.runFrames(20);
    EXPECT_EQ(e.timedCalls().count(), 0u);
}

}  // namespace
}  // namespace kk
