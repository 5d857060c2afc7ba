// The ad manager's parts on their own: the load back-off, the interstitial slots' order, the
// banner placement (its rule, and being told by the screen's covers), the rewarded and app-open
// flows, the menu start-up, the custom banner, and a run with no networks installed.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "run/screen_covers.h"

namespace kk {
namespace {

using test::AdsTest;

TEST(LoadBackOff, WaitsDoubleFromFiveSecondsUpToFiveMinutesAndStartOverAfterASuccess) {
    LoadBackOff b;
    std::vector<double> waits;
    for (int i = 0; i < 9; ++i) waits.push_back(b.failed());
    EXPECT_EQ(waits, (std::vector<double>{5, 10, 20, 40, 80, 160, 300, 300, 300}));
    // Each failure and the success make the retries asked before unwanted.
    const uint64_t t = b.ticket();
    b.succeeded();
    EXPECT_NE(b.ticket(), t);
    EXPECT_EQ(b.failed(), 5);
    // Many failures never overflow the wait.
    for (int i = 0; i < 100; ++i) b.failed();
    EXPECT_EQ(b.failed(), 300);
}

TEST_F(AdsTest, TheSlotsAreTakenInTheOrderOneTwoThreeAndAnEmptyOneIsSkipped) {
    MobAdsNetwork& m = make();
    const InterstitialSlots& slots = m.slots();
    ASSERT_EQ(slots.firstReady(), 1);
    // The facade's fields are the slots themselves.
    EXPECT_EQ(&m.interstitial2, &slots.ad(2));
    empty(m.interstitial1);
    EXPECT_EQ(slots.firstReady(), 2);
    empty(m.interstitial2);
    EXPECT_EQ(slots.firstReady(), 3);
    empty(m.interstitial3);
    EXPECT_EQ(slots.firstReady(), 0);
    EXPECT_FALSE(slots.ready(1));
    m.RequestInterstitial2();
    seconds(0.2);
    EXPECT_EQ(slots.firstReady(), 2);
    EXPECT_EQ(count("Interstitial ad2 loaded with response : "), 2);
}

TEST_F(AdsTest, ARetryNoLongerWantedAsksNothing) {
    SimulatedAdSettings s = settings();
    s.fill = 0;
    make(s);
    ASSERT_TRUE(has("Interstitial ad1 load asked again in 5 s."));
    // The networks fill again and start over: slot 1 loads before its retry is due and is used
    // up; the retry, no longer wanted, asks for nothing.
    installSimulatedAds(engine, settings());
    ads->InitializeAds();
    seconds(0.5);
    ASSERT_TRUE(ads->slots().ready(1));
    empty(ads->interstitial1);
    seconds(6);
    EXPECT_EQ(count("Interstitial ad1 loaded with response : "), 1);
    EXPECT_FALSE(ads->slots().ready(1));
}

struct PlacementCase {
    const char* what;
    BannerPlacement::Screen screen;
    bool overPlayArea, overCovers;
    bool shown;
    AdPosition where;
};

class PlacementRule : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementRule, ShowsTheBannerOnlyWhereTheRulesAllow) {
    const PlacementCase& c = GetParam();
    AdPosition where = AdPosition::Top;
    EXPECT_EQ(BannerPlacement::allowed(c.screen, c.overPlayArea, c.overCovers, where), c.shown);
    if (c.shown) {
        EXPECT_EQ(where, c.where);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementRule,
    ::testing::Values(
        PlacementCase{"menu", {false, 0, 320, false}, false, false, true, AdPosition::Top},
        PlacementCase{
            "menu under a panel", {false, 0, 320, true}, false, false, false, AdPosition::Top},
        PlacementCase{"kitchen, strip too narrow",
                      {true, 100, 320, false},
                      false,
                      false,
                      false,
                      AdPosition::Top},
        PlacementCase{"kitchen, strip wide enough",
                      {true, 320, 320, false},
                      false,
                      false,
                      true,
                      AdPosition::TopLeft},
        PlacementCase{"kitchen, wide strip, a fade",
                      {true, 400, 320, true},
                      false,
                      false,
                      false,
                      AdPosition::TopLeft},
        PlacementCase{"plain rules: over the kitchen and the panel",
                      {true, 0, 320, true},
                      true,
                      true,
                      true,
                      AdPosition::Top}),
    [](const auto& info) {
        std::string n;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
        return n;
    });

class Placement : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        families = true;
    }
    bool bannerShows() {
        SceneNode* n = engine.findNode("DontDestroyOnLoad:testAds/banner");
        return n && n->activeInHierarchy();
    }
    /// A picture of the active scene: `covering` the whole screen, or a small one.
    SceneNode& picture(bool covering, float alpha = 0.6f, int order = 20) {
        SceneNode& n = engine.createNode(covering ? "dim" : "button");
        n.addComponent<Canvas>().sortingOrder = order;
        n.rect().size = covering ? Vec2{30, 12} : Vec2{1, 1};
        n.addComponent<UiImage>().color = {0, 0, 0, alpha};
        return n;
    }
};

