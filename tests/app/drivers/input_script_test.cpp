// The input script: its text, and the pointer events it plays through the engine's input.
#include "app/drivers/input_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/ad_options.h"
#include "platform/core/engine.h"
#include "platform/core/scene_node.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

// Follows an input script from text to effect. The parsing tests compare the resulting actions and
// the exact error messages, and the file test runs the reader on temporary files. The fixture's
// play() then parses a script, steps a player and a headless engine together one frame at a time,
// and records the frame numbers of presses, clicks and backs for the tests to compare. The last
// test is separate: it checks ad options from the command line and their conversion to simulated
// ad settings.
TEST(InputScriptText, ReadsTapsDragsAndBackWithCommentsAndBlankLines) {
    std::vector<InputAction> a;
    std::string error;
    ASSERT_TRUE(
        parseInputScript("# a demo\n"
                         "6.0 tap 0MainScene:uiCanvas/dish1\n"
                         "\n"
                         "6.5 tap -3.2,1.5   # a point\n"
                         "7 drag kitchen/salt kitchen/pot 0.8\n"
                         "7 drag 1,1 2,2\n"
                         "12 back\n"
                         "13 tap kitchen/pot 0\n"
                         "14 tap 1,2 2.5\n",
                         a, error))
        << error;
    // Nine lines of text give seven actions, as the comment line and the blank one add none. The
    // two drags at 7 also show that equal times are accepted. ASSERT stops here, so the indexing
    // below stays in range.
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a[0].kind, InputAction::Tap);
    EXPECT_EQ(a[0].time, 6.0);
    EXPECT_EQ(a[0].from.node, "0MainScene:uiCanvas/dish1");
    EXPECT_EQ(a[0].line, 2);
    // A target written as coordinates leaves the node name empty, which tells a point from a node.
    EXPECT_TRUE(a[1].from.node.empty());
    EXPECT_EQ(a[1].from.point, (Vec2{-3.2f, 1.5f}));
    EXPECT_EQ(a[2].kind, InputAction::Drag);
    EXPECT_EQ(a[2].to.node, "kitchen/pot");
    EXPECT_DOUBLE_EQ(a[2].seconds, 0.8);
    EXPECT_DOUBLE_EQ(a[3].seconds, 0.5);  // the default move time
    EXPECT_EQ(a[4].kind, InputAction::Back);
    EXPECT_DOUBLE_EQ(a[0].holdSeconds, 0.1);  // the default hold
    EXPECT_EQ(a[5].from.node, "kitchen/pot");
    // An explicit 0 must stay 0 and not fall back to the default hold of 0.1.
    EXPECT_DOUBLE_EQ(a[5].holdSeconds, 0);
    EXPECT_EQ(a[6].from.point, (Vec2{1, 2}));
    EXPECT_DOUBLE_EQ(a[6].holdSeconds, 2.5);
}

TEST(InputScriptText, RefusesABadLineNamingIt) {
    struct Bad {
        const char* text;
        const char* error;
    };
    // Each text breaks one rule and the whole message is compared. "1,x" is refused as a malformed
    // point and not taken as a node name. "nan" needs its own case because NaN compares false with
    // everything, so a plain "less than 0" test would let it in.
    for (const Bad& b :
         {Bad{"soon tap x", "line 1: expected a time in seconds, not \"soon\""},
          Bad{"-1 tap x", "line 1: expected a time in seconds, not \"-1\""},
          Bad{"1 tap a\n0.5 tap b", "line 2: times must not go back"},
          Bad{"1", "line 1: expected tap, drag or back after the time"},
          Bad{"1 poke x", "line 1: unknown action \"poke\" (tap, drag or back)"},
          Bad{"1 tap", "line 1: tap takes one node or point and an optional number of seconds"},
          Bad{"1 tap a 1 2",
              "line 1: tap takes one node or point and an optional number of seconds"},
          Bad{"1 tap 1,x", "line 1: tap takes one node or point and an optional number of seconds"},
          Bad{"1 tap a b", "line 1: a tap's seconds must be a number, 0 or more"},
          Bad{"1 tap a -0.1", "line 1: a tap's seconds must be a number, 0 or more"},
          Bad{"1 drag a",
              "line 1: drag takes two nodes or points and an optional number of seconds"},
          Bad{"1 drag a b -2", "line 1: a drag's seconds must be a number, 0 or more"},
          Bad{"1 back now", "line 1: back takes nothing more"},
          Bad{"nan tap x", "line 1: expected a time in seconds, not \"nan\""}}) {
        // Starting with one element exposes a parser that touches the list before failing:
        // clearing gives size 0, appending gives 2. The text "1 tap a" followed by an earlier time
        // matters most, since its first line is good and still must not be added.
        std::vector<InputAction> a{InputAction{}};
        std::string error;
        EXPECT_FALSE(parseInputScript(b.text, a, error)) << b.text;
        EXPECT_EQ(error, b.error) << b.text;
        EXPECT_EQ(a.size(), 1u) << "left as it was";
    }
}

