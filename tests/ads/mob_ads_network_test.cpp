// The ad manager over the simulated networks: interstitial slots and their panel, the fallback
// network, banners, rewarded and app-open ads, failures, and the consent panel component.
#include <gtest/gtest.h>

#include "ads/concent_and_policy.h"
#include "ads_fixture.h"

namespace kk {
namespace {

using test::AdsTest;

TEST_F(AdsTest, SlotsAreShownFirstReadyFirstAndAShownSlotReloadsWhenClosed) {
    MobAdsNetwork& m =
        make(settings(3.0), 9.3);  // answers take 3 s: a closed slot is not back soon
    ASSERT_TRUE(m.initialized);
    ASSERT_TRUE(m.interstitial1 && m.interstitial2 && m.interstitial3);
    empty(m.interstitial2);

    LoadingManager::PreviousScene(engine).clear();  // as the first loading screen does
    m.ShowInterstitial();
    EXPECT_TRUE(m.isAdLoad);
    EXPECT_TRUE(panelShown());
    seconds(1.9);
    EXPECT_FALSE(fullScreenShows());  // the panel stands 2 s first
    seconds(0.2);
    EXPECT_EQ(count("Interstitial opened."), 1);
    EXPECT_TRUE(m.isAdRunning);
    closeAd();
    EXPECT_EQ(count("Interstitial ad1 full screen content closed."), 1);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(m.interstitial1);  // reloading
    EXPECT_TRUE(m.isAdClosed);

    m.ShowInterstitial();
    seconds(2.1);
    closeAd();
    EXPECT_EQ(count("Interstitial ad3 full screen content closed."), 1);
    seconds(3.1);
    EXPECT_EQ(count("Interstitial ad1 loaded with response : "), 2);
    EXPECT_EQ(count("Interstitial ad3 loaded with response : "), 2);
}

TEST_F(AdsTest, TheFirstRequestAfterStartUpShowsNeitherPanelNorAd) {
    MobAdsNetwork& m = make();
    LoadingManager::PreviousScene(engine) = "0MainScene";
    m.ShowInterstitial();
    EXPECT_TRUE(m.isAdLoad);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(m.isInvoking("DelayForAd"));
    seconds(3);
    EXPECT_FALSE(fullScreenShows());
}

TEST_F(AdsTest, WithoutAConnectionNoInterstitialIsAttempted) {
    MobAdsNetwork& m = make();
    engine.os().internetReachable = false;
    m.ShowInterstitial();
    EXPECT_FALSE(m.isAdLoad);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(m.isInvoking("DelayForAd"));
}

TEST_F(AdsTest, AnInterstitialThatFailsToOpenLeavesNoPanel) {
    SimulatedAdSettings s = settings();
    s.failShow = true;
    MobAdsNetwork& m = make(s);
    m.ShowInterstitial();
    ASSERT_TRUE(panelShown());
    seconds(2.1);
    EXPECT_TRUE(
        hasError("Interstitial failed with error : The ad failed to show (simulated failure)."));
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(m.isAdRunning);
    EXPECT_FALSE(m.isAdLoad);
}

TEST_F(AdsTest, WithNoPrimaryAdTheFallbackNetworkShowsItsInterstitial) {
    SimulatedAdSettings s = settings();
    s.fill = 0;
    MobAdsNetwork& m = make(s);
    EXPECT_TRUE(hasError("interstitial ad1 failed to load an ad with error : No fill."));
    EXPECT_TRUE(has("Fallback ad network: OnFallbackAdLoaded Interstitial_Android"));
    m.ShowInterstitial();
    EXPECT_TRUE(m.isAdLoad);  // the fallback is initialised
    seconds(2.05);
    EXPECT_TRUE(m.isAdClosed);
    EXPECT_TRUE(m.isAdRunning);
    EXPECT_TRUE(has("Fallback ad network: OnFallbackShowStart Interstitial_Android"));
    seconds(2.5);
    closeAd();
    EXPECT_TRUE(has("Fallback ad network: OnFallbackShowComplete Interstitial_Android COMPLETED"));
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(m.isAdRunning);
    seconds(0.3);
    EXPECT_EQ(count("Fallback ad network: OnFallbackAdLoaded Interstitial_Android"),
              2);  // reloaded
}

// Nothing ready anywhere: no panel at all (an empty panel with no ad is no use to anyone).
TEST_F(AdsTest, WithNothingReadyAnywhereNoPanelShows) {
    SimulatedAdSettings s = settings();
    s.fallbackSupported = false;
    MobAdsNetwork& m = make(s);
    ASSERT_TRUE(m.isAdLoad);
    // Every slot used up; isAdLoad still believes one is ready.
    empty(m.interstitial1);
    empty(m.interstitial2);
    empty(m.interstitial3);
    m.ShowInterstitial();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(m.isAdLoad);
    EXPECT_FALSE(m.isInvoking("DelayForAd"));
    seconds(2.5);
    EXPECT_FALSE(fullScreenShows());
    EXPECT_EQ(count("Ad panel shown."), 0);
}

// The fallback network is up but has no interstitial at first: no panel on that trip, its load
// is asked again after 5 s, and the next trip shows the panel and the fallback's ad. The
// primary network's failed slots are asked again after 5, 10, 20 ... s, up to 5 minutes.
TEST_F(AdsTest, AFailedInterstitialLoadIsAskedAgainAfterAGrowingWait) {
    SimulatedAdSettings s = settings();
    s.fill = 0;
    s.fallbackUnfilledFirst = 2;  // the placements' first loads, at start-up
    MobAdsNetwork& m = make(s, 0.9);
    EXPECT_TRUE(has("Fallback ad network: OnFallbackAdFailedToLoad Interstitial_Android NO_FILL"));
    m.ShowInterstitial();
    EXPECT_FALSE(panelShown()) << "the fallback network has no ad yet";
    EXPECT_TRUE(has("Fallback interstitial load asked again in 5 s."));
    seconds(5.5);
    EXPECT_EQ(count("Fallback ad network: OnFallbackAdLoaded Interstitial_Android"), 1);
    LoadingManager::PreviousScene(engine).clear();  // the menu came at 4 s: as after its first trip
    m.ShowInterstitial();
    EXPECT_TRUE(panelShown());
    seconds(2.05);
    EXPECT_TRUE(has("Fallback ad network: OnFallbackShowStart Interstitial_Android"));
    closeAd();
    EXPECT_FALSE(panelShown());

    // Slot 1 has failed at start-up and on every retry: the retries come 5, 10, 20, 40 ...
    // seconds apart, and never closer than that however long the run.
    std::vector<double> failures;
    const std::string failed = "interstitial ad1 failed to load an ad with error : No fill.";
    int seen = count(failed);
    const double from = engine.clock().realTime();
    while (engine.clock().realTime() - from < 1300) {
        engine.runFrames(30);
        for (int c = count(failed); seen < c; ++seen) failures.push_back(engine.clock().realTime());
    }
    ASSERT_GE(failures.size(), 6u);
    for (size_t i = 1; i < failures.size(); ++i) {
        const double gap = failures[i] - failures[i - 1];
        EXPECT_GE(gap, 5.0) << i;
        EXPECT_LE(gap, 300.0 + 1.0) << i;
        if (i >= 2) {
            EXPECT_GE(gap + 1.0, std::min(300.0, 2 * (failures[i - 1] - failures[i - 2]))) << i;
        }
    }
    EXPECT_NEAR(failures.back() - failures[failures.size() - 2], 300.0, 1.0);
}

TEST_F(AdsTest, ABannerHiddenBeforeItsAdLoadedStaysHidden) {
    MobAdsNetwork& m = make(settings(1.0), 2.1);  // initialised; the banner is loading
    ASSERT_TRUE(m.bannerView);
    m.HideBanner();
    seconds(1.2);
    SceneNode* banner = engine.findNode("DontDestroyOnLoad:testAds/banner");
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_EQ(m.statusOfBanner, BannerStatus::Hide);
    m.ShowBanner();
    EXPECT_TRUE(banner->activeSelf());
    // The custom banner, hidden by nobody, showed when it loaded.
    EXPECT_TRUE(engine.findNode("DontDestroyOnLoad:testAds/rectangleBanner")->activeSelf());
    m.RemoveBanner();
    EXPECT_FALSE(m.bannerView);
    engine.runFrames(1);
    EXPECT_FALSE(engine.findNode("DontDestroyOnLoad:testAds/banner"));
}

TEST_F(AdsTest, AResumeRightAfterAFullScreenAdShowsNoAppOpenAdTheNextOneDoes) {
    MobAdsNetwork& m = make();
    m.AppOpenRequired = true;
    m.ShowInterstitial();
    seconds(2.1);
    // Coming back while the interstitial shows: nothing.
    engine.applicationPause(true);
    engine.applicationPause(false);
    EXPECT_EQ(count("Showing app open ad."), 0);
    closeAd();
    ASSERT_TRUE(m.isAdClosed);
    engine.applicationPause(true);
    engine.applicationPause(false);
    EXPECT_FALSE(m.isAdClosed);
    EXPECT_EQ(count("Showing app open ad."), 0);
    engine.applicationPause(true);
    engine.applicationPause(false);
    EXPECT_EQ(count("Showing app open ad."), 1);
    engine.runFrames(2);
    EXPECT_TRUE(m.isAppOpenRunning);
    for (const char* line : {"App open ad full screen content opened.",
                             "App open ad recorded an impression.", "App open ad paid 1500 USD."})
        EXPECT_EQ(count(line), 1) << line;
    engine.applicationPause(false);  // while it shows: not again
    EXPECT_EQ(count("Showing app open ad."), 1);
    closeAd();
    EXPECT_FALSE(m.isAppOpenRunning);
    EXPECT_EQ(count("App open ad full screen content closed."), 1);
    EXPECT_EQ(count("Loading the app open ad."), 2);
    // The new one has not loaded yet.
    engine.applicationPause(false);
    EXPECT_EQ(count("App open ad is not ready yet."), 1);
}

TEST_F(AdsTest, WithoutTheAppOpenSettingAResumeDoesNothing) {
    MobAdsNetwork& m = make();
    ASSERT_FALSE(m.AppOpenRequired);
    engine.applicationPause(true);
    engine.applicationPause(false);
    EXPECT_EQ(count("Showing app open ad."), 0);
}

TEST_F(AdsTest, ARewardedAdWithNothingToShowFailsAtOnceAndAsksForANewOne) {
    SimulatedAdSettings s = settings();
    s.fill = 0;
    s.fallbackSupported = false;
    MobAdsNetwork& m = make(s);
    ASSERT_FALSE(m.isRewardedAdLoaded);
    int ok = 0, failed = 0;
    m.ShowRewardedAd([&] { ++ok; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ok, 0);
    const int before = count("Rewarded ad failed to load an ad with error : No fill.");
    seconds(0.2);
    EXPECT_EQ(count("Rewarded ad failed to load an ad with error : No fill."), before + 1);
}

TEST_F(AdsTest, ARewardedAdRewardsOnceWatchedAndReloadsWhenClosed) {
    MobAdsNetwork& m = make();
    ASSERT_TRUE(m.isRewardedAdLoaded);
    int ok = 0, failed = 0;
    m.ShowRewardedAd([&] { ++ok; }, [&] { ++failed; });
    engine.runFrames(2);
    EXPECT_EQ(count("Rewarded opened."), 1);
    EXPECT_TRUE(m.isAdRunning);
    EXPECT_FALSE(m.isRewardedAdLoaded) << "the ad shown is used up";
    seconds(2.1);
    closeAd();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(count("Rewarded ad full screen content closed."), 1);
    EXPECT_TRUE(m.isAdClosed);
    EXPECT_FALSE(m.isAdRunning);
    seconds(0.3);
    EXPECT_EQ(count("Rewarded ad loaded with response : "), 2);
    EXPECT_TRUE(m.isRewardedAdLoaded);
    // Closed before the reward is earned: the failure action, once.
    m.ShowRewardedAd([&] { ++ok; }, [&] { ++failed; });
    engine.runFrames(2);
    closeAd();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(failed, 1);
}

// The fallback network's rewarded ad rewards only a view watched to its end.
TEST_F(AdsTest, AFallbackRewardedAdRewardsOnlyACompletedView) {
    SimulatedAdSettings s = settings();
    s.fill = 0;  // the primary network has nothing
    MobAdsNetwork& m = make(s);
    struct Case {
        double watched;
        bool rewarded;
        const char* logged;
    } cases[] = {
        {2.1, true, "Fallback ad network: OnFallbackShowComplete Rewarded_Android COMPLETED"},
        {0.5, false, "Fallback ad network: OnFallbackShowComplete Rewarded_Android SKIPPED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        int ok = 0, failed = 0;
        m.ShowRewardedAd([&] { ++ok; }, [&] { ++failed; });
        engine.runFrames(2);
        ASSERT_TRUE(fullScreenShows());
        seconds(c.watched);
        closeAd();
        EXPECT_TRUE(has(c.logged));
        EXPECT_EQ(ok, c.rewarded ? 1 : 0);
        EXPECT_EQ(failed, c.rewarded ? 0 : 1);
        seconds(0.3);  // the placement loads again
    }
}

// Whatever state the networks are in, every request ends in exactly one of its two calls, and
// a second request after a show is served (by the fallback while the primary ad reloads).
TEST_F(AdsTest, EveryRewardedRequestEndsInExactlyOneOfItsCalls) {
    struct Outcome {
        int ok = 0, failed = 0;
    };
    std::vector<Outcome> outcomes(5);
    auto ask = [&](size_t i) {
        ads->ShowRewardedAd([&, i] { ++outcomes[i].ok; }, [&, i] { ++outcomes[i].failed; });
    };
    make(settings(0.5), 3.0);
    ask(0);  // the primary ad, watched
    engine.runFrames(2);
    ask(1);  // while it shows: refused at once
    EXPECT_EQ(outcomes[1].failed, 1);
    seconds(2.1);
    closeAd();
    ask(2);  // the primary ad is reloading: the fallback's, closed at once (skipped)
    engine.runFrames(2);
    ASSERT_TRUE(fullScreenShows());
    closeAd();
    EXPECT_EQ(outcomes[2].failed, 1);
    ask(3);  // both are reloading: the fallback's show fails
    seconds(0.1);
    EXPECT_TRUE(has("Fallback ad network: OnFallbackShowFailure Rewarded_Android NOT_READY"));
    EXPECT_EQ(outcomes[3].failed, 1);
    seconds(1);
    ask(4);  // the primary ad loaded again, watched
    engine.runFrames(2);
    seconds(2.1);
    closeAd();
    for (size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].ok + outcomes[i].failed, 1) << i;
    }
    EXPECT_EQ(outcomes[0].ok, 1);
    EXPECT_EQ(outcomes[4].ok, 1);
    seconds(10);  // nothing arrives later
    for (size_t i = 0; i < outcomes.size(); ++i)
        EXPECT_EQ(outcomes[i].ok + outcomes[i].failed, 1) << i;
}

TEST_F(AdsTest, ARewardedAdThatFailsToOpenRunsTheFailureOnce) {
    SimulatedAdSettings s = settings();
    s.failShow = true;
    MobAdsNetwork& m = make(s);
    int ok = 0, failed = 0;
    for (int i = 1; i <= 2; ++i) {
        m.ShowRewardedAd([&] { ++ok; }, [&] { ++failed; });
        seconds(0.2);
        EXPECT_EQ(failed, i);
    }
    EXPECT_TRUE(
        hasError("Rewarded failed  with error : The ad failed to show (simulated failure)."));
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(m.isAdRunning);
}

TEST_F(AdsTest, EveryFailedLoadIsLoggedWithTheNetworksError) {
    SimulatedAdSettings s = settings();
    s.fill = 0;
    s.fallbackFill = 0;
    s.fallbackInitFails = true;
    MobAdsNetwork& m = make(s);
    for (const char* line : {"interstitial ad1 failed to load an ad with error : No fill.",
                             "interstitial ad2 failed to load an ad with error : No fill.",
                             "interstitial ad3 failed to load an ad with error : No fill.",
                             "Rewarded ad failed to load an ad with error : No fill.",
                             "app open ad failed to load an ad with error : No fill."})
        EXPECT_TRUE(hasError(line)) << line;
    EXPECT_TRUE(has("Fallback ad network: OnInitializationFailed INTERNAL_ERROR"));
    EXPECT_FALSE(m.isAdLoad);
    m.ShowInterstitial();
    EXPECT_FALSE(panelShown());
}

TEST_F(AdsTest, AnUnfilledStartStillOpensTheMenuOnceFourSecondsAfterInitialising) {
    SimulatedAdSettings s = settings();
    s.fill = 0;
    make(s, 0.05);
    seconds(4.04);
    EXPECT_EQ(count("scene loaded: 0MainScene"), 0);
    seconds(0.1);
    EXPECT_EQ(count("scene loaded: 0MainScene"), 1);
    EXPECT_EQ(LoadingManager::PreviousScene(engine), "0MainScene");
}

// --- the consent panel component ---

struct ConsentPanelRun {
    bool stored;
    const char* press;  // "" for none
    int storedValue;
    bool panelShown;
    bool initialised;
};

class ConsentPanel : public AdsTest, public ::testing::WithParamInterface<ConsentPanelRun> {};

TEST_P(ConsentPanel, EitherAnswerIsStoredAndStartsTheAds) {
    const ConsentPanelRun& r = GetParam();
    SimulatedAdSettings s = settings();
    s.consent = SimulatedAdSettings::Consent::Denied;  // the manager alone would not start them
    if (r.stored) engine.settings().setInt("ConsentSet", 1);
    MobAdsNetwork& m = make(s, 0.5);
    ASSERT_FALSE(m.initialized);
    SceneNode& holder = engine.createNode("consent");
    SceneNode& panel = engine.createNode("consentPanel", &holder);
    auto& c = holder.addComponent<ConcentAndPolicy>();
    c.consentPanel = &panel;
    engine.runFrames(1);
    if (*r.press) c.callStep(r.press);
    seconds(0.5);
    EXPECT_EQ(panel.activeSelf(), r.panelShown);
    EXPECT_EQ(m.initialized, r.initialised);
    if (r.storedValue >= 0) {
        EXPECT_EQ(engine.settings().getInt("ConsentSet"), r.storedValue);
    } else {
        EXPECT_FALSE(engine.settings().hasKey("ConsentSet"));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentPanel,
                         ::testing::Values(ConsentPanelRun{false, "", -1, true, false},
                                           ConsentPanelRun{false, "Accept", 1, false, true},
                                           ConsentPanelRun{false, "Decline", 0, false, true},
                                           ConsentPanelRun{true, "", 1, false, true}));

}  // namespace
}  // namespace kk