TEST_F(Placement, ACoverThatSaysSoHidesTheBannerAtOnceAndItsGoingShowsItAgain) {
    MobAdsNetwork& m = make();
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    m.ShowBanner();
    engine.runFrames(2);
    ASSERT_TRUE(bannerShows());
    SceneNode& panel = picture(true);
    ScreenCovers::shown(panel);  // no frame runs: the placement is told
    EXPECT_FALSE(bannerShows());
    panel.setActive(false);
    ScreenCovers::hidden(panel);
    EXPECT_TRUE(bannerShows());
    // A cover shown clear (a fade at rest) hides nothing.
    SceneNode& fade = picture(true, 0);
    ScreenCovers::shown(fade);
    EXPECT_TRUE(bannerShows());
    {
        // A fade holds its cover for a scope.
        fade.getComponent<UiImage>()->color.a = 0.5f;
        ScreenCovers::Hold hold(fade);
        EXPECT_FALSE(bannerShows());
        fade.getComponent<UiImage>()->color.a = 0;
    }
    EXPECT_TRUE(bannerShows());
    // A panel that grows to cover the screen (popping in from small) is told, not found.
    SceneNode& popup = picture(false);
    engine.runFrames(1);
    ASSERT_TRUE(bannerShows());
    popup.rect().size = {30, 12};
    ScreenCovers::shown(popup);
    EXPECT_FALSE(bannerShows());
    engine.runFrames(1);
    EXPECT_FALSE(bannerShows());
    popup.setActive(false);
    ScreenCovers::hidden(popup);
    EXPECT_TRUE(bannerShows());
    // A cover left shown when its scene goes keeps nothing hidden.
    ScreenCovers::shown(panel);
    panel.setActive(true);
    engine.runFrames(1);
    EXPECT_FALSE(bannerShows());
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    engine.runFrames(1);
    EXPECT_TRUE(ScreenCovers::live(engine).empty());
    EXPECT_TRUE(bannerShows());
}

TEST_F(Placement, OnlyTheScenesScreenSizedPicturesAreLookedAtEachFrame) {
    MobAdsNetwork& m = make();
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    m.ShowBanner();
    for (int i = 0; i < 20; ++i) picture(false);
    SceneNode& dim = picture(true);
    dim.setActive(false);   // shown later by the scene itself, with no code to say so
    picture(true, 1, -15);  // the backdrop
    engine.runFrames(1);
    EXPECT_EQ(m.placement().coverCandidates(), 1u);
    EXPECT_TRUE(bannerShows());
    dim.setActive(true);
    engine.runFrames(1);
    EXPECT_FALSE(bannerShows());
    // A picture made in place of one destroyed (as many components as before) is found too.
    engine.destroyImmediate(dim);
    engine.runFrames(1);
    EXPECT_TRUE(bannerShows());
    picture(true);
    engine.runFrames(1);
    EXPECT_FALSE(bannerShows());
}

TEST_F(Placement, TheAdPanelAndAFullScreenAdHideTheBannerWhileTheyShow) {
    MobAdsNetwork& m = make();
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    m.ShowBanner();
    engine.runFrames(1);
    ASSERT_TRUE(bannerShows());
    LoadingManager::PreviousScene(engine).clear();
    m.DishFinished();
    m.ShowInterstitial();
    EXPECT_FALSE(bannerShows());  // in the call that showed the panel
    seconds(2.1);
    ASSERT_TRUE(fullScreenShows());
    EXPECT_FALSE(bannerShows());
    closeAd();
    EXPECT_TRUE(bannerShows());
}

TEST_F(AdsTest, TheCustomBannerFollowsItsWantedStateAcrossItsLoad) {
    MobAdsNetwork& m = make(settings(1.0), 2.1);  // initialised; both banners are loading
    ASSERT_TRUE(m.customBannerView);
    auto rectangle = [&] {
        SceneNode* n = engine.findNode("DontDestroyOnLoad:testAds/rectangleBanner");
        return n && n->activeSelf();
    };
    // Hidden before its ad loaded: stays hidden when it does.
    m.HideCustomBanner();
    seconds(1.2);
    EXPECT_EQ(m.statusOfCustomBanner, BannerStatus::Hide);
    EXPECT_FALSE(rectangle());
    m.ShowCustomBanner();
    EXPECT_TRUE(rectangle());
    // A new request replaces the view: the old one goes and the new one shows once loaded.
    std::shared_ptr<BannerView> first = m.customBannerView;
    m.RequestCustomBanner();
    EXPECT_NE(m.customBannerView, first);
    engine.runFrames(1);
    EXPECT_FALSE(rectangle());
    seconds(1.2);
    EXPECT_TRUE(rectangle());
    // With no view, showing asks for one in the medium-rectangle size.
    m.customBannerView->destroy();
    m.customBannerView.reset();
    const auto& requests = simulatedAdRequests(engine);
    const size_t before = requests.size();
    m.ShowCustomBanner();
    ASSERT_TRUE(m.customBannerView);
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().format, "mediumRectangle");
    seconds(1.2);
    EXPECT_TRUE(rectangle());
}

