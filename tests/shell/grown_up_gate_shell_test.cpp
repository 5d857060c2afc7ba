// Every way out of the shipped menu goes through the grown-up gate: a tap shows the gate and
// opens nothing, passing it opens the address, and whatever the ending the menu is as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ads/icon_ad.h"
#include "ads/server_icon_ad.h"
#include "platform/render/assets.h"
#include "platform/ui/camera.h"
#include "shell/grown_up_gate.h"
#include "shell_fixture.h"
#include "support/gate_player.h"

namespace kk {
namespace {

using test::GameRun;
using test::ShellTest;

// Ends the address expected of the cross-promotion icon and is the bundle id of the record
// promoteAnApp feeds, so the two must stay the same.
constexpr const char* kPromoted = "com.maker.other";

// The helpers reach the game through `run`, so each test calls start() before it uses them.
struct GateWays : ShellTest {
    // Looked up afresh on each call: a gate ends during pass(), fail() and close(), and a kept
    // pointer would outlive it.
    GrownUpGate* gate() { return GrownUpGate::showing(run->engine); }
    SceneNode* part(const std::string& name) {
        return run->engine.findNode(std::string(GrownUpGate::kNodeName) + "/panel/" + name);
    }
    Vec2 at(SceneNode* n) { return run->engine.camera().worldToScreen(n->worldPosition()); }
    // Press and release each get a frame of their own, as a real tap would spread them.
    void tapAt(Vec2 p) {
        Engine& e = run->engine;
        e.input().queue({InputEvent::PointerDown, p});
        e.runFrames(1);
        e.input().queue({InputEvent::PointerUp, p});
        e.runFrames(1);
    }
    /// Reads the words and taps their digits.
    void pass() {
        // The gate must still show before each digit and be gone right after the last one. A
        // failed ASSERT here leaves this helper but not the test that called it.
        for (int i = 0; i < GrownUpGate::kWords; ++i) {
            GrownUpGate* g = gate();
            ASSERT_NE(g, nullptr);
            tapAt(test::gateKeyOnScreen(run->engine, test::nextGateDigit(*g)));
        }
        ASSERT_EQ(gate(), nullptr);
    }
    void fail() {
        GrownUpGate* g = gate();
        ASSERT_NE(g, nullptr);
        // One wrong digit ends a try, so a single tap is enough.
        tapAt(test::gateKeyOnScreen(run->engine, test::wrongGateDigit(*g)));
        ASSERT_EQ(gate(), nullptr);
    }
    void close() {
        ASSERT_NE(gate(), nullptr);
        run->tap(std::string(GrownUpGate::kNodeName) + "/panel/close");
        ASSERT_EQ(gate(), nullptr);
    }
    /// A record of the feed for the menu's first icon slot, shown as the feed would show it.
    void promoteAnApp() {
        // The record is complete as it stands: both flags are set and its picture comes from the
        // game's own assets.
        ServerIconAD* feed = ServerIconAD::serverAdInstance(run->engine);
        ASSERT_NE(feed, nullptr);
        auto ad = std::make_shared<IconAd>();
        ad->id = 1;
        ad->bundle_id = kPromoted;
        ad->active = true;
        ad->ready = true;
        ad->spriteRunTime = run->engine.assets().sprite("art/ui/rate.png");
        // No frame runs between the push and the flag, so the icon slots see the filled list and
        // the flag together in the seconds that follow.
        feed->fetchedAds.push_back(ad);
        feed->adsFetched = true;
        run->seconds(1.6);
        ASSERT_TRUE(run->shown("uiCanvas/iconAd1/frame")) << "the icon shows";
    }
};

// One way out of the menu. Both functions are handed the run instead of holding one, because the
// tests start a new game for each way and the table has to work on every one of them.
struct Way {
    const char* what;
    std::function<void(GameRun&)> take;  // from the menu, the taps that lead out
    // Read from the running game's own objects, so a changed package id or page address needs no
    // change here.
    std::function<std::string(GameRun&)> address;
    bool fromSettings;  // the settings panel is open under the gate
};

// Builds the table the tests walk through. The small helper lambdas are captured by copy, since
// the functions returned here are called after this one has ended.
std::vector<Way> ways() {
    auto store = [](GameRun& g) { return "market://details?id=" + g.engine.os().packageId; };
    auto settings = [](const char* button) {
        return [button](GameRun& g) {
            g.tap("uiCanvas/settingsButton");
            g.tap(std::string("settingPanel/board/") + button);
        };
    };
    auto gf = [](GameRun& g) { return g.engine.findFirst<GenericFunctions>(); };
    return {
        {"the rate button", [](GameRun& g) { g.tap("uiCanvas/rateButton"); }, store, false},
        {"the website button", settings("websiteButton"),
         [gf](GameRun& g) { return gf(g)->websiteUrl; }, true},
        {"the privacy page button", settings("privacyPageButton"),
         [gf](GameRun& g) { return gf(g)->privacyUrl; }, true},
        {"the privacy panel's page button",
         [](GameRun& g) {
             // This way opens two panels on top of each other, so both the settings and the
             // privacy panel lie under the gate when it comes.
             g.tap("uiCanvas/settingsButton");
             g.tap("settingPanel/board/privacyButton");
             g.tap("privacyPolicyPanal/board/readButton");
         },
         [gf](GameRun& g) { return gf(g)->privacyUrl; }, true},
        {"the ad manager's RateUs", [](GameRun& g) { g.ads().RateUs(); },
         [](GameRun& g) { return "market://details?id=" + g.ads().PackageName; }, false},
        {"a cross-promotion icon", [](GameRun& g) { g.tap("uiCanvas/iconAd1"); },
         [](GameRun&) { return ServerIconAD().storeURL + kPromoted; }, false},
    };
}

TEST_F(GateWays, EachWayOutShowsTheGateOpensNothingAndPassingItOpensTheAddress) {
    for (const Way& w : ways()) {
        SCOPED_TRACE(w.what);
        GameRun& g = start();
        g.toMenu();
        promoteAnApp();
        // Read before the way is taken, so the gate is held to the address the game had at the
        // moment of the tap.
        const std::string address = w.address(g);
        w.take(g);
        g.seconds(1);
        ASSERT_NE(gate(), nullptr) << "no gate";
        EXPECT_EQ(gate()->url(), address);
        EXPECT_EQ(g.count("open url: "), 0);
        EXPECT_FALSE(
            g.engine.log().containsError("refused to open address without the grown-up gate"))
            << "the way out asked the OS directly";
        pass();
        // One count is for this address and the other for any address: both being 1 means the
        // right one opened and nothing else did.
        EXPECT_EQ(g.lines("open url: " + address), 1);
        EXPECT_EQ(g.count("open url: "), 1);
        // A second, late open would show in this further second as a count of 2.
        g.seconds(1);
        EXPECT_EQ(g.count("open url: "), 1);
    }
}

// Six ways with three endings each make 18 games, every one started anew so that no ending colours
// the next.
TEST_F(GateWays, EveryEndingLeavesTheMenuAsItWas) {
    enum Ending { Passed, Failed, Closed };
    for (const Way& w : ways())
        for (Ending how : {Passed, Failed, Closed}) {
            SCOPED_TRACE(std::string(w.what) + ", ending " + std::to_string(how));
            GameRun& g = start();
            g.toMenu();
            promoteAnApp();
            w.take(g);
            g.seconds(0.5);
            // What shows under the gate is noted while the gate is up and is the measure for what
            // must show after it.
            const bool settingsOpen = g.shown("settingPanel");
            const bool privacyOpen = g.shown("privacyPolicyPanal");
            EXPECT_EQ(settingsOpen, w.fromSettings);
            // The gate came up in the frame of the tap: what the game had is what it shows now
            // but for the pause the gate holds.
            ASSERT_NE(gate(), nullptr);
            EXPECT_EQ(g.engine.clock().timeScale, 0.0f);
            EXPECT_EQ(g.volume("effect"), 0.0f) << "the pause silences the game's effects";
            // Taken under the gate and compared after it: the music has to keep its volume through
            // the ending, while the effects go silent and return.
            const float music = g.volume("loopsound");
            switch (how) {
                case Passed:
                    pass();
                    break;
                case Failed:
                    fail();
                    break;
                case Closed:
                    close();
                    break;
            }
            g.seconds(0.5);
            // An open settings panel holds a pause of its own. After the rate button the scale
            // returns to 1, but after the website button it must stay 0, or the game would run on
            // behind the panel.
            EXPECT_EQ(g.engine.clock().timeScale, settingsOpen ? 0.0f : 1.0f);
            EXPECT_EQ(g.shown("settingPanel"), settingsOpen);
            EXPECT_EQ(g.shown("privacyPolicyPanal"), privacyOpen);
            EXPECT_EQ(g.volume("effect"), settingsOpen ? 0.0f : 1.0f);
            EXPECT_EQ(g.volume("loopsound"), music);
            EXPECT_EQ(g.count("open url: "), how == Passed ? 1 : 0);
            // The panels are closed from the top down: the privacy panel was opened from the
            // settings and lies over them.
            if (privacyOpen) g.tap("privacyPolicyPanal/board/okButton");
            if (settingsOpen) {
                g.tap("settingPanel/board/closeButton");
                EXPECT_FALSE(g.shown("settingPanel")) << "the panel's own close still works";
                EXPECT_EQ(g.engine.clock().timeScale, 1.0f);
            }
            // The last proof that nothing of the gate is left to swallow presses: a dish button
            // has to lead to the loading scene.
            g.tap("uiCanvas/dish1");
            g.seconds(0.2);
            EXPECT_TRUE(g.in("1.0LoadingScene")) << "the menu takes its taps again";
        }
}

TEST_F(GateWays, WhileTheGateShowsTheMenuTakesNoTapAndAsksForNoSecondGate) {
    GameRun& g = start();
    g.toMenu();
    g.tap("uiCanvas/rateButton");
    GrownUpGate* first = gate();
    // Kept to compare with later: the same pointer, together with a shown count of 1, rules out
    // that a second gate replaced this one.
    ASSERT_NE(first, nullptr);
    // Three taps with three different effects if they got through: a panel, a second gate and a
    // change of scene.
    g.tap("uiCanvas/settingsButton");
    g.tap("uiCanvas/rateButton");
    g.tap("uiCanvas/dish1");
    g.seconds(0.5);
    EXPECT_FALSE(g.shown("settingPanel"));
    EXPECT_TRUE(g.in("0MainScene"));
    EXPECT_EQ(gate(), first);
    EXPECT_EQ(g.count("grown-up gate shown"), 1);
    g.back();  // the back key does not open the exit question under the gate
    g.seconds(0.2);
    EXPECT_FALSE(g.shown("ExitPopBg"));
    // A back press that was merely held up by the gate would bring the exit question now.
    close();
    EXPECT_FALSE(g.shown("ExitPopBg")) << "nor is it there when the gate has gone";
}

TEST_F(GateWays, WithTheGateSwitchedOffEveryWayOutOpensAtOnce) {
    for (const Way& w : ways()) {
        SCOPED_TRACE(w.what);
        GameRun& g = start();
        // Set once the run exists and before any way is taken.
        g.engine.os().gateRequired = false;
        g.toMenu();
        promoteAnApp();
        w.take(g);
        // Checked without letting further time pass, since with the gate off the open belongs to
        // the tap itself.
        EXPECT_EQ(gate(), nullptr);
        EXPECT_EQ(g.lines("open url: " + w.address(g)), 1);
    }
}

}  // namespace
}  // namespace kk
