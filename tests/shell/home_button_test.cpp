// A kitchen's way home: the back key and the home button take the child to the menu through the
// loading screen with no dish finished, once, and back waits while something covers the kitchen.
#include "shell/home_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/event_system.h"
#include "shell/game_pause.h"
#include "shell/grown_up_gate.h"
#include "shell/main_manager.h"
#include "shell_fixture.h"

namespace kk {
namespace {

using test::GameRun;
using test::ShellTest;

// The scene that tapping uiCanvas/dish3 leads to; inKitchen() relies on that pairing, so another
// kitchen here needs another dish button there.
constexpr const char* kKitchen = "4Dosa";
constexpr const char* kHome = "kitchen/home";

// Each call of inKitchen() starts a new run, so the log counts in the loops below begin at zero on
// every pass and can be compared with plain totals such as one trip.
struct HomeTest : ShellTest {
    // The menu, then the kitchen through the loading screen, as a child gets there.
    GameRun& inKitchen() {
        GameRun& g = start();
        g.toMenu();
        g.tap("uiCanvas/dish3");
        g.runUntilScene(kKitchen);
        EXPECT_TRUE(g.in(kKitchen));
        g.engine.runFrames(2);
        return g;
    }
    // Dereferences the lookup unchecked, so call it only while the kitchen is loaded. It looks the
    // button up afresh because every new run has its own.
    HomeButton& home() { return *run->engine.findNode(kHome)->getComponent<HomeButton>(); }
    int trips() { return run->lines("home: back to the menu"); }
    int clicks() {
        int n = 0;
        // The comparison adds 1 only for a call that is both a one-shot and the click clip, and 0
        // for the rest.
        for (const auto& c : run->audio->calls())
            n += c.what == "oneshot" && c.clip == "sound/click.ogg";
        return n;
    }
    // Each event gets a frame of its own, so a press, a move and a release are seen one after
    // another. A node that isn't found ends this helper only; the calling test goes on.
    void pointer(InputEvent::Kind kind, const std::string& node) {
        auto at = targetOnScreen(run->engine, {node, {}});
        ASSERT_TRUE(at) << node;
        run->engine.input().queue({kind, *at});
        run->engine.runFrames(1);
    }
};

TEST_F(HomeTest, BackAndTheHomeButtonEachGoToTheMenuThroughTheLoadingScreenWithNoInterstitial) {
    for (bool back : {true, false}) {
        SCOPED_TRACE(back ? "back" : "home button");
        GameRun& g = inKitchen();
        // Taken before the press because the way into the kitchen used the loading screen too;
        // only the growth by one belongs to the trip home.
        const int notShown =
            g.lines("Interstitial not shown: no dish finished since the last one.");
        if (back)
            g.back();
        else
            g.tap(kHome);
        ASSERT_TRUE(g.in("1.0LoadingScene"));
        EXPECT_EQ(MainManager::selectedSceneName(g.engine), "0MainScene");
        // An ad is asked for on this trip, so its absence comes from the rule about finished
        // dishes and not from a missing request.
        EXPECT_TRUE(MainManager::showAdNow(g.engine));
        EXPECT_NEAR(g.runUntilScene("0MainScene"), 4.0, 0.05);
        EXPECT_EQ(g.lines("Interstitial not shown: no dish finished since the last one."),
                  notShown + 1);
        EXPECT_EQ(g.count("Interstitial opened."), 0);
        EXPECT_FALSE(g.ads().AdPanal->activeSelf());
        EXPECT_EQ(trips(), 1);
    }
}

TEST_F(HomeTest, BackDoesNothingWhileSomethingCoversTheKitchenAndWorksOnceItHasGone) {
    struct Cover {
        const char* what;
        // Putting a cover up hands back the way to take it down, so one loop can drive covers that
        // are lifted in quite different ways.
        std::function<std::function<void()>(GameRun&, HomeButton&)> put;  // returns the undo
    };
    const std::vector<Cover> covers{
        {"a fade between stages",
         [](GameRun& g, HomeButton&) {
             // std::function needs a copyable callable, so the block sits in a shared pointer. The
             // undo keeps it alive after this lambda returns, and its reset() acts on the block
             // itself, not on the pointer.
             auto block =
                 std::make_shared<EventSystem::PressBlock>(g.engine.eventSystem().blockPresses());
             return std::function<void()>([block] { block->reset(); });
         }},
        {"the game paused",
         [](GameRun& g, HomeButton&) {
             setGamePaused(g.engine, true);
             return std::function<void()>([&g] { setGamePaused(g.engine, false); });
         }},
        {"the grown-up gate",
         [](GameRun& g, HomeButton&) {
             GrownUpGate* gate = openThroughGate(g.engine, "https://example.com/");
             EXPECT_NE(gate, nullptr);
             // Looks for the gate again when the undo runs instead of keeping the pointer, so a
             // gate that has already gone is simply skipped.
             return std::function<void()>([&g] {
                 if (GrownUpGate* s = GrownUpGate::showing(g.engine)) s->abandon();
             });
         }},
        {"the ad panel",
         [](GameRun& g, HomeButton&) {
             g.ads().AdPanal->setActive(true);
             return std::function<void()>([&g] { g.ads().AdPanal->setActive(false); });
         }},
        {"a panel of the scene",
         [](GameRun& g, HomeButton& h) {
             SceneNode& panel = g.engine.createNode("settingsPanel");
             // The undo hides the panel but leaves it in the list, so this case also shows that a
             // listed panel blocks only while it is active.
             h.blockingPanels.emplace_back(&panel);
             return std::function<void()>([&panel] { panel.setActive(false); });
         }},
    };
    for (const Cover& c : covers) {
        SCOPED_TRACE(c.what);
        GameRun& g = inKitchen();
        auto undo = c.put(g, home());
        g.engine.runFrames(1);
        g.back();
        g.engine.runFrames(2);
        EXPECT_TRUE(g.in(kKitchen));
        EXPECT_EQ(trips(), 0);
        undo();
        g.engine.runFrames(2);
        g.back();
        EXPECT_TRUE(g.in("1.0LoadingScene"));
        // Counts the whole run: the refused press added 0 and this one 1, so a total of 2 would
        // mean the covered press had counted as well.
        EXPECT_EQ(trips(), 1);
    }
}

TEST_F(HomeTest, OnePressIsOneTripWhateverElseAskedForTheMenuInTheSameFrame) {
    struct Press {
        const char* what;
        std::function<void(GameRun&, HomeButton&)> press;
        int homeTrips;  // the trips the home button itself makes
    };
    const std::vector<Press> presses{
        {"back and the home button together",
         [](GameRun& g, HomeButton& h) {
             // The queued key is handled in the frame run below, so GoHome() comes first and the
             // back key is the second request.
             g.engine.input().queue({InputEvent::Back, {}});
             h.GoHome();
             g.engine.runFrames(1);
         },
         1},
        {"the home button twice",
         [](GameRun&, HomeButton& h) {
             h.GoHome();
             h.GoHome();
         },
         1},
        {"the next button, then home in the same frame",
         [](GameRun& g, HomeButton& h) {
             // The menu is already on its way when GoHome() is called, so the button must log no
             // trip of its own, while the click is still heard exactly once.
             GenericFunctions::loadThroughLoadingScreen(g.engine, "0MainScene");
             h.GoHome();
         },
         0},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        GameRun& g = inKitchen();
        // Getting to the kitchen takes a tap in the menu, so clicks are compared with the count
        // from before the press.
        const int before = clicks();
        p.press(g, home());
        g.engine.runFrames(1);
        EXPECT_TRUE(g.in("1.0LoadingScene"));
        EXPECT_EQ(trips(), p.homeTrips);
        EXPECT_EQ(clicks(), before + 1);
        // One load on the way in and one on the way home; a second trip would make it 3.
        EXPECT_EQ(g.count("scene loaded: 1.0LoadingScene"), 2);  // there and back
    }
}

TEST_F(HomeTest, APressThatStartedElsewhereOrLeftTheButtonIsNoTrip) {
    GameRun& g = inKitchen();
    // A finger that comes down on the counter and is let go on the home button (a drag that
    // strays): the kitchen stays.
    pointer(InputEvent::PointerDown, "kitchen/background");
    pointer(InputEvent::PointerMove, kHome);
    // The release lands on the button but the press didn't, so a button that looked only at where
    // the finger lifts would fail here. It also ends this gesture before the next begins.
    pointer(InputEvent::PointerUp, kHome);
    // A finger on the home button that slides off before it lets go: the child changed its mind.
    pointer(InputEvent::PointerDown, kHome);
    pointer(InputEvent::PointerMove, "kitchen/background");
    pointer(InputEvent::PointerUp, "kitchen/background");
    // Gives a trip that starts late time to show before the scene and the count are checked for
    // both gestures.
    g.engine.runFrames(2);
    EXPECT_TRUE(g.in(kKitchen));
    EXPECT_EQ(trips(), 0);
}

}  // namespace
}  // namespace kk
