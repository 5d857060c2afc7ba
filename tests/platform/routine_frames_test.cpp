// A routine never resumes in the frame in which it suspended, whatever it waits on and from
// whichever phase of the frame it was started or suspended.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/time/step_table.h"

namespace kk {
namespace {

using Request = std::shared_ptr<AsyncState<int>>;

// One wait of each kind the routines of the game use.
enum class Wait { Scaled0, ScaledTiny, Real0, RealTiny, NextFrame, Request };

const char* name(Wait w) {
    switch (w) {
        case Wait::Scaled0:
            return "waitSeconds(0)";
        case Wait::ScaledTiny:
            return "waitSeconds(1e-9)";
        case Wait::Real0:
            return "waitRealSeconds(0)";
        case Wait::RealTiny:
            return "waitRealSeconds(1e-9)";
        case Wait::NextFrame:
            return "nextFrame()";
        case Wait::Request:
            return "a request done in the same frame";
    }
    return "?";
}

// Runs routines whose every wait notes the frame it suspended in and the frame it resumed in.
struct Waiter : Component {
    struct Span {
        uint64_t suspended, resumed;
    };
    std::vector<Span> spans;
    std::function<void()> onUpdate;  // runs in the update phase of every frame
    std::function<void()> onStep;    // runs from a timed call
    Request request;                 // what a Wait::Request waits on

    uint64_t frame() { return engine().clock().frame(); }
    void update() override {
        if (onUpdate) onUpdate();
    }
    void Step() {
        if (onStep) onStep();
    }
    static const StepTable<Waiter>& steps() {
        static const StepTable<Waiter> t{{"Step", &Waiter::Step}};
        return t;
    }
    static const ComponentType& type() {
        static const ComponentType t = [] {
            ComponentType c;
            c.name = "Waiter";
            c.steps = &steps();
            return c;
        }();
        return t;
    }

    // `times` waits of one kind in a row; `then` runs after the last.
    Routine waits(Wait w, int times, std::function<void()> then = {}) {
        for (int i = 0; i < times; ++i) {
            const uint64_t at = frame();
            switch (w) {
                case Wait::Scaled0:
                    co_await waitSeconds(0);
                    break;
                case Wait::ScaledTiny:
                    co_await waitSeconds(1e-9);
                    break;
                case Wait::Real0:
                    co_await waitRealSeconds(0);
                    break;
                case Wait::RealTiny:
                    co_await waitRealSeconds(1e-9);
                    break;
                case Wait::NextFrame:
                    co_await nextFrame();
                    break;
                case Wait::Request: {
                    Request req = request = std::make_shared<AsyncState<int>>();
                    co_await awaitResult(req);
                    break;
                }
            }
            spans.push_back({at, frame()});
        }
        if (then) then();
    }
};

constexpr Wait kAllWaits[] = {Wait::Scaled0,  Wait::ScaledTiny, Wait::Real0,
                              Wait::RealTiny, Wait::NextFrame,  Wait::Request};

struct RoutineFramesTest : ::testing::Test {
    Engine e;
    SceneNode& n = e.createNode("n");
    Waiter& w = n.addComponent<Waiter>();
    void SetUp() override { e.runFrames(1); }

