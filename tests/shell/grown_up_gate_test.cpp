// The grown-up gate on a bare engine (its words, its pad, the wait after failed tries), and the
// layers below the shell asking it. The OS layer's grant check is tested in tests/platform/.
#include "shell/grown_up_gate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/core/engine.h"
#include "platform/os/os_services.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"
#include "run/grown_up_ask.h"
#include "shell/shell_registry.h"
#include "support/gate_player.h"

namespace kk {
namespace {

// Two addresses, so that a test with two requests can tell which of them a gate or an open belongs
// to.
constexpr const char* kA = "https://maker.example/a";
constexpr const char* kB = "https://maker.example/b";

// The process id keeps test programs running side by side apart, and the counter does so for the
// fixtures within one, as in kk-gate-4711-1 and kk-gate-4711-2. A folder left behind by an earlier
// process with the same id is emptied first.
std::filesystem::path freshPrefs() {
    static int n = 0;
    auto p = std::filesystem::temp_directory_path() /
             ("kk-gate-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

/// A bare engine with a button under where the gate shows, its settings in a fresh folder.
struct Gate : ::testing::Test {
    std::filesystem::path prefs = freshPrefs();
    Engine engine;
    // Presses that got through to the button under the gate; it must not rise while a gate shows.
    int clicksUnder = 0;

    Gate() {
        // Set before the first frame and before anything reads the settings, so that no test sees
        // another's failed tries.
        engine.os().preferencesFolder = prefs.string();
        SceneNode& under = engine.createNode("under");
        // The high sorting order makes the tests stricter: the gate has to take presses ahead of a
        // canvas at 1000.
        under.addComponent<Canvas>().sortingOrder = 1000;
        // Large enough to lie under the keys too, which the test of the press that asks for the
        // gate relies on.
        under.rect().size = {30, 12};
        under.addComponent<UiImage>();
        under.addComponent<Button>().addListener([this] { ++clicksUnder; });
        engine.runFrames(1);
    }
    ~Gate() override { std::filesystem::remove_all(prefs); }

    // Null as soon as a gate has ended, even though its node may stay for a frame or so longer.
    GrownUpGate* gate() { return GrownUpGate::showing(engine); }
    SceneNode* part(const std::string& name) {
        return engine.findNode(std::string(GrownUpGate::kNodeName) + "/panel/" + name);
    }
    Vec2 at(SceneNode* n) { return engine.camera().worldToScreen(n->worldPosition()); }

    // This and release() just queue the event, and it takes effect in the next frame. That lets a
    // test put both in one frame or hold a press for a while.
    void press(Vec2 p) { engine.input().queue({InputEvent::PointerDown, p}); }
    void release(Vec2 p) { engine.input().queue({InputEvent::PointerUp, p}); }
    void tap(Vec2 p) {
        press(p);
        engine.runFrames(1);
        release(p);
        engine.runFrames(1);
    }
    // The halfway point gets a frame of its own, while the last move and the release share one.
    void drag(Vec2 from, Vec2 to) {
        press(from);
        engine.runFrames(1);
        engine.input().queue({InputEvent::PointerMove, {(from.x + to.x) / 2, (from.y + to.y) / 2}});
        engine.runFrames(1);
        engine.input().queue({InputEvent::PointerMove, to});
        release(to);
        engine.runFrames(1);
    }
    void tapKey(int digit) { tap(test::gateKeyOnScreen(engine, digit)); }
    /// Reads the next word and taps its digit.
    void enterNext() {
        ASSERT_NE(gate(), nullptr);
        // A negative digit means there is no word to read, as while the gate waits; the check
        // below stops before a key that does not exist is looked up.
        const int d = test::nextGateDigit(*gate());
        ASSERT_GE(d, 0) << "no word to read";
        tapKey(d);
    }
    void pass() {
        for (int i = 0; i < GrownUpGate::kWords; ++i) enterNext();
        // No frame is run first: the gate has to end with the tap on the last digit.
        ASSERT_EQ(gate(), nullptr);
    }
    void failOnce() {
        ASSERT_NE(gate(), nullptr);
        tapKey(test::wrongGateDigit(*gate()));
        ASSERT_EQ(gate(), nullptr);
    }
    /// Fails `n` tries in a row, asking for the gate before each.
    void fail(int n) {
        // Works only while no wait is due. From a clean start fail(3) goes through, but a fourth
        // try straight after it would meet a waiting gate, which takes no digit, and failOnce()
        // would report that the gate is still there.
        for (int i = 0; i < n; ++i) {
            openThroughGate(engine, kA);
            engine.runFrames(1);
            failOnce();
            engine.runFrames(1);
        }
    }
    // Both keys go together: the count of failed tries and the time until which the gate is
    // locked. Tests that fail once per round call this, or the third round would bring a wait into
    // the fourth.
    void forgetFailures() {
        engine.settings().deleteKey(GrownUpGate::kFailuresKey);
        engine.settings().deleteKey(GrownUpGate::kLockedUntilKey);
    }
    /// Lets `seconds` of real time pass in frames of `step` s, as a phone left alone does.
    void wait(double seconds, double step = 0.5) {
        // The small allowance keeps rounding from adding a frame. With a step of 0.1, ten steps
        // add up to 0.9999999999999999, which is still below 1 and would otherwise cost an
        // eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += step) engine.frame(step);
    }
    // Counts opens of any address since the log was last cleared.
    int opens() { return engine.log().count("open url: "); }
};

TEST_F(Gate, PassingOpensExactlyTheAddressAskedOnceAndLetsTheGameGoOn) {
    ASSERT_NE(openThroughGate(engine, kA), nullptr);
    engine.runFrames(3);
    EXPECT_EQ(opens(), 0) << "nothing opens while the gate shows";
    EXPECT_EQ(engine.clock().timeScale, 0.0f) << "the game stands still under the gate";
    // Each round sees its slot empty before the digit and filled after it. The last digit ends the
    // gate, so the second look is left out there.
    for (int i = 0; i < GrownUpGate::kWords; ++i) {
        EXPECT_EQ(opens(), 0) << "opened with " << i << " digits entered";
        ASSERT_NE(gate(), nullptr);
        EXPECT_EQ(gate()->entered(), i);
        EXPECT_EQ(part("slot" + std::to_string(i))->getComponent<UiImage>()->sprite->name,
                  "art/ui/gate_slot.png");
        enterNext();
        if (i + 1 < GrownUpGate::kWords) {
            EXPECT_EQ(part("slot" + std::to_string(i))->getComponent<UiImage>()->sprite->name,
                      "art/ui/gate_slot_filled.png")
                << "the entered digit shows as a filled dot";
        }
    }
    EXPECT_EQ(gate(), nullptr);
    // The count for this address and the count for all of them must both be 1, so nothing else
    // opened beside it.
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kA), 1);
    EXPECT_EQ(opens(), 1);
    EXPECT_EQ(engine.clock().timeScale, 1.0f);
    // The time scale is back at once, but the node is given two frames to go.
    engine.runFrames(2);
    EXPECT_EQ(engine.findNode(GrownUpGate::kNodeName), nullptr) << "the gate is gone";
    EXPECT_EQ(opens(), 1);
    // This spot lies on the large button, which took no press while the gate covered it.
    tap({640, 360});
    EXPECT_EQ(clicksUnder, 1) << "the game takes presses again";
}

TEST_F(Gate, AWrongDigitFailsTheTryAtOnceAndOpensNothing) {
    // Tries the wrong digit in every position, from the very first to the one after all but the
    // last were right, so the number of right digits before it cannot soften the failure.
    for (int rightFirst = 0; rightFirst < GrownUpGate::kWords; ++rightFirst) {
        SCOPED_TRACE(std::to_string(rightFirst) + " right digits first");
        forgetFailures();
        engine.log().clear();
        ASSERT_NE(openThroughGate(engine, kA), nullptr);
        engine.runFrames(1);
        for (int i = 0; i < rightFirst; ++i) enterNext();
        ASSERT_NE(gate(), nullptr);
        // Makes sure the digits before the wrong one were really taken; otherwise each round would
        // test the same thing.
        ASSERT_EQ(gate()->entered(), rightFirst);
        failOnce();
        EXPECT_TRUE(engine.log().contains(std::string("grown-up gate failed for ") + kA));
        EXPECT_EQ(opens(), 0);
        EXPECT_EQ(engine.clock().timeScale, 1.0f);
        // Exactly 1 because the earlier rounds were forgotten at the top of the loop.
        EXPECT_EQ(engine.settings().getInt(GrownUpGate::kFailuresKey), 1);
        engine.runFrames(1);
    }
}

TEST_F(Gate, PressesOffTheKeysAndSlipsFromKeyToKeyEnterNothing) {
    openThroughGate(engine, kA);
    engine.runFrames(1);
    // Both digits are read before any press, so the slips below can run between a key known to be
    // right and one known to be wrong.
    const int right = test::nextGateDigit(*gate());
    const int other = test::wrongGateDigit(*gate());
    for (const char* p : {"word0", "word3", "slot1"}) tap(at(part(p)));
    tap({5, 5});
    // Pressed on a wrong key and released on the right one. If the press counted, the gate would
    // end; if the release counted, one digit would be entered. Neither may happen.
    drag(test::gateKeyOnScreen(engine, other), test::gateKeyOnScreen(engine, right));
    // The other slip leaves the right key for a place off the pad, and this must not enter the
    // digit either.
    drag(test::gateKeyOnScreen(engine, right), {640, 700});
    ASSERT_NE(gate(), nullptr) << "a press that was no tap on a key ended the try";
    EXPECT_EQ(gate()->entered(), 0);
    // The try is still whole: the full row of words can be entered from the first one.
    pass();
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kA), 1);
}

