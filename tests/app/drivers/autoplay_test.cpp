// The follow-the-hints player against the test kitchen, and its pointer gestures.
#include "app/drivers/autoplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "game/registry.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/indicator_manager.h"
#include "interaction/rubbable_tool.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"
#include "testkit/testkit_registry.h"

namespace kk {
namespace {

// Runs the Autoplay player without a window, on fixture scenes or a few nodes made by hand, and
// checks the lines it logs, its exit code and the game time used. In each loop that drives it,
// beforeFrame comes first so that the player's input is there when the engine runs the frame. The
// play helper loads a scene, loops until the player finishes and returns a Played; tests that need
// the engine or the player afterwards write the loop themselves. The last test feeds a
// PointerGesture to a bare Input, with no engine.
struct Played {
    std::vector<std::string> lines;
    int exitCode = -1;
    double gameSeconds = 0;
};

// Plays a fixture scene until the player finishes (or a generous frame limit); `setup` runs once
// the scene is loaded.
Played play(const std::string& fixture, AutoplayOptions opt = {},
            const std::function<void(Engine&)>& setup = {}) {
    Engine e;
    // All three sets of components are registered before any scene is loaded, so the loader can
    // build platform, game and test types alike.
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    registerTestComponents(registry);
    SceneLoader loader(registry, "unused");
    loader.install(e);
    Played r;
    // A refused scene returns with exitCode still -1, so the caller's own check fails too, next to
    // the loader's message.
    if (!e.loadSceneNow(std::string(KK_SOURCE_DIR) + "/tests/fixtures/" + fixture)) {
        ADD_FAILURE() << "fixture refused: " << e.log().lines().back().text;
        return r;
    }
    // Runs before the player exists and before the first frame, so a pause set here holds from
    // time 0.
    if (setup) setup(e);
    Autoplay player(
        e, [&](const std::string& s) { r.lines.push_back(s); }, opt);
    // 36,000 frames, or 600 s at 60 frames a second. Counting frames and not game time ends the
    // loop even when a test has paused the clock.
    for (int i = 0; i < 60 * 600 && !player.finished(); ++i) {
        player.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
    }
    // The player's own codes here are 0 and 1, so -1 tells a run that hit the frame limit from one
    // that gave up.
    r.exitCode = player.finished() ? player.exitCode() : -1;
    r.gameSeconds = e.clock().time();
    return r;
}

bool has(const std::vector<std::string>& lines, const std::string& text) {
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

TEST(Autoplay, FinishesTheTestKitchenTheWayAChildWould) {
    Played r = play("test_kitchen.json");
    ASSERT_EQ(r.exitCode, 0) << joined(r.lines);
    ASSERT_FALSE(r.lines.empty());
    // The first hint comes 2 s after the scene starts.
    EXPECT_EQ(
        r.lines.front(),
        "autoplay: 2.0 s drag kitchen/shelfLeft/TestKitchenDragableIngredient to kitchen/pot");
    const char* steps[] = {"drag kitchen/shelfRight/TestKitchenDragableIngredient to kitchen/bowl",
                           "tap kitchen/stoveKnob", "rub kitchen/spoon", "tap plate/bite1",
                           "tap plate/bite3"};
    // Only the presence of each step is checked, not its order.
    for (const char* s : steps) EXPECT_TRUE(has(r.lines, s)) << s << "\n" << joined(r.lines);
    // rfind with position 0 can match only at the start, which makes this a test for a prefix; the
    // time after it is left open.
    EXPECT_EQ(r.lines.back().rfind("dish complete: test_kitchen in ", 0), 0u) << r.lines.back();
    EXPECT_LT(r.gameSeconds, 30);
}

TEST(Autoplay, PlaysTheScriptFirstThenTakesOverAndStillFinishesTheDish) {
    // The mess: a quick tap on the first ingredient, pressed and released in one frame, and a
    // tap on empty table; the player waits for the script's last line before it looks.
    AutoplayOptions opt;
    std::string error;
    ASSERT_TRUE(
        parseInputScript("0.5 tap kitchen/shelfLeft/TestKitchenDragableIngredient 0\n"
                         "3.0 tap 0,-4.5\n",
                         opt.script, error))
        << error;
    Played r = play("test_kitchen.json", opt);
    ASSERT_EQ(r.exitCode, 0) << joined(r.lines);
    ASSERT_GE(r.lines.size(), 2u);
    // The script's last entry starts at 3.0 s and has played out by 3.1 s. The first drag carries
    // the same time, so the hint was already standing when the player began to look.
    EXPECT_EQ(r.lines[0],
              "autoplay: 3.1 s the input script has run; following the hints from here");
    EXPECT_EQ(r.lines[1],
              "autoplay: 3.1 s drag kitchen/shelfLeft/TestKitchenDragableIngredient to kitchen/pot")
        << "hinted again after the quick tap";
    EXPECT_EQ(r.lines.back().rfind("dish complete: test_kitchen in ", 0), 0u) << r.lines.back();
}

TEST(Autoplay, WithAHintMissingItGivesUpAfterThirtySecondsAndSaysWhatItSaw) {
    // The second ingredient in this fixture has no hint pointer, so after the first drag nothing
    // tells the player where to go. The report has to show the cause: no hand, no timed call still
    // to come, and one hint that cannot appear.
    Played r = play("test_kitchen_missing_hint.json");
    ASSERT_EQ(r.exitCode, 1) << joined(r.lines);
    const std::string out = joined(r.lines);
    EXPECT_TRUE(has(r.lines, "drag kitchen/shelfLeft/TestKitchenDragableIngredient to kitchen/pot"))
        << out;
    EXPECT_TRUE(has(r.lines, "nothing indicated for 30 s")) << out;
    EXPECT_TRUE(has(r.lines, "active hand: none")) << out;
    EXPECT_TRUE(has(r.lines, "hint pointers: none")) << out;
    EXPECT_TRUE(
        has(r.lines, "interactable buttons: kitchen/shelfRight/TestKitchenDragableIngredient"))
        << out;
    EXPECT_TRUE(has(r.lines, "pending timed calls: none")) << out;
    EXPECT_TRUE(has(
        r.lines,
        "pending hint: kitchen/shelfRight/TestKitchenDragableIngredient (it has no hint pointer)"))
        << out;
    EXPECT_FALSE(has(r.lines, "dish complete")) << out;
    // The tomato goes in by about 4 s; the player waits 30 s of game time after that.
    EXPECT_GT(r.gameSeconds, 33);
    // About 4 s of play and 30 s of waiting make 34 s, which the two bounds enclose with a little
    // room.
    EXPECT_LT(r.gameSeconds, 36);
}

TEST(Autoplay, ItsLimitsCountFramesWhileTheGameIsPaused) {
    // A panel or the grown-up gate holds game time at 0: nothing the player waits for comes, and
    // its limits must still run out.
    auto pause = [](Engine& e) { e.clock().timeScale = 0; };
    struct Case {
        const char* what;
        std::optional<double> stopAt;
        int exitCode;
        const char* line;
    } cases[] = {
        {"the idle limit", std::nullopt, 1, "nothing indicated for 30 s"},
        {"--seconds", 12.0, 0, "autoplay: stopped at 0.0 s game time, the dish still going"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoplayOptions opt;
        // With no stopAt the idle limit ends the run as a failure, code 1. A stop that was asked
        // for is no failure, so it gives 0 even with the dish unfinished.
        opt.stopAt = c.stopAt;
        Played r = play("test_kitchen.json", opt, pause);
        EXPECT_EQ(r.exitCode, c.exitCode) << joined(r.lines);
        EXPECT_TRUE(has(r.lines, c.line)) << joined(r.lines);
        EXPECT_EQ(r.gameSeconds, 0);
    }
    AutoplayOptions opt;
    opt.maxSeconds = 20;
    // Set far above maxSeconds, so that the limit on the whole run is the one that ends it.
    opt.idleLimitSeconds = 1000;
    Played r = play("test_kitchen.json", opt, pause);
    EXPECT_EQ(r.exitCode, 1) << joined(r.lines);
    EXPECT_TRUE(has(r.lines, "no dish complete after 20 s")) << joined(r.lines);
}

TEST(Autoplay, AGameQuitBeforeTheDishIsDoneEndsTheRunAsAFailure) {
    Engine e;
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    registerTestComponents(registry);
    SceneLoader loader(registry, "unused");
    loader.install(e);
    ASSERT_TRUE(e.loadSceneNow(std::string(KK_SOURCE_DIR) + "/tests/fixtures/test_kitchen.json"));
    std::vector<std::string> lines;
    Autoplay player(e, [&](const std::string& s) { lines.push_back(s); });
    // 60 frames make the 1.0 s of game time that the quit line must name.
    for (int i = 0; i < 60; ++i) {
        player.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
    }
    e.requestQuit(0);
    // The test passes the news on itself: quitBeforeFinished logs the line, marks the player
    // finished and gives 1, although the quit was requested with code 0. Whoever runs the loop has
    // to make this call.
    EXPECT_EQ(player.quitBeforeFinished(), 1);
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(
        has(lines, "autoplay: the game was quit at 1.0 s game time, before the dish was done"))
        << joined(lines);
    EXPECT_EQ(player.quitBeforeFinished(), 1) << "asked again, the same answer and no new line";
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("quit") != std::string::npos; }),
        1);
}

TEST(Autoplay, AHintThatLeadsNowhereEndsAsNoProgress) {
    // One draggable whose hint points at empty space: every drag puts it back and re-hints it.
    Engine e;
    SceneNode& obj = e.createNode("salt");
    obj.rect().size = {1, 1};
    obj.tag = "SelectAble";
    obj.addComponent<Canvas>();
    obj.addComponent<UiImage>();
    obj.addComponent<Button>();
    obj.setWorldPosition({-4, 0, 0});
    SceneNode& pointer = e.createNode("hint", &obj);
    pointer.addComponent<UiImage>();
    // The pointer starts hidden and the IndicatorManager below starts disabled; nothing in this
    // test turns either on again.
    pointer.setActive(false);
    SceneNode& nowhere = e.createNode("nowhere");
    nowhere.setWorldPosition({4, 0, 0});
    auto& im = obj.addComponent<IndicatorManager>();
    im.setEnabled(false);
    im.finalPos = &nowhere;
    auto& g = e.createNode("manager").addComponent<GernalDragAndDropManager>();
    g.indicatorObject = &obj;
    std::vector<std::string> lines;
    AutoplayOptions opt;
    // The third identical drag is still made and logged, and then the player gives up, so exactly
    // three such lines are expected.
    opt.repeatLimit = 3;
    Autoplay player(
        e, [&](const std::string& s) { lines.push_back(s); }, opt);
    for (int i = 0; i < 60 * 120 && !player.finished(); ++i) {
        player.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
    }
    ASSERT_TRUE(player.finished());
    EXPECT_EQ(player.exitCode(), 1);
    // Matched by ending, since each line begins with its own time.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.ends_with(" s drag salt to nowhere"); }),
        3);
    EXPECT_TRUE(has(lines, "no progress after 3 times \"drag salt to nowhere\"")) << joined(lines);
}