    // Finishes the waiter's request as soon as there is one, in whichever phase runs this.
    void finishRequest(Waiter& who) {
        if (who.request && !who.request->done) who.request->finish(1);
    }
    // Each wait resumed exactly one frame after it suspended.
    static void expectOneFrameEach(const Waiter& who, size_t count, const std::string& what) {
        ASSERT_EQ(who.spans.size(), count) << what;
        for (size_t i = 0; i < who.spans.size(); ++i)
            EXPECT_EQ(who.spans[i].resumed, who.spans[i].suspended + 1) << what << ", wait " << i;
    }
};

TEST_F(RoutineFramesTest, AWaitStartedInTheUpdatePhaseResumesNextFrameAtTheEarliest) {
    for (Wait kind : kAllWaits) {
        Waiter& x = n.addComponent<Waiter>();
        x.onUpdate = [this, &x, kind, started = false]() mutable {
            if (!started) x.startRoutine(x.waits(kind, 3));
            started = true;
            finishRequest(x);  // the producer answers in the very frame the routine asked
        };
        e.runFrames(6);
        expectOneFrameEach(x, 3, name(kind));
    }
}

TEST_F(RoutineFramesTest, AWaitStartedFromATimedCallResumesNextFrame) {
    // Timed calls run in the routine phase just before the routines that are due.
    for (Wait kind : kAllWaits) {
        Waiter& x = n.addComponent<Waiter>();
        x.onStep = [&x, kind] { x.startRoutine(x.waits(kind, 2)); };
        x.onUpdate = [this, &x] { finishRequest(x); };
        e.runFrames(1);
        x.invoke("Step", 0);
        e.runFrames(5);
        expectOneFrameEach(x, 2, name(kind));
    }
}

TEST_F(RoutineFramesTest, ARequestDoneByAnEarlierRoutineOfTheSameFrameWaitsForTheNext) {
    // `first` resumes in the routine phase and answers `second`'s request, which `second` made
    // in the update phase of that frame: `second` is further down the same resume loop.
    Waiter& first = n.addComponent<Waiter>();
    Waiter& second = n.addComponent<Waiter>();
    e.runFrames(1);
    first.startRoutine(first.waits(Wait::NextFrame, 1, [&] { finishRequest(second); }));
    bool asked = false;
    second.onUpdate = [&] {
        if (!asked) second.startRoutine(second.waits(Wait::Request, 1));
        asked = true;
    };
    e.runFrames(4);
    expectOneFrameEach(second, 1, "request answered in the resume loop");
}

TEST_F(RoutineFramesTest, RoutinesStartedOrSuspendedInTheResumeLoopWaitForTheNextFrame) {
    // A routine resumed by the loop starts others (each kind of wait) and suspends itself
    // again; a later routine in the loop does the same. None may run twice in one frame.
    std::vector<Waiter*> children;
    for (size_t i = 0; i < std::size(kAllWaits); ++i) children.push_back(&n.addComponent<Waiter>());
    Waiter& later = n.addComponent<Waiter>();
    e.runFrames(1);
    auto startChildren = [&] {
        for (size_t i = 0; i < children.size(); ++i)
            children[i]->startRoutine(children[i]->waits(kAllWaits[i], 3));
    };
    for (Waiter* c : children) c->onUpdate = [this, c] { finishRequest(*c); };
    w.startRoutine(w.waits(Wait::NextFrame, 1, [&] {
        startChildren();
        w.startRoutine(w.waits(Wait::Scaled0, 4));
    }));
    later.startRoutine(later.waits(Wait::Scaled0, 4));
    e.runFrames(8);
    for (size_t i = 0; i < children.size(); ++i)
        expectOneFrameEach(*children[i], 3, name(kAllWaits[i]));
    expectOneFrameEach(w, 5, "the starter");
    expectOneFrameEach(later, 4, "a later routine of the loop");
}

TEST_F(RoutineFramesTest, AStoppedRoutineFreesItsPlaceWithoutMakingAnotherRunTwice) {
    // A routine resumed by the loop stops the routine after it and starts a new one; the
    // loop's indices shift only after it ends.
    Waiter& a = n.addComponent<Waiter>();
    Waiter& b = n.addComponent<Waiter>();
    Waiter& c = n.addComponent<Waiter>();
    e.runFrames(1);
    RoutineHandle ha;
    b.startRoutine(b.waits(Wait::NextFrame, 1, [&] {
        a.stopRoutine(ha);
        b.startRoutine(b.waits(Wait::Scaled0, 3));
    }));
    ha = a.startRoutine(a.waits(Wait::Scaled0, 100));
    c.startRoutine(c.waits(Wait::Scaled0, 5));
    e.runFrames(7);
    expectOneFrameEach(b, 4, "the stopper");
    expectOneFrameEach(c, 5, "the routine after it");
    EXPECT_EQ(a.spans.size(), 0u) << "stopped in the frame it was first due, before it ran";
}

}  // namespace
}  // namespace kk
