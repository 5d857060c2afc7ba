// The kit's rubbed tool on a small hand-built kitchen, driven by a finger on the headless clock:
// each row's count of steps to completion and the manager's step run exactly once, the path
// followed between the bounds, what a release halfway does (progress, hand, sound, the three
// ways a feedback animation is left), the clip played only while the effect channel is quiet,
// the counter log's two forms, and a tool with no manager in its scene.
#include "recipes/kit/rubbed_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../interaction/kit_scene.h"
#include "platform/audio/recording_audio.h"
#include "platform/physics/physics.h"
#include "platform/render/frame_animation.h"

namespace kk {
namespace {

using test::expectNear;

// The kitchen's manager as a rubbed tool sees it.
class RubKitchen : public Component {
  public:
    NodeRef hand, layer, mixing;
    int done = 0;
    bool handShownAtDone = true;
    void Rubbed() {
        ++done;
        handShownAtDone = hand->activeSelf();
    }
};

// A spreader: horizontal, grows the layer flat, plays one-shots, logs the short counter.
constexpr RubbedToolRow<RubKitchen> kSpreading{
    .type = "TestSpreader",
    .path = {DragPathSpec::X, 0.4f, 0.01f, 1.0f, -1.0f},
    .hand = &RubKitchen::hand,
    .clip = {&SoundManager::souceSpreading, RubSound::OneShot},
    .done = &RubKitchen::Rubbed,
    .grows = {&RubKitchen::layer, 0},
    .log = CounterLog::Short,
};

// A roller: vertical, grows the layer, plays through PlayEffect, logs six decimals.
constexpr RubbedToolRow<RubKitchen> kRolling = [] {
    RubbedToolRow<RubKitchen> r = kSpreading;
    r.path = {DragPathSpec::Y, 0.45f, 0.003f, 0.77f, -1.0f};
    r.clip = {&SoundManager::rollingPan, RubSound::PlayEffect};
    r.grows.z = 1;
    r.log = CounterLog::Fixed;
    return r;
}();

// A stirrer: horizontal, a flag-guarded animation of the manager's node (shown as it starts) and
// of its own second child, left by a release as `release` says; it stays put without a manager.
constexpr ChildSlot kOwnMixing{"ownMixing", 1};
template <ReleaseAnimation release>
constexpr RubbedToolRow<RubKitchen> kStirring = [] {
    RubbedToolRow<RubKitchen> r = kSpreading;
    r.path = {DragPathSpec::X, 0.0f, 0.001f, 0.2f, -1.0f};
    r.clip = {&SoundManager::wiskMixing, RubSound::PlayEffect};
    r.grows = {};
    r.animation = {&RubKitchen::mixing, &kOwnMixing, true, release};
    r.log = CounterLog::None;
    r.movesWithoutManager = false;
    return r;
}();

template <const RubbedToolRow<RubKitchen>& row, class Bounds>
class Tool : public RubbedTool<Tool<row, Bounds>, RubKitchen, Bounds> {
  public:
    static constexpr const RubbedToolRow<RubKitchen>& kRow = row;
};
using Spreader = Tool<kSpreading, MinMaxBounds>;
using Roller = Tool<kRolling, Mini1Max1Bounds>;
template <ReleaseAnimation release>
using Stirrer = Tool<kStirring<release>, MinMaxBounds>;

void setBounds(MinMaxBounds& b, SceneNode* lo, SceneNode* hi) { b.Min = lo, b.Max = hi; }
void setBounds(Mini1Max1Bounds& b, SceneNode* lo, SceneNode* hi) { b.mini1 = lo, b.max1 = hi; }

struct RubbedTools : ::testing::Test, test::Kit {
    RecordingAudio* audio = nullptr;
    SoundManager* sounds = nullptr;
    RubKitchen* m = nullptr;
    SceneNode* tool = nullptr;
    SceneNode* ownMixing = nullptr;
    int rubbed = 0;