TEST(InputScriptFile, ReadsOnlyARegularFileUpToTheSizeLimit) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kk-input-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before its path is returned.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    };
    const std::string good = write("good.txt", "1 tap ui/go\n2 back\n");
    // One long comment line of 1 + (limit - 20) + 1 bytes, leaving 18 bytes up to the limit. The
    // file below fills them with 11 newlines and the 7 bytes of "3 back\n", so its only action is
    // lost if the last bytes are not read.
    const std::string blank = "#" + std::string(kInputScriptMaxBytes - 20, ' ') + "\n";
    const std::string atLimit =
        write("at_limit.txt",
              blank + std::string(kInputScriptMaxBytes - blank.size() - 7, '\n') + "3 back\n");
    // 19 newlines after the comment line make this file exactly one byte too long.
    const std::string overLimit =
        write("over_limit.txt", blank + std::string(kInputScriptMaxBytes - blank.size() + 1, '\n'));
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir + "/folder");
    struct Case {
        std::string path;
        size_t actions;
        std::string error;
    };
    // /dev/zero never ends, so a reader that only looked for the end of the file would not return.
    for (const Case& c :
         std::vector<Case>{{good, 2, ""},
                           {atLimit, 1, ""},
                           {overLimit, 0, "larger than 1048576 bytes"},
                           {fifo, 0, "not a regular file"},  // would block in open()
                           {"/dev/zero", 0, "not a regular file"},
                           {dir + "/folder", 0, "not a regular file"},
                           {dir + "/missing.txt", 0, "cannot open"}}) {
        std::vector<InputAction> a;
        std::string error;
        EXPECT_EQ(readInputScript(c.path, a, error), c.error.empty()) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_EQ(a.size(), c.actions) << c.path;
    }
    std::filesystem::remove_all(dir);
}

TEST(InputScriptText, QuotesAtMostAShortPrefixOfALongWord) {
    const std::string huge(200000, 'x');
    // The expected quote is the first kInputScriptQuoteChars characters, a closing quotation mark,
    // then three dots outside it.
    const std::string prefix = "\"" + huge.substr(0, kInputScriptQuoteChars) + "\"...";
    // The long word stands once as the time and once as the action, because each has its own
    // message that quotes it.
    for (const std::string& text : {huge + " tap a", "1 " + huge + " a"}) {
        std::vector<InputAction> a;
        std::string error;
        EXPECT_FALSE(parseInputScript(text, a, error));
        EXPECT_NE(error.find(prefix), std::string::npos) << error.substr(0, 200);
        EXPECT_LT(error.size(), 200u);
    }
}

