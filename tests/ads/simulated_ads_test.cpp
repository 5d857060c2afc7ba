// The simulated networks themselves: their settings, when they answer, and their test ads.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace kk {
namespace {

using test::AdsTest;

// Exercises the simulated ad networks, first the settings parser by itself, then loads, shows and
// cancels asked either of the host's primary and fallback networks directly or through a manager
// built on them. Answers and show events come back through callbacks on later frames, so each of
// these tests asks, lets frames or seconds pass, and then looks at what was recorded. A test that
// goes to the networks directly has to install them, initialise them and run some frames before a
// load can be filled.
TEST(SimulatedAdSettingsFile, ReadsEveryKeyAndRefusesBadTextWithoutChangingAnything) {
    SimulatedAdSettings s;
    std::string error;
    ASSERT_TRUE(SimulatedAdSettings::parse(R"({
        // comments are allowed
        "fill": 0.25, "fallbackFill": 0, "loadDelay": 2, "failShow": true, "consent": "error",
        "consentKnown": true, "closeAfter": "never", "rewardAfter": 1.5, "fallbackSupported": false,
        "fallbackInitFails": true, "seed": 99, "fallbackUnfilledFirst": 3})",
                                           s, error))
        << error;
    EXPECT_EQ(s.fill, 0.25);
    EXPECT_EQ(s.fallbackFill, 0);
    EXPECT_EQ(s.loadDelay, 2);
    EXPECT_TRUE(s.failShow);
    EXPECT_EQ(s.consent, SimulatedAdSettings::Consent::Error);
    EXPECT_TRUE(s.consentKnown);
    // The word "never" is kept as a negative number in the same field that holds the seconds, so
    // code reading closeAfter must check the sign before using it as a time.
    EXPECT_LT(s.closeAfter, 0);
    EXPECT_EQ(s.rewardAfter, 1.5);
    EXPECT_FALSE(s.fallbackSupported);
    EXPECT_TRUE(s.fallbackInitFails);
    EXPECT_EQ(s.seed, 99u);
    EXPECT_EQ(s.fallbackUnfilledFirst, 3);

    struct Bad {
        const char* text;
        const char* error;
    };
    for (const Bad& b :
         {Bad{"[1, 2]", "expected a JSON object"}, Bad{"{\"fill\": 1.5}", "bad value for \"fill\""},
          Bad{"{\"fill\": \"all\"}", "bad value for \"fill\""},
          Bad{"{\"loadDelay\": -1}", "bad value for \"loadDelay\""},
          Bad{"{\"fallbackUnfilledFirst\": -2}", "bad value for \"fallbackUnfilledFirst\""},
          Bad{"{\"closeAfter\": \"soon\"}", "bad value for \"closeAfter\""},
          Bad{"{\"consent\": \"maybe\"}", "bad value for \"consent\""},
          Bad{"{\"failShow\": 1}", "bad value for \"failShow\""},
          Bad{"{\"fill\": 0.5, \"colour\": 1}", "unknown key \"colour\""},
          Bad{"{\"fill\": ", "expected a JSON object"}}) {
        SimulatedAdSettings t;
        std::string e;
        EXPECT_FALSE(SimulatedAdSettings::parse(b.text, t, e)) << b.text;
        EXPECT_EQ(e, b.error) << b.text;
        // In the "colour" case a valid fill of 0.5 stands before the unknown key; a parser that
        // stored values as it met them would leave 0.5 here and not the default 1.0.
        EXPECT_EQ(t.fill, 1.0) << b.text;  // left as it was
    }
}

// Even with a delay of 0 the answer has to wait for a later frame. Callers can therefore finish
// their own bookkeeping after the call without their callback running in the middle of it.
TEST_F(AdsTest, TheNetworksNeverAnswerInsideTheCallThatAsked) {
    installSimulatedAds(engine, settings(0));
    AdNetworkHost* host = AdNetworkHost::find(engine);
    ASSERT_TRUE(host);
    bool initialised = false;
    host->primary->initialize([&] { initialised = true; });
    EXPECT_FALSE(initialised);
    engine.runFrames(2);
    ASSERT_TRUE(initialised);
    int answers = 0;
    host->primary->loadInterstitial(
        "unit", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
            ++answers;
            EXPECT_TRUE(ad);
            EXPECT_FALSE(e);
        });
    EXPECT_EQ(answers, 0);
    engine.runFrames(2);
    EXPECT_EQ(answers, 1);
}

