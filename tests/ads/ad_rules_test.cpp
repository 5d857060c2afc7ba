// The two profiles of the ad rules, each rule in both: under the families rules no full-screen
// ad before a finished dish and no app-open ad, a finger-wide close control, an ad panel that
// never stands alone, one banner at a time and never over a kitchen's play area, a panel or a
// fade, child-directed requests without the advertising id, and icons framed as ads; under the
// plain rules everything as the ad manager first did it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ads/icon_ad_slot.h"
#include "ads/server_icon_ad.h"
#include "ads_fixture.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

class AdRulesTest : public test::AdsTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        families = GetParam();
    }

    SceneNode* testAd(const char* name) {
        return engine.findNode(std::string("DontDestroyOnLoad:testAds/") + name);
    }
    bool shows(const char* name) {
        SceneNode* n = testAd(name);
        return n && n->activeInHierarchy();
    }
    bool bannerShows() { return shows("banner"); }
    int requestsOf(const std::string& format) {
        const auto& all = simulatedAdRequests(engine);
        return int(std::count_if(all.begin(), all.end(),
                                 [&](const RecordedAdRequest& r) { return r.format == format; }));
    }
    /// A later trip through the loading screen (not the first after start-up) asking for an
    /// interstitial, after a finished dish when `dish` says so; the panel's 2 s then pass.
    void trip(MobAdsNetwork& m, bool dish) {
        LoadingManager::PreviousScene(engine).clear();
        if (dish) m.DishFinished();
        m.ShowInterstitial();
        seconds(2.1);
    }
    /// A screen of `width` x `height` pixels.
    void screen(int width, int height) {
        engine.camera().screenWidth = width;
        engine.camera().screenHeight = height;
    }
    /// The banner's left and right edges in screen pixels.
    std::pair<float, float> bannerEdges() {
        SceneNode* b = testAd("banner");
        const Vec3 p = b->worldPosition();
        const RectData& r = b->rect();
        const Camera& c = engine.camera();
        const float left = p.x - r.pivot.x * r.size.x;
        return {c.worldToScreen({left, p.y, 0}).x, c.worldToScreen({left + r.size.x, p.y, 0}).x};
    }
};