TEST_F(AdsTest, UnderTheFamiliesRulesNoCustomBannerIsAskedFor) {
    families = true;
    MobAdsNetwork& m = make();
    m.ShowCustomBanner();
    m.RequestCustomBanner();
    seconds(0.5);
    EXPECT_FALSE(m.customBannerView);
    for (const RecordedAdRequest& r : simulatedAdRequests(engine))
        EXPECT_NE(r.format, "mediumRectangle");
}

struct ResumeCase {
    const char* what;
    bool required, adRunning, adClosed, appOpenRunning;
    bool shows;
    bool closedAfter;
};

class AppOpenResume : public AdsTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(AppOpenResume, ShowsTheAppOpenAdOnlyOnAPlainReturn) {
    const ResumeCase& c = GetParam();
    MobAdsNetwork& m = make();
    ASSERT_TRUE(m.appOpenAd);
    m.AppOpenRequired = c.required;
    m.isAdRunning = c.adRunning;
    m.isAdClosed = c.adClosed;
    m.isAppOpenRunning = c.appOpenRunning;
    engine.applicationPause(true);
    EXPECT_EQ(count("Showing app open ad."), 0);  // never on the way out
    engine.applicationPause(false);
    EXPECT_EQ(count("Showing app open ad."), c.shows ? 1 : 0);
    EXPECT_EQ(m.isAdClosed, c.closedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppOpenResume,
    ::testing::Values(ResumeCase{"Plain", true, false, false, false, true, false},
                      ResumeCase{"NotRequired", false, false, false, false, false, false},
                      ResumeCase{"AdOnScreen", true, true, true, false, false, true},
                      ResumeCase{"BackFromAnAd", true, false, true, false, false, false},
                      ResumeCase{"AppOpenShowing", true, false, false, true, false, false}),
    [](const auto& info) { return info.param.what; });

TEST_F(AdsTest, AnAppOpenAdThatFailsToOpenIsLoggedAsAnError) {
    SimulatedAdSettings s = settings();
    s.failShow = true;
    MobAdsNetwork& m = make(s);
    m.AppOpenRequired = true;
    engine.applicationPause(false);
    seconds(0.2);
    EXPECT_TRUE(hasError("App open ad failed to open full screen content with error : "));
    EXPECT_FALSE(m.isAppOpenRunning);
}

TEST_F(AdsTest, MenuStartUpAsksForTheMenuOnceAndDropsItWhenTheSceneIsLeft) {
    SimulatedAdSettings s = settings();
    s.consent = SimulatedAdSettings::Consent::Denied;
    MobAdsNetwork& m = make(s, 0.5);  // consent answered: the menu without ads is waiting
    EXPECT_TRUE(m.mainMenuLoadPending());
    m.InitializeAds();  // as the privacy panel does: no second load
    seconds(3.7);
    EXPECT_FALSE(m.mainMenuLoadPending());
    EXPECT_EQ(engine.activeSceneName(), "0MainScene");
    EXPECT_EQ(LoadingManager::PreviousScene(engine), "0MainScene");
    // A later call asks again; the child leaves the menu before it is due: dropped.
    m.InitializeAds();
    ASSERT_TRUE(m.mainMenuLoadPending());
    ASSERT_TRUE(engine.loadSceneNow("2CholayBathuray"));
    engine.runFrames(1);
    EXPECT_FALSE(m.mainMenuLoadPending());
    EXPECT_TRUE(
        has("ad manager: the main menu load is dropped, 2CholayBathuray has replaced the "
            "scene it was asked from"));
    seconds(4.1);
    EXPECT_EQ(engine.activeSceneName(), "2CholayBathuray");
}

TEST_F(AdsTest, WithNoNetworksInstalledTheMenuStillOpensAndEveryAdFailsQuietly) {
    SceneNode& n = engine.createNode("MobAdsNetwork");
    SceneNode& panel = engine.createNode("AdPanal", &n);
    panel.setActive(false);
    ads = &n.addComponent<MobAdsNetwork>();
    ads->AdPanal = &panel;
    MobAdsNetwork& m = *ads;
    engine.runFrames(1);
    EXPECT_TRUE(hasError("ad manager: no ad networks installed; no ads in this run"));
    EXPECT_FALSE(engine.findNode("DontDestroyOnLoad:testAds"));  // nothing installed behind it
    m.ShowBanner();
    m.ShowCustomBanner();
    LoadingManager::PreviousScene(engine).clear();
    m.DishFinished();
    m.ShowInterstitial();
    EXPECT_FALSE(panelShown());
    m.DelayForAd();
    int failed = 0;
    m.ShowRewardedAd([] {}, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    m.LoadAppOpenAd();
    m.ShowAppOpenAd();
    m.ShowFallbackInterstitial();
    m.InitializeAds();
    seconds(4.1);
    EXPECT_EQ(engine.activeSceneName(), "0MainScene");
    EXPECT_FALSE(m.bannerView);
    EXPECT_FALSE(m.initialized);
}

}  // namespace
}  // namespace kk