TEST_F(AdsTest, OfflineOrBeforeStartingEveryLoadFailsWithTheReason) {
    installSimulatedAds(engine, settings(0));
    AdNetworkHost* host = AdNetworkHost::find(engine);
    std::string error;
    auto load = [&] {
        // Emptied first, so a load that is never answered returns an empty text and not the
        // previous load's result.
        error.clear();
        host->primary->loadRewarded("unit", {},
                                    [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
                                        // Exactly one of ad and error may be set. With an ad alone
                                        // the two sides are false and true; with both they are
                                        // false and false, with neither true and true, and the
                                        // check fails.
                                        EXPECT_NE(ad == nullptr, !e);
                                        error = e ? e->message : "filled";
                                    });
        engine.runFrames(2);
        return error;
    };
    EXPECT_EQ(load(), "The ad network is not initialised.");
    host->primary->initialize(nullptr);
    engine.runFrames(2);
    // The connection drops after a successful start, so the network has to look at it for each
    // load and not just when initialising.
    engine.os().internetReachable = false;
    EXPECT_EQ(load(), "Network error: no internet connection.");
    engine.os().internetReachable = true;
    EXPECT_EQ(load(), "filled");
}

TEST_F(AdsTest, OneFullScreenAdAtATimeClosingByItselfOnlyWhenSetTo) {
    SimulatedAdSettings s = settings();
    s.closeAfter = 3;
    MobAdsNetwork& m = make(s);
    // Held here because the manager lets go of slot 1 when its ad closes, and the last check still
    // needs that ad.
    std::shared_ptr<InterstitialAd> first = m.interstitial1;
    m.ShowInterstitial();
    seconds(2.1);
    ASSERT_TRUE(fullScreenShows());
    // A second ad asked for meanwhile fails to show instead of stacking.
    std::string failed;
    m.interstitial2->onAdFullScreenContentFailed = [&](const AdError& e) { failed = e.message; };
    m.interstitial2->show();
    engine.runFrames(2);
    EXPECT_EQ(failed, "Another full-screen ad is showing.");
    // Counted from ShowInterstitial, 2.1 s, two frames and 2.8 s make a little over 4.9 s. The
    // panel's 2 s and the ad's 3 s put the closing just past 5 s, inside the 0.15 s that follow.
    seconds(2.8);  // opened about 3.0 s after the start; closes by itself 3 s later
    EXPECT_TRUE(fullScreenShows());
    seconds(0.15);
    EXPECT_FALSE(fullScreenShows());
    EXPECT_EQ(count("Interstitial ad1 full screen content closed."), 1);
    // An ad already shown cannot be shown again.
    EXPECT_FALSE(first->canShowAd());
}

TEST_F(AdsTest, ATestAdWaitsForItsCloseControlWhenSetToNever) {
    MobAdsNetwork& m = make();
    m.ShowInterstitial();
    seconds(60);
    EXPECT_TRUE(fullScreenShows());
    EXPECT_TRUE(m.isAdRunning);
    // The game goes on beneath: a scene load still happens.
    engine.loadScene("elsewhere");
    engine.runFrames(1);
    EXPECT_EQ(engine.activeSceneName(), "elsewhere");
    // The ad has to outlive the scene it opened over: isAdRunning is still set at this point and
    // is seen to drop after closeAd.
    EXPECT_TRUE(fullScreenShows());
    closeAd();
    EXPECT_FALSE(fullScreenShows());
    EXPECT_FALSE(m.isAdRunning);
}