INSTANTIATE_TEST_SUITE_P(Profiles, AdRulesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Families" : "Plain"; });

TEST_P(AdRulesTest, NoAppOpenAdAtLaunchOrResumeUnderTheFamiliesRules) {
    MobAdsNetwork& m = make();
    m.AppOpenRequired = true;
    EXPECT_EQ(requestsOf("appOpen"), families ? 0 : 1);
    engine.applicationPause(true);
    engine.applicationPause(false);
    engine.runFrames(2);
    EXPECT_EQ(count("Showing app open ad."), families ? 0 : 1);
    EXPECT_EQ(m.isAppOpenRunning, !families);
    EXPECT_EQ(fullScreenShows(), !families);
}

TEST_P(AdRulesTest, AnInterstitialComesOnlyOnTheTripAfterAFinishedDish) {
    MobAdsNetwork& m = make();
    // The first trip after start-up never shows one, finished dish or not.
    m.DishFinished();
    LoadingManager::PreviousScene(engine) = "0MainScene";
    m.ShowInterstitial();
    seconds(2.1);
    EXPECT_FALSE(fullScreenShows());

    // Later trips: under the families rules only the one after a finished dish, once per dish.
    struct Trip {
        bool dishFinished;
        bool familiesShows;
    };
    for (Trip t : {Trip{false, true}, Trip{true, true}, Trip{false, false}, Trip{true, true}}) {
        // The first row: the dish finished before the first trip is still owed its ad.
        trip(m, t.dishFinished);
        const bool expected = families ? t.familiesShows : true;
        EXPECT_EQ(fullScreenShows(), expected) << "dish finished: " << t.dishFinished;
        if (fullScreenShows()) closeAd();
        seconds(0.3);  // the closed slot reloads
    }
    EXPECT_EQ(count("Interstitial not shown: no dish finished since the last one."),
              families ? 1 : 0);

    // The fallback network's interstitial, asked for directly, keeps the same rule.
    for (bool dish : {false, true}) {
        if (dish) m.DishFinished();
        m.ShowFallbackInterstitial();
        engine.runFrames(2);
        EXPECT_EQ(fullScreenShows(), !families || dish) << "dish finished: " << dish;
        if (fullScreenShows()) closeAd();
        seconds(0.3);
    }
}

TEST_P(AdRulesTest, AFullScreenAdClosesAtOnceByAControlAFingerWide) {
    screen(1280, 720);
    MobAdsNetwork& m = make();
    trip(m, true);
    m.ShowRewardedAd(nullptr, nullptr);  // refused while the interstitial shows: one at a time
    for (const char* which : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(which);
        ASSERT_TRUE(fullScreenShows());
        SceneNode* close = testAd("fullScreenAd/close");
        ASSERT_TRUE(close && close->activeInHierarchy());
        const float px = close->rect().size.x * engine.camera().pixelsPerUnit();
        if (families)
            EXPECT_GE(px, 90.0f);
        else
            EXPECT_NEAR(px, 0.9f * 72, 0.5f);  // the plain test ads' control
        closeAd();
        EXPECT_FALSE(fullScreenShows());
        seconds(0.3);
        m.ShowRewardedAd(nullptr, nullptr);
        engine.runFrames(2);
    }
}

TEST_P(AdRulesTest, TheAdPanelNeverStandsLongWithNoAdOverIt) {
    // A network that takes 10 s to open its ad once asked to show it.
    SimulatedAdSettings s = settings();
    s.openDelay = 10;
    MobAdsNetwork& m = make(s);
    LoadingManager::PreviousScene(engine).clear();
    m.DishFinished();
    m.ShowInterstitial();
    ASSERT_TRUE(panelShown());
    seconds(2.9);
    EXPECT_TRUE(panelShown());
    seconds(0.2);
    EXPECT_EQ(panelShown(), !families);
    EXPECT_EQ(count("Ad panel hidden: no ad opened over it."), families ? 1 : 0);
    // The show the panel started goes with it: under the families rules the ad, due 12 s after
    // the panel, never opens; under the plain rules it opens over the panel.
    EXPECT_EQ(count("Interstitial show cancelled: its panel went before it opened."),
              families ? 1 : 0);
    seconds(9.1);
    EXPECT_EQ(m.isAdRunning, !families);
    EXPECT_EQ(fullScreenShows(), !families);
    EXPECT_EQ(count("Interstitial opened."), families ? 0 : 1);
    if (!families) {
        EXPECT_TRUE(panelShown());
        closeAd();
    }
    EXPECT_FALSE(panelShown());
    seconds(0.3);  // the slot whose ad was used up loads another
    EXPECT_TRUE(m.interstitial1 && m.interstitial1->canShowAd());
}

// Every full-screen format shown from the menu by a network slow to open: under the families rules
// a kitchen loaded before it opened cancels the show (a rewarded request fails, once), and what
// the network says of it later is ignored; under the plain rules the ad opens over the kitchen.
struct LateShow {
    const char* name;
    bool primaryFill;
    const char* opened;     // the manager's line for an open
    const char* cancelled;  // its line for the cancel
};
const LateShow kLateShows[] = {
    {"interstitial", true, "Interstitial opened.",
     "Interstitial show cancelled: a kitchen was loaded before it opened."},
    {"fallback interstitial", false,
     "Fallback ad network: OnFallbackShowStart Interstitial_Android",
     "Fallback ad network: show of Interstitial_Android cancelled: a kitchen was loaded "
     "before it opened."},
    {"rewarded", true, "Rewarded opened.",
     "Rewarded show cancelled: a kitchen was loaded before it opened."},
    {"fallback rewarded", false, "Fallback ad network: OnFallbackShowStart Rewarded_Android",
     "Fallback ad network: show of Rewarded_Android cancelled: a kitchen was loaded before "
     "it opened."},
};

void PrintTo(const LateShow& c, std::ostream* os) { *os << c.name; }

class LateShowTest : public test::AdsTest,
                     public ::testing::WithParamInterface<std::tuple<bool, LateShow>> {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        families = std::get<0>(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Formats, LateShowTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kLateShows)),
                         [](const auto& info) {
                             std::string name =
                                 std::string(std::get<0>(info.param) ? "Families_" : "Plain_") +
                                 std::get<1>(info.param).name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_P(LateShowTest, AShowNotOpenWhenAKitchenLoadsIsCancelled) {
    const LateShow& c = std::get<1>(GetParam());
    SimulatedAdSettings s = settings();
    s.openDelay = 5;
    s.fill = c.primaryFill ? 1 : 0;
    MobAdsNetwork& m = make(s);
    m.AdPanal = {};  // no panel: only the kitchen's load stops the show
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    const bool rewarded = std::string(c.name).find("rewarded") != std::string::npos;
    std::shared_ptr<FullScreenAd> shown;
    int ok = 0, failed = 0;
    if (rewarded) {
        shown = m.rewardedAd;
        m.ShowRewardedAd([&] { ++ok; }, [&] { ++failed; });
    } else {
        shown = m.interstitial1;
        m.DelayForAd();
    }
    seconds(1);
    ASSERT_TRUE(engine.loadSceneNow("4Dosa"));
    seconds(6);
    EXPECT_EQ(count(c.opened), families ? 0 : 1);
    EXPECT_EQ(count(c.cancelled), families ? 1 : 0);
    EXPECT_EQ(fullScreenShows(), !families);
    EXPECT_EQ(m.isAdRunning, !families);
    if (rewarded) {
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(failed, families ? 1 : 0);
    }
    if (!families) return;
    // A network that opens it all the same: the manager takes no notice.
    if (shown) {
        ASSERT_TRUE(shown->onAdFullScreenContentOpened);
        shown->onAdFullScreenContentOpened();
        shown->onAdFullScreenContentClosed();
    } else {
        const std::string placement = rewarded ? "Rewarded_Android" : "Interstitial_Android";
        m.OnFallbackShowStart(placement);
        m.OnFallbackShowComplete(placement, FallbackShowCompletion::Completed);
    }
    EXPECT_EQ(count(c.opened), 0);
    EXPECT_FALSE(m.isAdRunning);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, rewarded ? 1 : 0);
    if (shown && !rewarded) {
        EXPECT_EQ(count("Interstitial opened after its show was cancelled: ignored."), 1);
        EXPECT_TRUE(m.interstitial1 && m.interstitial1->canShowAd())
            << "the late close left the reloaded slot alone";
    }
}

// The plain rules' app-open ad, slow to open, still opens over a kitchen, as it always has.
TEST_P(AdRulesTest, AnAppOpenAdSlowToOpenOpensOverAKitchenOnlyUnderThePlainRules) {
    SimulatedAdSettings s = settings();
    s.openDelay = 5;
    MobAdsNetwork& m = make(s);
    m.AppOpenRequired = true;
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    engine.applicationPause(true);
    engine.applicationPause(false);
    seconds(1);
    ASSERT_TRUE(engine.loadSceneNow("4Dosa"));
    seconds(6);
    EXPECT_EQ(count("App open ad full screen content opened."), families ? 0 : 1);
    EXPECT_EQ(m.isAppOpenRunning, !families);
}

// The interstitial a finished dish earns is for the trip straight back from its kitchen through
// the loading screen, and for no later trip: not after the kitchen was left for the menu without
// the loading screen, nor on the way out of another kitchen left unfinished (its home button).
struct TripAfterDish {
    const char* name;
    std::vector<const char*> after;  // scenes loaded after the last bite, in order
    bool familiesShows;
};

void PrintTo(const TripAfterDish& c, std::ostream* os) { *os << c.name; }

class TripAfterDishTest : public test::AdsTest,
                          public ::testing::WithParamInterface<std::tuple<bool, TripAfterDish>> {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        families = std::get<0>(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(
    Trips, TripAfterDishTest,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(
            TripAfterDish{"next_button_through_the_loading_screen", {"1.0LoadingScene"}, true},
            TripAfterDish{"straight_to_the_menu_then_into_a_kitchen",
                          {"0MainScene", "1.0LoadingScene"},
                          false},
            TripAfterDish{
                "home_from_another_kitchen_left_unfinished",
                {"1.0LoadingScene", "0MainScene", "1.0LoadingScene", "3Samosay", "1.0LoadingScene"},
                false},
            TripAfterDish{
                "the_same_kitchen_again_left_unfinished", {"4Dosa", "1.0LoadingScene"}, false})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "Families_" : "Plain_") +
               std::get<1>(info.param).name;
    });

TEST_P(TripAfterDishTest, OnlyTheTripStraightBackFromTheFinishedDishShowsTheInterstitial) {
    const TripAfterDish& c = std::get<1>(GetParam());
    MobAdsNetwork& m = make();
    ASSERT_TRUE(engine.loadSceneNow("4Dosa"));
    engine.runFrames(1);
    m.DishFinished();
    for (const char* scene : c.after) {
        ASSERT_TRUE(engine.loadSceneNow(scene));
        engine.runFrames(1);
    }
    LoadingManager::PreviousScene(engine).clear();
    m.ShowInterstitial();
    seconds(2.1);
    EXPECT_EQ(fullScreenShows(), families ? c.familiesShows : true);
}

TEST_P(AdRulesTest, InAKitchenTheBannerSitsOnlyInAStripBesideThePlayArea) {
    MobAdsNetwork& m = make();
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    m.ShowBanner();
    engine.runFrames(2);
    EXPECT_TRUE(bannerShows());  // the menu's place at the top
    // The medium rectangle only under the plain rules: one placement at a time.
    EXPECT_EQ(requestsOf("mediumRectangle"), families ? 0 : 1);
    EXPECT_EQ(shows("rectangleBanner"), !families);

    struct Screen {
        int width, height;
        bool stripHoldsBanner;  // the strip beside the 4:3 play area is 288 px or wider
    };
    for (Screen sc : {Screen{1280, 720, false}, Screen{1024, 768, false}, Screen{1560, 720, true},
                      Screen{2400, 1080, true}}) {
        SCOPED_TRACE(std::to_string(sc.width) + "x" + std::to_string(sc.height));
        screen(sc.width, sc.height);
        ASSERT_TRUE(engine.loadSceneNow("2CholayBathuray"));
        m.ShowBanner();
        engine.runFrames(2);
        EXPECT_EQ(bannerShows(), !families || sc.stripHoldsBanner);
        if (!bannerShows()) continue;
        const ScreenRect v = engine.camera().viewport();
        const float playLeft = v.x + (v.width - v.height * Camera::kNarrowestAspect) / 2;
        const auto [left, right] = bannerEdges();
        if (families) {
            EXPECT_LE(right, playLeft + 0.5f);
            EXPECT_GE(left, v.x - 0.5f);
        } else {
            EXPECT_GT(right, playLeft);  // top centre, over the kitchen
        }
    }
    // Back in the menu the banner is at the top centre again.
    screen(1280, 720);
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    engine.runFrames(2);
    EXPECT_TRUE(bannerShows());
    const auto [left, right] = bannerEdges();
    EXPECT_NEAR((left + right) / 2, 640, 1);
}

TEST_P(AdRulesTest, NoBannerOverAPanelAFadeOrAnotherAd) {
    MobAdsNetwork& m = make();
    ASSERT_TRUE(engine.loadSceneNow("0MainScene"));
    m.ShowBanner();
    engine.runFrames(2);
    ASSERT_TRUE(bannerShows());

    // Images of the scene: only an opaque one over the whole screen, above the backdrop, covers.
    struct Image {
        const char* what;
        int sortingOrder;
        Vec2 size;
        float alpha;
        bool covers;
    };
    for (Image im : {Image{"a panel's dim", 20, {30, 12}, 0.6f, true},
                     Image{"a fade half way", 100, {40, 20}, 0.5f, true},
                     Image{"a fade at rest (clear)", 100, {40, 20}, 0, false},
                     Image{"the backdrop", -15, {22.4f, 10}, 1, false},
                     Image{"a board on no dim", 31, {8, 5.6f}, 1, false}}) {
        SCOPED_TRACE(im.what);
        SceneNode& n = engine.createNode("cover");
        n.addComponent<Canvas>().sortingOrder = im.sortingOrder;
        n.rect().size = im.size;
        n.addComponent<UiImage>().color = {0, 0, 0, im.alpha};
        engine.runFrames(1);
        EXPECT_EQ(bannerShows(), !families || !im.covers);
        engine.destroyImmediate(n);
        engine.runFrames(1);
        EXPECT_TRUE(bannerShows());
    }
    {
        // Presses held off, as through a fade between a kitchen's stages.
        EventSystem::PressBlock block = engine.eventSystem().blockPresses();
        engine.runFrames(1);
        EXPECT_EQ(bannerShows(), !families);
    }
    engine.runFrames(1);
    EXPECT_TRUE(bannerShows());

    // The ad panel and the full-screen ad over it: one placement at a time.
    LoadingManager::PreviousScene(engine).clear();
    m.DishFinished();
    m.ShowInterstitial();
    engine.runFrames(1);
    EXPECT_EQ(bannerShows(), !families);
    seconds(2.1);
    ASSERT_TRUE(fullScreenShows());
    EXPECT_EQ(bannerShows(), !families);
    closeAd();
    EXPECT_TRUE(bannerShows());

    // A banner the game hid stays hidden whatever the screen allows.
    m.HideBanner();
    engine.runFrames(2);
    EXPECT_FALSE(bannerShows());
    m.ShowBanner();
    engine.runFrames(1);
    EXPECT_TRUE(bannerShows());
}

TEST_P(AdRulesTest, EveryRequestIsChildDirectedAndADeclinedConsentStaysDeclined) {
    SimulatedAdSettings s = settings();
    s.consent = SimulatedAdSettings::Consent::Denied;
    MobAdsNetwork& m = make(s);
    EXPECT_TRUE(simulatedAdRequests(engine).empty());  // the menu comes without ads
    m.InitializeAds();                                 // as the menu's privacy panel does later
    seconds(1.0);
    const auto& requests = simulatedAdRequests(engine);
    std::set<std::string> formats;
    for (const RecordedAdRequest& r : requests) {
        SCOPED_TRACE(r.network + " " + r.format);
        formats.insert(r.format);
        EXPECT_EQ(r.request.childDirected, families);
        EXPECT_EQ(r.request.underAgeOfConsent, families);
        EXPECT_EQ(r.request.nonPersonalized, families);
        EXPECT_EQ(r.advertisingId, families ? "" : kSimulatedAdvertisingId);
    }
    std::set<std::string> expected{"banner", "interstitial", "rewarded", "Interstitial_Android",
                                   "Rewarded_Android"};
    if (!families) expected.insert({"mediumRectangle", "appOpen"});
    EXPECT_EQ(formats, expected);
}

TEST_P(AdRulesTest, AnIconShowsInTheFrameThatMarksItAsAnAd) {
    installSimulatedAds(engine, settings());
    useAdRules(engine, AdRules::profile(families), /*fixed=*/true);
    auto& feed = engine.createNode("serverIconAd").addComponent<ServerIconAD>();
    auto record = std::make_shared<IconAd>();
    record->id = 1;
    record->active = true;
    record->ready = true;
    record->spriteRunTime = engine.assets().sprite("art/ads/test_banner.png");
    feed.fetchedAds.push_back(record);
    feed.adsFetched = true;

    SceneNode& slot = engine.createNode("iconAd1");
    slot.rect().size = {1.5f, 1.5f};
    slot.addComponent<UiImage>();
    slot.addComponent<Button>();
    SceneNode& frame = engine.createNode("frame", &slot);
    frame.setActive(false);
    frame.addComponent<UiImage>().sprite = engine.assets().sprite("art/ads/icon_frame.png");
    slot.addComponent<IconAdSlot>().indexOfAd = 1;
    seconds(0.6);
    ASSERT_TRUE(frame.activeSelf());
    EXPECT_EQ(frame.getComponent<UiImage>()->sprite->name,
              families ? "art/ads/icon_ad_frame.png" : "art/ads/icon_frame.png");
}

TEST(AdRulesChoice, TheRunsChoiceHoldsOverTheManagersSetting) {
    Engine engine;
    engine.setSceneSource([](Engine&, const std::string&, Scene&, std::string&) { return true; });
    EXPECT_TRUE(adRules(engine).families);  // no networks yet: the families rules
    EXPECT_FALSE(useAdRules(engine, AdRules::profile(false)));
    EXPECT_TRUE(engine.os().gateRequired);
    installSimulatedAds(engine, SimulatedAdSettings{});
    // The gate follows a changed profile, and leaves its own switch alone on the same one.
    ASSERT_TRUE(useAdRules(engine, AdRules::profile(false)));
    EXPECT_FALSE(engine.os().gateRequired);
    engine.os().gateRequired = true;
    ASSERT_TRUE(useAdRules(engine, AdRules::profile(false)));
    EXPECT_TRUE(engine.os().gateRequired);
    ASSERT_TRUE(useAdRules(engine, AdRules::profile(true)));
    EXPECT_TRUE(engine.os().gateRequired);
    ASSERT_TRUE(useAdRules(engine, AdRules::profile(false), /*fixed=*/true));
    EXPECT_FALSE(engine.os().gateRequired);
    // A manager whose scene asks for the families rules registers: the run's choice stays.
    auto& m = engine.createNode("MobAdsNetwork").addComponent<MobAdsNetwork>();
    EXPECT_TRUE(m.families);
    EXPECT_FALSE(m.rules().families);
    EXPECT_FALSE(useAdRules(engine, AdRules::profile(true)));
    EXPECT_FALSE(adRules(engine).families);
    EXPECT_FALSE(engine.os().gateRequired);
}

}  // namespace
}  // namespace kk