TEST_F(Gate, EachEndingRestoresTheTimeScaleTheGameHad) {
    enum Ending { Passed, Failed, Closed, TornDown };
    // A scale of 0 stands for a game already paused and 0.5 for a slowed one. A gate that simply
    // set 1 at its end would pass the first value and fail these two.
    for (float before : {1.0f, 0.0f, 0.5f})
        for (Ending how : {Passed, Failed, Closed, TornDown}) {
            SCOPED_TRACE("time scale " + std::to_string(before) + ", ending " +
                         std::to_string(how));
            engine.log().clear();
            forgetFailures();
            // Has to be set before the gate is asked for, as this is the value it must give back.
            engine.clock().timeScale = before;
            openThroughGate(engine, kA);
            engine.runFrames(1);
            ASSERT_NE(gate(), nullptr);
            EXPECT_EQ(engine.clock().timeScale, 0.0f);
            // Game time is compared exactly over ten frames: a scale of 0 adds nothing to it, not
            // even a rounding error.
            const double scaled = engine.clock().time();
            engine.runFrames(10);
            EXPECT_EQ(engine.clock().time(), scaled) << "no game time passes under the gate";
            switch (how) {
                case Passed:
                    pass();
                    break;
                case Failed:
                    failOnce();
                    break;
                case Closed:
                    tap(at(part("close")));
                    break;
                case TornDown:
                    // Here the node is destroyed from outside, without a pass, a failure or the
                    // close control, and the pause must be lifted all the same.
                    engine.destroyImmediate(*engine.findNode(GrownUpGate::kNodeName));
                    break;
            }
            EXPECT_EQ(gate(), nullptr);
            EXPECT_EQ(engine.clock().timeScale, before);
            EXPECT_EQ(opens(), how == Passed ? 1 : 0);
            engine.runFrames(1);
        }
    // Counted over all twelve rounds, including the taps on the keys and on the close control.
    EXPECT_EQ(clicksUnder, 0) << "no press reached the button under the gate";
}