// A show withdrawn before it opens never opens and says nothing more; once open, a cancel does
// nothing. The same on both networks.
TEST_F(AdsTest, AShowCancelledBeforeItOpensNeverOpens) {
    SimulatedAdSettings s = settings(0.1);
    // Leaves a 2 s gap between show() and the opening, in which a cancel can still withdraw the
    // show. Loads take 0.1 s, so the 0.2 s waits below are enough for their answers.
    s.openDelay = 2;
    s.closeAfter = 3;
    installSimulatedAds(engine, s);
    AdNetworkHost* host = AdNetworkHost::find(engine);
    host->primary->initialize(nullptr);
    engine.runFrames(10);
    struct Listener final : FallbackListener {
        std::vector<std::string> heard;
        void OnInitializationComplete() override {}
        void OnInitializationFailed(const std::string&, const std::string&) override {}
        void OnFallbackAdLoaded(const std::string&) override {}
        void OnFallbackAdFailedToLoad(const std::string&, const std::string&,
                                      const std::string&) override {}
        void OnFallbackShowStart(const std::string&) override { heard.push_back("start"); }
        void OnFallbackShowClick(const std::string&) override {}
        void OnFallbackShowFailure(const std::string&, const std::string&,
                                   const std::string&) override {
            heard.push_back("failure");
        }
        void OnFallbackShowComplete(const std::string&, FallbackShowCompletion) override {
            heard.push_back("complete");
        }
    };
    auto listener = std::make_shared<Listener>();
    host->fallback->initialize("game", true, listener);
    seconds(0.2);
    host->fallback->load("P", {}, listener);
    std::shared_ptr<InterstitialAd> ad;
    host->primary->loadInterstitial(
        "unit", {}, [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = a; });
    seconds(0.2);
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    ad->onAdFullScreenContentOpened = [&] { events.push_back("opened"); };
    ad->onAdFullScreenContentClosed = [&] { events.push_back("closed"); };
    ad->onAdFullScreenContentFailed = [&](const AdError&) { events.push_back("failed"); };

    for (bool cancelEarly : {true, false}) {
        SCOPED_TRACE(cancelEarly ? "cancelled before it opened" : "cancelled once open");
        std::shared_ptr<InterstitialAd> shown = ad;
        // The first round uses up the ad loaded above, so the second needs a fresh one with its
        // own handlers.
        if (!cancelEarly) {
            host->primary->loadInterstitial(
                "unit", {}, [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) {
                    shown = a;
                    a->onAdFullScreenContentOpened = [&] { events.push_back("opened"); };
                    a->onAdFullScreenContentClosed = [&] { events.push_back("closed"); };
                });
            seconds(0.2);
        }
        events.clear();
        shown->show();
        // The ad opens at 2 s and would close at 5 s. A cancel at 1 s comes before the opening,
        // one at 2.1 s just after it. The 6 s that follow pass the closing time in both rounds, so
        // a late event would be caught.
        seconds(cancelEarly ? 1 : 2.1);
        shown->cancelShow();
        seconds(6);
        const std::vector<std::string> expected =
            cancelEarly ? std::vector<std::string>{} : std::vector<std::string>{"opened", "closed"};
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(fullScreenShows());
        EXPECT_FALSE(shown->canShowAd()) << "a cancelled show uses the ad up";
    }

    host->fallback->show("P", listener);
    seconds(1);
    host->fallback->cancelShow("P");
    seconds(6);
    // A withdrawn show reports neither a failure nor a completion, so a caller that cancels must
    // settle its own state and not wait for the listener.
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_FALSE(fullScreenShows());
    // Another full-screen ad may show at once: the cancelled one holds no place.
    host->fallback->load("P", {}, listener);
    seconds(0.2);
    host->fallback->show("P", listener);
    seconds(2.1);
    EXPECT_TRUE(fullScreenShows());
    host->fallback->cancelShow("P");  // open: nothing happens
    // Brings the time since show() to 5.1 s, just past the closing at 5 s, so the completion is in
    // the list although the cancel came at 2.1 s.
    seconds(3);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"start", "complete"}));
}

}  // namespace
}  // namespace kk