// A tool that slides up and down: it records where the held pointer went.
class VerticalTool : public Component, public RubbableTool {
  public:
    NodeRef hint;
    bool held = false;
    // Starting values beyond any real position, so the first sample replaces both. A tool that was
    // never held keeps them and fails the range checks.
    float lowest = 1e9f, highest = -1e9f;
    SceneNode* rubHandHint() const override { return hint.get(); }
    std::pair<Vec3, Vec3> rubPath() const override { return {{0, -2, 0}, {0, 2, 0}}; }
    void onPointerDown(const PointerEvent&) override { held = true; }
    void update() override {
        // held is not cleared on release, so the second condition is what stops the recording;
        // without it, pointer positions after the rub would count as part of it.
        if (!held || !engine().input().pointerHeld()) return;
        // Turned into world units, the units of rubPath, so the extremes can be compared with -2
        // and 2.
        float y = engine().camera().screenToWorld(engine().input().pointerPosition()).y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
};

TEST(Autoplay, RubsAToolAlongItsOwnAxis) {
    Engine e;
    SceneNode& toolNode = e.createNode("mixer");
    toolNode.addComponent<BoxCollider>();
    auto& tool = toolNode.addComponent<VerticalTool>();
    SceneNode& hint = e.createNode("mixerHand");
    hint.setWorldPosition({1, 0, 0});
    tool.hint = &hint;
    std::vector<std::string> lines;
    Autoplay player(e, [&](const std::string& s) { lines.push_back(s); });
    // There is no dish to complete here, so the loop runs a fixed 5 s and does not wait for the
    // player to finish.
    for (int i = 0; i < 60 * 5; ++i) {
        player.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().ends_with(" s rub mixer")) << lines.front();
    EXPECT_NEAR(tool.lowest, -2, 0.05f);
    EXPECT_NEAR(tool.highest, 2, 0.05f);
}

TEST(PointerGesture, FeedsPressMovesAndReleaseFrameByFrame) {
    Input in;
    PointerGesture g({0, 0});
    g.moveTo({60, 0}, 0.1).hold(0.05);
    std::vector<InputEvent> seen;
    int feeds = 0;
    while (g.feed(in, 1.0 / 60.0)) {
        ++feeds;
        // What feed sends shows up in frameEvents once the frame has begun, so this call has to
        // stand between the two.
        in.beginFrame();
        for (auto& ev : in.frameEvents()) seen.push_back(ev);
    }
    // The press falls at time 0 and the other nine feeds cover 9/60 = 0.15 s, the 0.1 s move and
    // the 0.05 s hold; the release comes with the tenth.
    ASSERT_EQ(feeds, 10);  // the press, then 0.15 s of frames
    EXPECT_EQ(seen.front().kind, InputEvent::PointerDown);
    EXPECT_EQ(seen.back().kind, InputEvent::PointerUp);
    EXPECT_FLOAT_EQ(seen.back().screen.x, 60);
    // The fourth event falls at 3/60 = 0.05 s, half of the 0.1 s move, hence x = 30 of 60.
    EXPECT_EQ(seen[3].kind, InputEvent::PointerMove);
    EXPECT_NEAR(seen[3].screen.x, 30, 1e-3);  // halfway through the move at 0.05 s
    // A finished gesture stays finished; feeding it again does not start it over.
    EXPECT_FALSE(g.feed(in, 1.0 / 60.0));

    PointerGesture tap = PointerGesture::tap({5, 5});
    tap.feed(in, 1.0 / 60.0);
    // Cuts the tap short in the frame of its press. Input has to keep both events, or a press and
    // release within one frame would be lost to the game.
    tap.releaseNow(in);
    in.beginFrame();
    ASSERT_EQ(in.frameEvents().size(), 2u);
    EXPECT_TRUE(in.pointerPressedThisFrame());
    EXPECT_TRUE(in.pointerReleasedThisFrame());
    EXPECT_TRUE(tap.finished());
}

}  // namespace
}  // namespace kk