// A button on a canvas and a probe of what reaches the input.
class InputScriptPlay : public ::testing::Test {
  protected:
    // With its pivot at a corner and its position at (3, -1), the 2 x 2 button covers x 3 to 5 and
    // y -1 to 1, so its centre is (4, 0). The listener stores the frame number at the moment of
    // the click.
    void SetUp() override {
        SceneNode& ui = engine.createNode("ui");
        ui.addComponent<Canvas>();
        ui.rect().size = {17.8f, 10};
        SceneNode& b = engine.createNode("go", &ui);
        b.rect().size = {2, 2};
        b.rect().pivot = {0, 0};  // the press must land on the rectangle's centre, not its pivot
        b.setLocalPosition({3, -1, 0});
        b.addComponent<UiImage>();
        b.addComponent<Button>().addListener([this] { clicks.push_back(engine.clock().frame()); });
    }
    // Each call builds a new player on the same engine, and the recorded vectors keep growing from
    // one call to the next.
    void play(const std::string& script, int frames) {
        std::vector<InputAction> a;
        std::string error;
        ASSERT_TRUE(parseInputScript(script, a, error)) << error;
        InputScriptPlayer p(engine, a);
        for (int i = 0; i < frames; ++i) {
            // The player goes first so that the input it feeds is handled by the engine frame that
            // follows. The flags below describe that one frame, so they are read before the next
            // turn of the loop.
            p.beforeFrame(Engine::kHeadlessFrame);
            engine.frame(Engine::kHeadlessFrame);
            if (engine.input().pointerPressedThisFrame()) presses.push_back(engine.clock().frame());
            if (engine.input().pointerPressedThisFrame() &&
                engine.input().pointerReleasedThisFrame())
                releasedWithPress.push_back(engine.clock().frame());
            if (engine.input().backPressedThisFrame()) backs.push_back(engine.clock().frame());
            if (engine.input().pointerHeld()) lastHeld = engine.input().pointerPosition();
        }
        finished = p.finished();
    }
    Engine engine;
    std::vector<uint64_t> clicks, presses, releasedWithPress, backs;
    Vec2 lastHeld;
    bool finished = false;
};

TEST_F(InputScriptPlay, ATapPressesInTheFirstFrameAtItsTimeAndClicksTheButtonUnderIt) {
    play("1.0 tap ui/go\n2 back\n", 150);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], 60u);  // frame 60 ends at 1.0 s
    ASSERT_EQ(clicks.size(), 1u);
    // 0.1 s is 6 frames at 60 a second: 60 + 6 = 66. The click comes with the release, not the
    // press.
    EXPECT_EQ(clicks[0], 66u);  // released 0.1 s later
    EXPECT_EQ(backs, (std::vector<uint64_t>{120}));
    EXPECT_TRUE(finished);
    const Vec2 centre = engine.camera().worldToScreen({4, 0, 0});
    EXPECT_NEAR(lastHeld.x, centre.x, 0.01f);
    EXPECT_NEAR(lastHeld.y, centre.y, 0.01f);
}

TEST_F(InputScriptPlay, ATapHeldZeroSecondsPressesAndReleasesInOneFrame) {
    play("1.0 tap ui/go 0\n1.0 tap ui/go 0.5\n", 120);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0], 60u);
    EXPECT_EQ(releasedWithPress, (std::vector<uint64_t>{60})) << "one frame for the quick tap";
    // Two presses in one frame would show as a single pressed flag, so the second tap starts at
    // 61. Held 0.5 s, or 30 frames, it clicks at 91.
    EXPECT_EQ(presses[1], 61u) << "the next tap waits one frame, never sharing it";
    EXPECT_EQ(clicks, (std::vector<uint64_t>{60, 91}));
    EXPECT_TRUE(finished);
}

TEST_F(InputScriptPlay, ADragMovesFromOneTargetToTheOtherAndGesturesWaitForEachOther) {
    // The tap due at 0.2 s waits for the drag (0.15 + 0.5 + 0.15 s) to end.
    play("0 drag -5,0 ui/go\n0.2 tap ui/go\n", 90);
    ASSERT_EQ(presses.size(), 2u);
    // The drag lasts 0.8 s, which is 48 frames, so the tap's press must come later than that after
    // the drag's.
    EXPECT_GT(presses[1], presses[0] + 48);
    EXPECT_EQ(clicks.size(), 1u);  // a press that began off the button clicks nothing; the tap does
    EXPECT_TRUE(finished);
}