TEST_F(Gate, NothingUnderTheGateTakesAPressNorDoesBack) {
    openThroughGate(engine, kA);
    engine.runFrames(1);
    // Three places around the screen and one card inside the panel: presses beside the gate and on
    // it must both stop there.
    for (Vec2 p : {Vec2{20, 20}, Vec2{640, 30}, Vec2{1260, 700}, at(part("word1"))}) tap(p);
    drag({20, 20}, {1200, 600});
    engine.input().queue({InputEvent::Back, {}});
    engine.runFrames(2);
    ASSERT_NE(gate(), nullptr) << "back ended the gate";
    EXPECT_EQ(clicksUnder, 0);
    // A press can select a button without clicking it, so the selection is checked as well as the
    // clicks.
    EXPECT_EQ(engine.eventSystem().currentSelected(), nullptr);
    tap(at(part("close")));
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(engine.log().contains(std::string("grown-up gate left for ") + kA));
    EXPECT_EQ(opens(), 0);
    // Otherwise a child who closes the gate a few times would bring on the wait.
    EXPECT_EQ(engine.settings().getInt(GrownUpGate::kFailuresKey), 0) << "leaving is no failure";
    engine.runFrames(1);
    tap({640, 360});
    EXPECT_EQ(clicksUnder, 1);
}