    void SetUp() override {
        audio = &recordAudio();
        sounds = &soundManager();
        const auto clip = [](const char* name) {
            return std::make_shared<SoundClip>(SoundClip{name, 0.5});
        };
        sounds->souceSpreading = clip("spread");
        sounds->rollingPan = clip("roll");
        sounds->wiskMixing = clip("whisk");
        frames(1);
        ASSERT_EQ(SoundManager::instance(e), sounds);
    }
    SceneNode& at(const std::string& name, Vec3 p, SceneNode* parent = nullptr) {
        SceneNode& n = e.createNode(name, parent);
        n.setWorldPosition(p);
        return n;
    }
    static void animated(SceneNode& n) { n.addComponent<FrameAnimation>().setEnabled(false); }
    void kitchen() {
        m = &e.createNode("manager").addComponent<RubKitchen>();
        m->hand = &at("hand", {3, 3, 0});
        m->layer = &at("layer", {0, -2, 0});
        m->mixing = &at("mixing", {0, -2, 0});
        animated(*m->mixing);
        m->mixing->setActive(false);
    }
    // The tool at `p` with its bounds 2 either side along `vertical` or not.
    template <class T>
    T& make(Vec3 p, bool vertical) {
        tool = &at("tool", p);
        tool->addComponent<BoxCollider>().size = {1, 1, 1};
        at("spoon", p, tool);
        ownMixing = &at("ownMixing", p, tool);
        animated(*ownMixing);
        auto& t = tool->addComponent<T>();
        const Vec3 d = vertical ? Vec3{0, 2, 0} : Vec3{2, 0, 0};
        setBounds(t, &at("min", p - d), &at("max", p + d));
        frames(1);
        return t;
    }
    void press() {
        test::Kit::press(tool->worldPosition());
        frames(1);
    }
    void letGo() {
        release(tool->worldPosition());
        frames(1);
    }
    // Rubs back and forth (past both bounds) for `n` frames or until the tool is gone.
    void rub(int n, bool vertical) {
        for (int i = 0; i < n && tool->activeSelf(); ++i, ++rubbed) {
            const float v = ((rubbed / 40) % 2 == 0) ? 3.0f : -3.0f;
            Vec3 here = tool->worldPosition();
            move(vertical ? Vec3{here.x, v, 0} : Vec3{v, here.y, 0});
            frames(1);
        }
    }
    // Rubs to completion; the number of counted steps, the first press's step included.
    template <class T>
    int rubToTheEnd(T& t, bool vertical) {
        int steps = t.dragCounter > t.kRow.path.start ? 1 : 0;
        float last = t.dragCounter;
        for (int i = 0; i < 3000 && tool->activeSelf(); ++i) {
            rub(1, vertical);
            if (t.dragCounter > last) ++steps, last = t.dragCounter;
        }
        return steps;
    }
    // The calls of one kind; the effect channel is the only one the tools play on.
    std::vector<RecordingAudio::Call> effectCalls(const std::string& what) const {
        std::vector<RecordingAudio::Call> out;
        for (auto& c : audio->calls())
            if (c.what == what) out.push_back(c);
        return out;
    }
    std::vector<std::string> errorLines() {
        std::vector<std::string> out;
        for (auto& l : e.log().lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    static bool running(const SceneNode* n) { return n->getComponent<FrameAnimation>()->enabled(); }
};

// Presses, rubs to the end and checks the count, the single hand-over and what stays after.
template <class T>
void completesOnce(RubbedTools& t, bool vertical, int expectedSteps) {
    t.kitchen();
    auto& tool = t.make<T>({0, 0, -1}, vertical);
    ASSERT_EQ(tool.Manager.get(), t.m);
    t.press();
    EXPECT_FALSE(t.m->hand->activeSelf()) << "hidden while held";
    EXPECT_EQ(t.rubToTheEnd(tool, vertical), expectedSteps);
    EXPECT_FALSE(t.tool->activeSelf()) << "gone once done";
    EXPECT_EQ(t.m->done, 1);
    EXPECT_FALSE(t.m->handShownAtDone);
    const DragPathSpec& s = T::kRow.path;
    EXPECT_GE(tool.dragCounter, s.threshold);
    EXPECT_LT(tool.dragCounter - s.step, s.threshold) << "done on the step that reaches it";
    ASSERT_FALSE(t.effectCalls("stop").empty()) << "the sound stops on completion";
    // The finger keeps rubbing and lets go: the hidden tool takes none of it.
    const float final = tool.dragCounter;
    const Vec3 restsAt = t.tool->worldPosition();
    for (int i = 0; i < 60; ++i) {
        t.move({i % 2 ? 3.0f : -3.0f, i % 2 ? 3.0f : -3.0f, 0});
        t.frames(1);
    }
    t.release({0, 0, 0});
    t.frames(1);
    EXPECT_EQ(t.m->done, 1) << "the manager's step runs once";
    EXPECT_EQ(tool.dragCounter, final);
    expectNear(t.tool->worldPosition(), restsAt, "does not move once done");
    EXPECT_FALSE(t.m->hand->activeSelf()) << "a release after completion shows no hand";
}

TEST_F(RubbedTools, TheSpreaderIsDoneOnItsSixty_firstStep) {
    completesOnce<Spreader>(*this, false, 61);
}
TEST_F(RubbedTools, TheRollerIsDoneOnItsHundredAndSeventhStep) {
    completesOnce<Roller>(*this, true, 107);
}
TEST_F(RubbedTools, TheStirrerIsDoneOnItsTwoHundredthStep) {
    completesOnce<Stirrer<ReleaseAnimation::StopAndClear>>(*this, false, 200);
}

TEST_F(RubbedTools, TheToolFollowsTheFingerAlongItsPathAtMostFourHundredthsAFrame) {
    kitchen();
    auto& sp = make<Spreader>({0, 0.5f, -1}, false);
    press();
    EXPECT_NEAR(sp.dragCounter, 0.41f, 1e-6f) << "one step on the first drag frame";
    expectNear(m->layer->localScale(), {0.41f, 0.41f, 0}, "the layer grows with the counter");
    move({5, 0.5f, 0});  // far past Max
    float x = tool->worldPosition().x;
    for (int i = 0; i < 80; ++i) {
        frames(1);
        const float nx = tool->worldPosition().x;
        EXPECT_LE(nx - x, 0.04f + 1e-5f) << "frame " << i;
        x = nx;
        EXPECT_NEAR(tool->worldPosition().y, 0.5f, 1e-5f) << "stays on its row";
    }
    EXPECT_NEAR(x, 2, 1e-4f) << "rests on Max";
    const float resting = sp.dragCounter;
    frames(30);
    EXPECT_EQ(sp.dragCounter, resting) << "a tool resting on its bound counts nothing";
    expectNear(m->layer->localScale(), {resting, resting, 0});

    // The roller's path is vertical: the finger's sideways motion moves it not at all.
    letGo();
    auto& ro = make<Roller>({4, 0, -1}, true);
    press();
    move({7, -5, 0});
    frames(100);
    EXPECT_NEAR(tool->worldPosition().x, 4, 1e-5f);
    EXPECT_NEAR(tool->worldPosition().y, -2, 1e-4f) << "rests on mini1";
    expectNear(m->layer->localScale(), {ro.dragCounter, ro.dragCounter, 1});
}

TEST_F(RubbedTools, LettingGoEarlyKeepsTheProgressShowsTheHandAndStopsTheSound) {
    kitchen();
    auto& sp = make<Spreader>({0, 0, -1}, false);
    press();
    rub(50, false);
    ASSERT_FALSE(effectCalls("oneshot").empty());
    const size_t stopsBefore = effectCalls("stop").size();
    const float progress = sp.dragCounter;
    EXPECT_GT(progress, 0.5f);
    letGo();
    EXPECT_TRUE(m->hand->activeSelf()) << "the hand invites the child back";
    EXPECT_GT(effectCalls("stop").size(), stopsBefore) << "the rub sound stops";
    EXPECT_EQ(m->done, 0);
    frames(120);
    EXPECT_EQ(sp.dragCounter, progress) << "nothing counts while nobody holds it";
    press();
    EXPECT_FALSE(m->hand->activeSelf());
    EXPECT_GE(sp.dragCounter, progress);
    // The steps before and after the release add up to the row's 61.
    int steps = static_cast<int>(std::lround((sp.dragCounter - 0.4f) / 0.01f));
    float last = sp.dragCounter;
    while (tool->activeSelf() && rubbed < 3000) {
        rub(1, false);
        if (sp.dragCounter > last) ++steps, last = sp.dragCounter;
    }
    EXPECT_EQ(steps, 61);
    EXPECT_EQ(m->done, 1);
}

TEST_F(RubbedTools, TheRubClipPlaysOnlyWhileTheEffectChannelIsQuiet) {
    kitchen();
    make<Spreader>({0, 0, -1}, false);
    press();
    rub(59, false);  // one second: a counted step every second frame, a 0.5 s clip
    const auto shots = effectCalls("oneshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "spread");
    EXPECT_NEAR(shots[1].realTime - shots[0].realTime, 0.5, 2.0 / 60);
}

TEST_F(RubbedTools, EachCountedStepLogsTheCounterInItsRowsForm) {
    kitchen();
    auto& sp = make<Spreader>({0, 0, -1}, false);
    press();
    rub(3, false);
    ASSERT_GE(errorLines().size(), 2u);
    EXPECT_EQ(errorLines()[0], "0.41");
    EXPECT_EQ(errorLines()[1], "0.42");
    EXPECT_EQ(static_cast<int>(errorLines().size()),
              static_cast<int>(std::lround((sp.dragCounter - 0.4f) / 0.01f)));
    letGo();
    e.log().clear();
    make<Roller>({4, 0, -1}, true);
    press();
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(errorLines()[0], "0.453000");
    letGo();
    e.log().clear();
    make<Stirrer<ReleaseAnimation::Keep>>({-4, 0, -1}, false);
    press();
    rub(10, false);
    EXPECT_TRUE(errorLines().empty()) << "a row without a counter log writes none";
}

// After rubbing: the animations run; a release leaves them as `R` says; rubbing again after
// the release starts them again whatever it left.
template <ReleaseAnimation R>
void releaseLeaves(RubbedTools& t, bool stillRunning, bool flagAfterRelease) {
    t.kitchen();
    auto& st = t.make<Stirrer<R>>({0, 0, -1}, false);
    t.press();
    EXPECT_TRUE(t.m->mixing->activeSelf()) << "the manager's node is shown as it starts";
    t.rub(20, false);
    for (int i = 0; i < 3 && !st.playAnimationNow; ++i) t.rub(1, false);  // to a counted frame
    ASSERT_TRUE(st.playAnimationNow);
    EXPECT_TRUE(RubbedTools::running(t.m->mixing.get()));
    EXPECT_TRUE(RubbedTools::running(t.ownMixing));
    t.letGo();
    EXPECT_EQ(RubbedTools::running(t.m->mixing.get()), stillRunning);
    EXPECT_EQ(RubbedTools::running(t.ownMixing), stillRunning);
    EXPECT_EQ(st.playAnimationNow, flagAfterRelease);
    t.press();
    bool again = false;
    for (int i = 0; i < 4; ++i) {
        t.rub(1, false);
        again |= RubbedTools::running(t.m->mixing.get()) && RubbedTools::running(t.ownMixing);
    }
    EXPECT_TRUE(again) << "rubbing again starts it again";
    EXPECT_EQ(t.m->done, 0);
}

TEST_F(RubbedTools, AReleaseStopsTheAnimationAndClearsItsFlag) {
    releaseLeaves<ReleaseAnimation::StopAndClear>(*this, false, false);
}
TEST_F(RubbedTools, AReleaseStopsTheAnimationAndLeavesItsFlag) {
    releaseLeaves<ReleaseAnimation::StopKeepFlag>(*this, false, true);
}
TEST_F(RubbedTools, AReleaseLeavesTheAnimationRunning) {
    releaseLeaves<ReleaseAnimation::Keep>(*this, true, true);
}

TEST_F(RubbedTools, WithoutItsManagerAToolCountsAndPlaysButNeverCompletes) {
    auto& sp = make<Spreader>({0, 0, -1}, false);
    EXPECT_FALSE(sp.Manager);
    EXPECT_EQ(sp.rubHandHint(), nullptr);
    press();
    rub(400, false);
    EXPECT_TRUE(tool->activeSelf()) << "never completes";
    EXPECT_GT(sp.dragCounter, 1.0f) << "counts on past its threshold";
    EXPECT_FALSE(effectCalls("oneshot").empty()) << "plays its clip";
    EXPECT_NE(tool->worldPosition().x, 0) << "the spreader's row lets it move";
    letGo();

    auto& st = make<Stirrer<ReleaseAnimation::StopAndClear>>({4, 0, -1}, false);
    press();
    rub(100, false);
    EXPECT_GT(st.dragCounter, 0.0f);
    expectNear(tool->worldPosition(), {4, 0, -1}, "the stirrer's row keeps it still");
    EXPECT_TRUE(running(ownMixing)) << "its own animation still plays";
}

}  // namespace
}  // namespace kk