TEST_F(InputScriptPlay, AHugeNodeNameIsLoggedAsAShortPrefix) {
    const std::string huge = "ui/go" + std::string(200000, 'o');
    play("0.1 tap " + huge + "\n0.2 drag ui/go " + huge + "\n", 60);
    // The count in brackets is the full length of the name, 5 + 200000 = 200005 bytes, even though
    // only a prefix is quoted.
    EXPECT_TRUE(engine.log().containsFault("input script: line 1: no active node \"" +
                                           huge.substr(0, kInputScriptQuoteChars) + "\"... (" +
                                           std::to_string(huge.size()) + " bytes); skipped"));
    // Here the start of the drag exists and only its end is missing, yet the whole drag is
    // skipped.
    EXPECT_TRUE(engine.log().containsFault("input script: line 2: no active node \"" +
                                           huge.substr(0, kInputScriptQuoteChars) + "\"... (" +
                                           std::to_string(huge.size()) + " bytes); skipped"));
    for (const auto& l : engine.log().lines())
        EXPECT_LT(l.text.size(), 200u) << l.text.substr(0, 200);
}

TEST_F(InputScriptPlay, AMissingNodeIsLoggedAndSkipped) {
    play("0.5 tap ui/nowhere\n0.6 tap ui/go\n", 60);
    EXPECT_TRUE(
        engine.log().containsError("input script: line 1: no active node \"ui/nowhere\"; skipped"));
    // The tap after the missing node still plays. This is checked before the second play() because
    // clicks accumulate.
    EXPECT_EQ(clicks.size(), 1u);
    // The node still exists but is inactive, and it gets the same message as one that was never
    // created.
    engine.findNode("ui/go")->setActive(false);
    play("0.1 tap ui/go\n", 20);
    EXPECT_TRUE(
        engine.log().containsError("input script: line 1: no active node \"ui/go\"; skipped"));
}

TEST(AdOptionsLine, ReadsEachOptionAndRefusesBadValues) {
    struct Case {
        std::vector<std::string> args;
        int result;
        const char* error;
    };
    // The result is 1 for an ad option that was read, -1 for one with a missing or bad value, and
    // 0 with no error for an option that is not about ads, such as --seconds.
    for (const Case& c : std::vector<Case>{
             {{"--ad-fill", "0.3"}, 1, ""},
             {{"--ad-fill", "2"}, -1, "--ad-fill takes a number from 0 to 1"},
             {{"--ad-fill"}, -1, "--ad-fill needs a value"},
             {{"--ad-delay", "1.5"}, 1, ""},
             {{"--ad-delay", "-1"}, -1, "--ad-delay takes seconds from 0 to 3600"},
             {{"--ad-close", "never"}, 1, ""},
             {{"--ad-close", "later"}, -1, "--ad-close takes seconds from 0 to 3600, or never"},
             {{"--consent", "denied"}, 1, ""},
             {{"--consent", "yes"}, -1, "--consent takes granted, denied or error"},
             {{"--ad-fail-show"}, 1, ""},
             {{"--ads", "f.json"}, 1, ""},
             {{"--seconds", "3"}, 0, ""},
         }) {
        AdOptions o;
        std::string error;
        size_t i = 0;
        EXPECT_EQ(parseAdOption(c.args, i, o, error), c.result) << c.args[0];
        EXPECT_EQ(error, c.error) << c.args[0];
    }
    AdOptions o;
    o.fill = 0.25;
    o.closeAfter = -1;
    o.consent = SimulatedAdSettings::Consent::Error;
    o.failShow = true;
    SimulatedAdSettings s;
    std::string error;
    ASSERT_TRUE(buildAdSettings(o, s, error));
    EXPECT_EQ(s.fill, 0.25);
    // The single fill option sets both rates. 0.25 is exact in binary, so comparing with EXPECT_EQ
    // is sound.
    EXPECT_EQ(s.fallbackFill, 0.25);
    EXPECT_LT(s.closeAfter, 0);
    EXPECT_EQ(s.consent, SimulatedAdSettings::Consent::Error);
    EXPECT_TRUE(s.failShow);
    // The same options now fail only because of the file, and the message begins with its path.
    o.file = "/no/such/ads.json";
    EXPECT_FALSE(buildAdSettings(o, s, error));
    EXPECT_EQ(error, "/no/such/ads.json: cannot open");
}

}  // namespace
}  // namespace kk