TEST_F(Gate, ThePressThatAskedForTheGateEntersNoDigit) {
    // The button under the gate asks for it. Its press and its release, in the same frame, lie
    // on the key of a wrong digit: a failed try, were they the gate's.
    engine.findNode("under")->getComponent<Button>()->addListener(
        [this] { openThroughGate(engine, kA); });
    // A first gate is opened with this seed just to learn where a wrong key lies, then left
    // without a failure. The seed is set again below so that the second gate has the same words
    // and keys.
    engine.random().seed(7);
    openThroughGate(engine, kB);  // the same seed puts the keys where the next gate has them
    const Vec2 onWrongKey = test::gateKeyOnScreen(engine, test::wrongGateDigit(*gate()));
    gate()->abandon();
    engine.runFrames(1);

    // Set after the frame that clears the first gate away and directly before the press, so that
    // nothing draws a random number in between.
    engine.random().seed(7);
    // Both events wait in the queue together and are handled in one frame: the button asks for the
    // gate while this same pointer is over the place where the key appears.
    press(onWrongKey);
    release(onWrongKey);
    engine.runFrames(2);
    ASSERT_NE(gate(), nullptr) << "the press and release that opened it ended it";
    EXPECT_EQ(gate()->url(), kA);
    EXPECT_EQ(gate()->entered(), 0);
    // Confirms the ground the test stands on: the spot pressed really is a wrong key of the gate
    // now showing. With the keys elsewhere the checks above would prove nothing.
    EXPECT_EQ(test::gateKeyOnScreen(engine, test::wrongGateDigit(*gate())), onWrongKey);
}

TEST_F(Gate, TheWordsAndThePadChangeEachTimeAndASeedRepeatsThem) {
    std::set<int> firstDigits, firstKeys;
    std::set<std::vector<int>> tries;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        // What a gate showed, once for each of two openings with the same seed: the digits of its
        // words, then the place of each key.
        std::vector<int> seen[2];
        for (auto& s : seen) {
            engine.random().seed(seed);
            openThroughGate(engine, kA);
            for (int i = 0; i < GrownUpGate::kWords; ++i) {
                const int d = gate()->language().digitOf(gate()->word(i));
                ASSERT_GE(d, 0) << "word " << i << " is no number word: " << gate()->word(i);
                s.push_back(d);
            }
            // Two keys in one place would leave fewer than ten entries in the set.
            std::set<std::pair<float, float>> places;
            for (int d = 0; d < 10; ++d) {
                SceneNode* k = test::gateKey(engine, d);
                ASSERT_NE(k, nullptr);
                places.insert({k->localPosition().x, k->localPosition().y});
                // Places are kept as whole tenths, so 2.34 becomes 23, which lets them be compared
                // as integers alongside the digits.
                s.push_back(static_cast<int>(std::lround(k->localPosition().x * 10)));
                s.push_back(static_cast<int>(std::lround(k->localPosition().y * 10)));
                // These bounds pick out the top left place of the pad, so the set gathers the
                // digits that have come first there.
                if (k->localPosition().x < -3 && k->localPosition().y > -1) firstKeys.insert(d);
            }
            EXPECT_EQ(places.size(), 10u) << "each key has a place of its own";
            gate()->abandon();
            engine.runFrames(1);
        }
        EXPECT_EQ(seen[0], seen[1]) << "seed " << seed;
        firstDigits.insert(seen[0][0]);
        tries.insert(seen[0]);
    }
    // With even draws a given digit is missing from 60 seeds with a chance of 0.9 to the 60th,
    // about 0.2 percent. The seeds are fixed, so the outcome is the same on every run.
    EXPECT_EQ(firstDigits.size(), 10u) << "every digit is the first word for some seed";
    EXPECT_EQ(firstKeys.size(), 10u) << "every digit comes first on the pad for some seed";
    // No two of the seeds gave the same words together with the same pad.
    EXPECT_EQ(tries.size(), 60u);
}

TEST_F(Gate, TheWordsAreTheTablesInTheDevicesLanguageEnglishFirst) {
    ASSERT_FALSE(gateLanguages().empty());
    EXPECT_STREQ(gateLanguages()[0].code, "en");
    const char* english[] = {"zero", "one", "two",   "three", "four",
                             "five", "six", "seven", "eight", "nine"};
    for (int d = 0; d < 10; ++d) {
        EXPECT_STREQ(gateLanguage("en").words[d], english[d]);
        EXPECT_EQ(gateLanguage("en").digitOf(english[d]), d);
        EXPECT_EQ(gateLanguage("en").picture(d),
                  "art/ui/gate_words/en/" + std::to_string(d) + ".png");
    }
    // Begins with "seven", so a match on the start of a word would wrongly give 7.
    EXPECT_EQ(gateLanguage("en").digitOf("seventy"), -1);
    // The first two carry a region or an encoding after the language, and the other two name no
    // language in the table; all four have to end at English.
    for (const char* code : {"en_US.UTF-8", "en-GB", "xx", ""})
        EXPECT_STREQ(gateLanguage(code).code, "en") << code;
    // Each language has to be found by its own code, so a duplicate code in the table would show
    // here unless both entries carried the same text.
    for (const GateLanguage& l : gateLanguages()) EXPECT_STREQ(gateLanguage(l.code).code, l.code);

    // Set before the gate is opened, which is when it needs its words.
    engine.os().language = "xx-YY";  // a language the table does not have
    openThroughGate(engine, kA);
    EXPECT_STREQ(gate()->language().code, "en");
    // Follows the card from its word to the digit and on to the picture: for "seven" that is 7 and
    // art/ui/gate_words/en/7.png. A card showing one number while the gate expects another would
    // fail here.
    EXPECT_EQ(part("word0")->getComponent<UiImage>()->sprite->name,
              gateLanguage("en").picture(gateLanguage("en").digitOf(gate()->word(0))));
}

TEST_F(Gate, TheWaitAfterFailedTriesInARowGrowsToFifteenMinutes) {
    // The first two failures are free. From the third on the wait doubles, 60, 120, 240, 480, and
    // then stops at 900 where doubling would give 960. The negative and the largest count make
    // sure that a damaged value or an overflow gives no odd wait.
    const struct {
        int failures;
        int64_t wait;
    } schedule[] = {{-1, 0},  {0, 0},   {1, 0},   {2, 0},   {3, 60},     {4, 120},
                    {5, 240}, {6, 480}, {7, 900}, {8, 900}, {1000, 900}, {INT32_MAX, 900}};
    for (auto c : schedule) EXPECT_EQ(GrownUpGate::waitAfter(c.failures), c.wait) << c.failures;

    // Each failure's wait, as the gate keeps it: it takes a try again only once it has run.
    for (int failures = 1; failures <= 8; ++failures) {
        SCOPED_TRACE(std::to_string(failures) + " failed tries");
        // One failure per round is possible because the round before has sat out its wait. The
        // count goes on rising from round to round, as leaving the gate does not clear it.
        fail(1);
        const int64_t expected = GrownUpGate::waitAfter(failures);
        EXPECT_EQ(GrownUpGate::waitLeft(engine), expected);
        if (expected > 0) {
            openThroughGate(engine, kA);
            engine.runFrames(1);
            ASSERT_TRUE(gate()->waiting());
            // For three failures this is 59 s in steps of one second, so the gate still waits; the
            // 1.5 s after it carry the time past 60 and the words must come.
            wait(double(expected) - 1, 1.0);
            EXPECT_TRUE(gate()->waiting()) << "a second early";
            wait(1.5);
            ASSERT_FALSE(gate()->waiting()) << "the words come once the wait has run";
            // Leaves without a pass, which would set the count back, and without a failure, which
            // would raise it twice in a round.
            gate()->abandon();
            engine.runFrames(1);
        }
    }
    openThroughGate(engine, kA);
    engine.runFrames(1);
    pass();
    EXPECT_FALSE(engine.settings().hasKey(GrownUpGate::kFailuresKey)) << "a pass starts afresh";
    EXPECT_FALSE(engine.settings().hasKey(GrownUpGate::kLockedUntilKey));
    // If the eight failures from before the pass still counted, these two would make ten and the
    // wait would be 900 s, not 0.
    fail(2);
    EXPECT_EQ(GrownUpGate::waitLeft(engine), 0);
}

TEST_F(Gate, WhileItWaitsTheGateShowsADrainingHourglassAndTakesNoDigit) {
    // The third failure in a row is the first that brings a wait, here 60 s.
    fail(3);
    EXPECT_TRUE(engine.log().contains("grown-up gate waits 60 s after 3 failed tries"));
    ASSERT_NE(openThroughGate(engine, kA), nullptr);
    engine.runFrames(1);
    ASSERT_TRUE(gate()->waiting());
    EXPECT_EQ(engine.clock().timeScale, 0.0f);
    EXPECT_TRUE(gate()->word(0).empty()) << "no words while it waits";
    for (int i = 0; i < GrownUpGate::kWords; ++i)
        EXPECT_FALSE(part("word" + std::to_string(i))->activeInHierarchy());
    for (int d = 0; d < 10; ++d) EXPECT_FALSE(test::gateKey(engine, d)->activeInHierarchy());
    for (const char* p : {"hourglass", "hourglassFrame", "sandTop", "stream"})
        EXPECT_TRUE(part(p)->activeInHierarchy()) << p;
    // A hidden part counts as height 0, so the heap can be compared even if it does not show yet
    // at the start.
    auto height = [&](const char* p) {
        SceneNode* n = part(p);
        return n->activeInHierarchy() ? n->rect().size.y : 0.0f;
    };
    // The heights at the start of the wait, against which those half way through are measured.
    const float top0 = height("sandTop"), heap0 = height("sandBottom");
    // Taps all over the panel, where the keys were, do nothing.
    for (float x = 200; x <= 1080; x += 110)
        for (float y = 330; y <= 600; y += 90) tap({x, y});
    EXPECT_TRUE(gate()->waiting());
    // With the frames the taps took, a little over 30 of the 60 s have now gone, so the sand above
    // should stand near half its height. The bounds of 0.4 and 0.6 leave room for those frames.
    wait(30);
    const float top1 = height("sandTop"), heap1 = height("sandBottom");
    EXPECT_LT(top1, top0 * 0.6f) << "the sand above runs down";
    EXPECT_GT(top1, top0 * 0.4f);
    EXPECT_GT(heap1, heap0) << "the heap below grows";
    EXPECT_EQ(engine.settings().getInt(GrownUpGate::kFailuresKey), 3)
        << "taps during the wait are no tries";
    // More than 61 s have passed in all, just beyond the end of the wait.
    wait(31);
    ASSERT_FALSE(gate()->waiting());
    EXPECT_FALSE(part("sandTop")->activeInHierarchy());
    EXPECT_TRUE(test::gateKey(engine, 0)->activeInHierarchy());
    // The same gate goes from waiting to asking: it need not be closed and opened again.
    pass();
    EXPECT_EQ(opens(), 1);
}

TEST_F(Gate, TheWaitSurvivesARestartAndAClockSetBackWaitsNoLongerThanTheLongest) {
    fail(3);
    // The wall clock at which this run began. The failures take just a few frames, so the stored
    // end of the wait lies 60 s after it.
    const int64_t start = engine.os().headlessWallStart;
    // After 20 s, 40 of the 60 remain; after 120 s none do. With the clock a day back the stored
    // end lies 86,460 s ahead, and the wait left is held to the longest one instead.
    struct Case {
        const char* what;
        int64_t wallAtStart;  // the next run's wall clock when it starts
        int64_t left;
    } cases[] = {
        {"started again 20 s later", start + 20, 40},
        {"started again 2 minutes later", start + 120, 0},
        {"the clock set back a day", start - 86400, GrownUpGate::kLongestWaitSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the failed runs left in the settings file: a fresh engine reads it.
        std::filesystem::copy_file(prefs / "settings.txt", prefs / "kept.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        {
            // Lives in a block of its own, so this engine is gone before the settings file is put
            // back below.
            Engine next;
            // The folder and the clock are both set before the first question about the wait,
            // which needs the stored end and the present time.
            next.os().preferencesFolder = prefs.string();
            next.os().headlessWallStart = c.wallAtStart;
            EXPECT_EQ(GrownUpGate::waitLeft(next), c.left);
            openThroughGate(next, kA);
            next.runFrames(1);
            ASSERT_NE(GrownUpGate::showing(next), nullptr);
            EXPECT_EQ(GrownUpGate::showing(next)->waiting(), c.left > 0);
            if (c.left > 0) {
                // One second more than the wait left, so for the first case 41 frames of a second
                // each.
                for (int64_t t = 0; t < c.left + 1; ++t) next.frame(1.0);
                EXPECT_FALSE(GrownUpGate::showing(next)->waiting()) << "it ends on time";
            }
        }
        // Puts back the file as the failures left it, so every case starts from the same stored
        // wait whatever the engine before it wrote.
        std::filesystem::copy_file(prefs / "kept.txt", prefs / "settings.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(Gate, ABrokenStoredWaitNeverLocksTheGateForLong) {
    // The same bad number goes into both keys: a negative one, zero and the two ends of the range
    // of a 32-bit integer.
    for (int stored : {-5, 0, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(stored);
        engine.settings().setInt(GrownUpGate::kLockedUntilKey, stored);
        engine.settings().setInt(GrownUpGate::kFailuresKey, stored);
        EXPECT_LE(GrownUpGate::waitLeft(engine), GrownUpGate::kLongestWaitSeconds);
        openThroughGate(engine, kA);
        engine.runFrames(1);
        ASSERT_NE(gate(), nullptr);
        // Steps of 5 s cover the 901 s in 181 frames, which makes 905 s. Whatever was stored, the
        // gate must be asking by then.
        wait(double(GrownUpGate::kLongestWaitSeconds) + 1, 5.0);
        EXPECT_FALSE(gate()->waiting());
        gate()->abandon();
        engine.runFrames(1);
    }
}

TEST_F(Gate, AReadingAdultPassesOnTheFirstTryInUnderTenSecondsOnEveryScreenShape) {
    // 16:9, 4:3 and 19.5:9, and a phone held the other way round's worth of pixels at 4:3.
    const int screens[][2] = {{1280, 720}, {1024, 768}, {1560, 720}, {2340, 1080}};
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        forgetFailures();
        engine.log().clear();
        // The screen is changed before the gate is asked for, so the gate is laid out on the shape
        // under test.
        engine.camera().screenWidth = w;
        engine.camera().screenHeight = h;
        ASSERT_NE(openThroughGate(engine, kA), nullptr);
        const double start = engine.clock().realTime();
        engine.runFrames(1);
        // Everything to read or tap lies on the play area, each key at least 90 px a side on a
        // 720-pixel-tall screen (and as much larger on a larger one).
        const Camera& cam = engine.camera();
        // A viewport 1080 pixels tall gives 1.5, and a key must then be at least 135 pixels a
        // side.
        const float scale = cam.viewport().height / 720.0f;
        for (SceneNode* n : {engine.findNode(std::string(GrownUpGate::kNodeName) + "/panel"),
                             part("close"), part("word0"), part("word4")}) {
            ASSERT_NE(n, nullptr);
            // The node's place is its middle, so half its size each way gives the four corners.
            // The first and last word stand for the whole row of cards.
            for (float sx : {-0.5f, 0.5f})
                for (float sy : {-0.5f, 0.5f}) {
                    const Vec3 corner =
                        n->worldPosition() + Vec3{sx * n->rect().size.x, sy * n->rect().size.y, 0};
                    EXPECT_TRUE(cam.onPlayArea(cam.worldToScreen(corner))) << n->name;
                }
        }
        for (int d = 0; d < 10; ++d)
            EXPECT_GE(test::gateKey(engine, d)->rect().size.x * cam.pixelsPerUnit(), 90 * scale);
        // The adult: a second to read each word, a tap of a tenth of a second on its digit.
        for (int i = 0; i < GrownUpGate::kWords; ++i) {
            // Five words at 1.1 s and a frame each come to less than 6 s, well inside the limit of
            // 10.
            engine.runSeconds(1.0);
            ASSERT_NE(gate(), nullptr) << "the gate ended before word " << i;
            const Vec2 key = test::gateKeyOnScreen(engine, test::nextGateDigit(*gate()));
            press(key);
            engine.runSeconds(0.1);
            release(key);
            engine.runFrames(1);
        }
        EXPECT_EQ(gate(), nullptr);
        EXPECT_EQ(engine.log().count(std::string("open url: ") + kA), 1) << "not passed";
        // Measured in real time, since game time stands still under the gate.
        EXPECT_LT(engine.clock().realTime() - start, 10.0);
        EXPECT_FALSE(engine.log().contains("grown-up gate failed"));
        engine.runFrames(1);
    }
}

TEST_F(Gate, SwitchedOffOrRefusedAddressesShowNoGate) {
    engine.os().gateRequired = false;
    EXPECT_EQ(openThroughGate(engine, kA), nullptr);
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kA), 1) << "opened at once";
    EXPECT_EQ(engine.clock().timeScale, 1.0f);

    engine.os().gateRequired = true;
    // An address that is not acceptable is turned down before any gate is built, so nobody is
    // asked for nothing and the game is not paused.
    EXPECT_EQ(openThroughGate(engine, "javascript:alert(1)"), nullptr);
    EXPECT_TRUE(engine.log().containsFault("refused to open address: \"javascript:alert(1)\""));
    EXPECT_EQ(engine.findNode(GrownUpGate::kNodeName), nullptr);
    EXPECT_EQ(engine.clock().timeScale, 1.0f);
}

TEST_F(Gate, ASecondRequestWhileAGateShowsIsDropped) {
    GrownUpGate* first = openThroughGate(engine, kA);
    engine.runFrames(1);
    // Returns null and leaves the first gate as it is, with its own address.
    EXPECT_EQ(openThroughGate(engine, kB), nullptr);
    EXPECT_EQ(gate(), first);
    pass();
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kA), 1);
    // The second address was dropped and not kept for later: passing the first gate opens one
    // address in all.
    EXPECT_EQ(opens(), 1);
}

TEST_F(Gate, OnlyTheOpenOfAPassedGateGetsThrough) {
    openThroughGate(engine, kA);
    engine.runFrames(1);
    // A gate on the screen gives no leave to open; passing it does.
    EXPECT_FALSE(engine.os().openUrl(kA)) << "asked directly while the gate shows";
    pass();
    // A pass is good for a single open, which the gate has used itself, so even the same address
    // is refused now and in the next frame.
    EXPECT_FALSE(engine.os().openUrl(kA)) << "asked again after the gate's own open";
    engine.runFrames(1);
    EXPECT_FALSE(engine.os().openUrl(kA));
    EXPECT_EQ(opens(), 1);
}

// The ads, below the shell, ask through askGrownUpThenOpen: registering the shell's components
// puts this gate behind it, the same gate, the same waits, the same open.
TEST_F(Gate, TheLayersBelowAskThisGateOnceTheShellIsRegistered) {
    // The opener is shared by the whole program, so it is kept here and put back at the end for
    // the tests that follow. Clearing it first makes sure that the one found below was installed
    // by the registration.
    const GrownUpGateOpener before = grownUpGate();
    setGrownUpGate(nullptr);
    ComponentRegistry registry;
    registerShellComponents(registry);
    ASSERT_NE(grownUpGate(), nullptr);

    int passed = 0;
    askGrownUpThenOpen(engine, kA, [&passed] { ++passed; });
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(gate()->url(), kA);
    engine.runFrames(1);
    pass();
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kA), 1);
    // The caller's function runs once, with the pass, beside the open that the gate itself makes.
    EXPECT_EQ(passed, 1);

    engine.os().gateRequired = false;
    askGrownUpThenOpen(engine, kB, [&passed] { ++passed; });
    EXPECT_EQ(gate(), nullptr) << "switched off: no gate";
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kB), 1);
    // With the gate off the function still runs, at once, so a caller can count on it in both
    // settings.
    EXPECT_EQ(passed, 2);
    setGrownUpGate(before);
}

}  // namespace
}  // namespace kk
