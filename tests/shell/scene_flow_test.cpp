// Start-up, the trips through the loading screen, and the registration of the run-wide objects,
// on the shipped scenes and the simulated ad networks.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/render_components.h"
#include "shell/generic_functions.h"
#include "shell/loading_manager.h"
#include "shell/main_manager.h"
#include "shell/selection_manger.h"
#include "shell_fixture.h"

namespace kk {
namespace {

using test::GameRun;
using test::ShellTest;

using FlowTest = ShellTest;

TEST_F(FlowTest, StartUpGathersConsentInitialisesBothNetworksAndOpensTheMenuFourSecondsLater) {
    GameRun& g = start();
    useAdRules(g.engine, AdRules::profile(false), /*fixed=*/true);  // app-open ads are loaded
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    // Consent answers after 0.1 s; initialisation starts then, and the menu follows 4 s later.
    g.until(0.15);
    EXPECT_EQ(g.count("Primary ad network consent updated."), 1);
    g.until(4.08);
    EXPECT_TRUE(g.in("Startup"));
    g.until(4.15);
    EXPECT_TRUE(g.in("0MainScene"));
    EXPECT_EQ(LoadingManager::PreviousScene(g.engine), "0MainScene");
    EXPECT_TRUE(g.ads().initialized);
    for (const char* line :
         {"Fallback ad network: OnInitializationComplete",
          "Interstitial ad1 loaded with response : ", "Interstitial ad2 loaded with response : ",
          "Interstitial ad3 loaded with response : ", "Rewarded ad loaded with response : ",
          "Loading the app open ad.", "App open ad loaded with response : "})
        EXPECT_EQ(g.count(line), 1) << line;
    // The services survived the load; the start-up scene's other objects did not.
    EXPECT_TRUE(g.engine.findNode("DontDestroyOnLoad:SoundManager"));
    EXPECT_TRUE(g.engine.findNode("DontDestroyOnLoad:MobAdsNetwork"));
    EXPECT_FALSE(g.engine.findNode("splash"));
}

TEST_F(FlowTest, ConsentKnownAtStartInitialisesTwiceButOpensTheMenuOnce) {
    SimulatedAdSettings s = GameRun::fastAds();
    s.consentKnown = true;
    GameRun& g = start(s);
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    // Ads could be requested at once: the menu comes 4 s after that first initialisation, and the
    // second one (from the consent answer) neither opens it again nor delays it.
    EXPECT_NEAR(g.runUntilScene("0MainScene"), 4.0, 0.02);
    g.seconds(6);
    EXPECT_EQ(g.count("scene loaded: 0MainScene"), 1);
    EXPECT_TRUE(g.ads().initialized);
}

// Privacy confirmed before the ads started asks for the menu again 4 s later. A child who has
// meanwhile closed the panel and tapped a dish keeps the dish: the loading screen opens its
// kitchen and no menu comes in between. Left alone in the menu, the menu does restart.
TEST_F(FlowTest, TheMenuReloadOfTheAdManagerReplacesOnlyTheMenuItWasAskedFrom) {
    for (bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "a dish tapped" : "left in the menu");
        SimulatedAdSettings s = GameRun::fastAds();
        s.consent = SimulatedAdSettings::Consent::Denied;
        GameRun& g = start(s);
        g.toMenu();
        g.tap("uiCanvas/settingsButton");
        g.tap("settingPanel/board/privacyButton");
        g.tap("privacyPolicyPanal/board/okButton");
        const double asked = g.now();
        EXPECT_TRUE(g.ads().mainMenuLoadPending());
        g.tap("settingPanel/board/closeButton");
        if (leaves) {
            g.until(asked + 1);
            g.tap("uiCanvas/dish3");
            ASSERT_TRUE(g.in("1.0LoadingScene"));
        }
        g.until(asked + 4.2);
        EXPECT_FALSE(g.ads().mainMenuLoadPending());
        EXPECT_EQ(g.count("scene loaded: 0MainScene"), leaves ? 1 : 2);
        EXPECT_TRUE(g.in(leaves ? "1.0LoadingScene" : "0MainScene"));
        if (leaves) {
            EXPECT_EQ(g.count("ad manager: the main menu load is dropped"), 1);
            g.runUntilScene("4Dosa", 5);
            EXPECT_TRUE(g.in("4Dosa"));
            g.seconds(6);
            EXPECT_TRUE(g.in("4Dosa"));
        }
    }
}

struct ConsentCase {
    const char* name;
    SimulatedAdSettings::Consent consent;
    bool initialised;
    const char* line;
    bool stored0;
};

class ConsentOutcome : public ShellTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentOutcome, TheMenuAlwaysOpensAndTheLogSaysWhatHappened) {
    const ConsentCase& c = GetParam();
    SimulatedAdSettings s = GameRun::fastAds();
    s.consent = c.consent;
    GameRun& g = start(s);
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    EXPECT_NEAR(g.runUntilScene("0MainScene"), 4.1, 0.03);
    g.seconds(2);
    EXPECT_EQ(g.ads().initialized, c.initialised);
    EXPECT_EQ(g.count(c.line), 1);
    EXPECT_EQ(g.engine.settings().hasKey("Consent"), c.stored0);
    if (c.stored0) {
        EXPECT_EQ(g.engine.settings().getInt("Consent"), 0);
    }
    // Without consent no ad is requested: the menu's banner request finds the network not started.
    if (!c.initialised) {
        EXPECT_FALSE(g.shown("DontDestroyOnLoad:testAds/banner"));
        EXPECT_EQ(g.count("Interstitial ad1 loaded with response : "), 0);
    } else {
        EXPECT_TRUE(g.shown("DontDestroyOnLoad:testAds/banner"));
    }
    // The menu works either way.
    g.tap("uiCanvas/dish2");
    EXPECT_TRUE(g.in("1.0LoadingScene"));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConsentOutcome,
    ::testing::Values(ConsentCase{"granted", SimulatedAdSettings::Consent::Granted, true,
                                  "Primary ad network consent updated.", false},
                      ConsentCase{"denied", SimulatedAdSettings::Consent::Denied, false,
                                  "Primary ad network consent updated.", false},
                      ConsentCase{"error", SimulatedAdSettings::Consent::Error, false,
                                  "Failed to gather consent with error: ", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, FirstTripThroughTheLoadingScreenShowsNoInterstitialTheSecondOneDoes) {
    GameRun& g = start();
    // The plain ad rules: the way back shows an interstitial though no dish was finished.
    useAdRules(g.engine, AdRules::profile(false), /*fixed=*/true);
    g.toMenu();
    MobAdsNetwork& ads = g.ads();

    g.tap("uiCanvas/dish1");
    ASSERT_TRUE(g.in("1.0LoadingScene"));
    EXPECT_EQ(MainManager::selectedSceneName(g.engine), "2CholayBathuray");
    const double loaded = g.now();
    g.until(loaded + 1.55);  // ShowAds has asked: nothing shows on the first trip
    EXPECT_FALSE(ads.AdPanal->activeSelf());
    EXPECT_FALSE(ads.isInvoking("DelayForAd"));
    EXPECT_NEAR(g.runUntilScene("2CholayBathuray"), 4.0 - 1.55, 0.02);
    EXPECT_EQ(LoadingManager::PreviousScene(g.engine), "");

    // Back through the loading screen: the panel at 1.5 s, the ad 2 s later, the menu at 4 s
    // while the ad still shows.
    g.nextToMenu();
    ASSERT_TRUE(g.in("1.0LoadingScene"));
    EXPECT_TRUE(MainManager::showAdNow(g.engine));
    const double second = g.now();
    g.until(second + 1.55);
    EXPECT_TRUE(ads.AdPanal->activeSelf());
    g.until(second + 3.55);
    EXPECT_EQ(g.count("Interstitial opened."), 1);
    EXPECT_TRUE(ads.isAdRunning);
    g.until(second + 4.05);
    EXPECT_TRUE(g.in("0MainScene"));
    g.seconds(0.25);
    EXPECT_TRUE(g.engine.log().containsError("Int Shown"));
    EXPECT_FALSE(MainManager::showAdNow(g.engine));
    // Closing the ad takes the panel away and reloads the slot.
    g.tap("DontDestroyOnLoad:testAds/fullScreenAd/close");
    g.seconds(0.2);
    EXPECT_EQ(g.count("Interstitial ad1 full screen content closed."), 1);
    EXPECT_FALSE(ads.AdPanal->activeSelf());
    EXPECT_FALSE(ads.isAdRunning);
    EXPECT_TRUE(ads.isAdClosed);
    EXPECT_EQ(g.count("Interstitial ad1 loaded with response : "), 2);
}

TEST_F(FlowTest, ALoadingScreenOpenedWhilePausedStillLoadsTheKitchen) {
    GameRun& g = start();
    g.toMenu();
    g.tap("uiCanvas/settingsButton");
    ASSERT_EQ(g.engine.clock().timeScale, 0.0f);
    // A button behind the panel cannot be reached; the handler itself undoes the pause.
    g.engine.findFirst<GenericFunctions>()->LoadSelectedScene("4Dosa");
    EXPECT_EQ(g.engine.clock().timeScale, 1.0f);
    g.engine.runFrames(1);
    ASSERT_TRUE(g.in("1.0LoadingScene"));
    EXPECT_NEAR(g.runUntilScene("4Dosa"), 4.0, 0.02);
}

TEST_F(FlowTest, TheLoadingScreenStopsEveryKitchenLoopButTheMusic) {
    GameRun& g = start();
    g.toMenu();
    SoundManager& s = g.sound();
    s.PlayLoop2(s.oilPouring);
    s.PlayLoop3(s.pettyBacking);
    s.PlayLoopEffect4(s.flourPouring);
    ASSERT_TRUE(g.channel("loop2").isPlaying());
    g.tap("uiCanvas/dish5");
    ASSERT_TRUE(g.in("1.0LoadingScene"));
    g.engine.runFrames(1);  // the loading screen starts
    for (const char* ch : {"loop1", "loop2", "loop3", "effectloop4"}) {
        EXPECT_FALSE(g.channel(ch).isPlaying()) << ch;
        EXPECT_FALSE(g.channel(ch).clip) << ch;
    }
    EXPECT_TRUE(g.channel("loopsound").isPlaying());
    g.runUntilScene("6Baryani");
    EXPECT_TRUE(g.channel("loopsound").isPlaying());
}

TEST_F(FlowTest, ASceneThatCannotBeOpenedTakesTheChildBackToTheMenu) {
    GameRun& g = start();
    g.toMenu();
    g.engine.findFirst<GenericFunctions>()->LoadSelectedScene("7NoSuchKitchen");
    g.engine.runFrames(1);
    ASSERT_TRUE(g.in("1.0LoadingScene"));
    g.seconds(4.1);
    EXPECT_TRUE(g.in("0MainScene"));
    EXPECT_TRUE(g.engine.log().containsError(
        "loading screen: could not open \"7NoSuchKitchen\"; opening 0MainScene"));
}

TEST_F(FlowTest, ALoadingScreenWithNoChosenSceneOpensTheMenu) {
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("1.0LoadingScene"));
    g.seconds(4.1);
    EXPECT_TRUE(g.in("0MainScene"));
    EXPECT_TRUE(g.engine.log().containsError("loading screen: no scene was chosen"));
}

// The emblem is a pot in a chef's hat: its steam rises from the pot's open rim beside the hat,
// never out of the hat. In the emblem's picture (6 x 4.5 units, its middle at the title's
// place) the hat stands over the middle of the rim, whose open ends lie beyond it.
TEST_F(FlowTest, TheLoadingEmblemSteamsFromItsPotNotFromItsHat) {
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("1.0LoadingScene"));
    g.seconds(1);
    SceneNode* title = g.engine.findNode("title");
    ASSERT_NE(title, nullptr);
    // The hat in the emblem's own units: x within 1.0 of the middle, from its brim (0.4 above
    // the middle) up; the pot's rim at 0.44 above the middle reaches 1.72 either side.
    constexpr float kHatHalfWidth = 1.0f, kBrim = 0.4f, kRimHalfWidth = 1.72f;
    int emitters = 0;
    for (int i = 0; i < title->childCount(); ++i) {
        SceneNode* c = title->child(i);
        auto* fx = c->getComponent<ParticleEffect>();
        if (!fx) continue;
        ++emitters;
        const Vec3 p = c->localPosition();
        EXPECT_TRUE(std::fabs(p.x) > kHatHalfWidth || p.y < kBrim) << c->name << " is in the hat";
        EXPECT_LE(std::fabs(p.x), kRimHalfWidth) << c->name << " is off the pot";
        EXPECT_NEAR(p.y, 0.44f, 0.1f) << c->name << " is not at the rim";
        EXPECT_TRUE(fx->isPlaying()) << c->name;
    }
    EXPECT_GE(emitters, 1);
}

TEST_F(FlowTest, OnlyAButtonAskingForTheMenuSetsShowAdNow) {
    GameRun& g = start();
    g.toMenu();
    auto* gf = g.engine.findFirst<GenericFunctions>();
    gf->LoadSelectedScene("3Samosay");
    EXPECT_FALSE(MainManager::showAdNow(g.engine));
    gf->LoadSelectedScene("0MainScene");
    EXPECT_TRUE(MainManager::showAdNow(g.engine));
    gf->LoadSelectedScene("3Samosay");
    EXPECT_TRUE(MainManager::showAdNow(g.engine));  // left as it was
    EXPECT_EQ(MainManager::selectedSceneName(g.engine), "3Samosay");
}

TEST_F(FlowTest, LoadSelectionSceneLoadsAtOnceWithoutSoundOrStoredName) {
    GameRun& g = start();
    g.toMenu();
    g.audio->clearCalls();
    g.engine.findFirst<SelectionManger>()->loadSelectionScene("5VadaPau");
    g.engine.runFrames(1);
    EXPECT_TRUE(g.in("5VadaPau"));
    EXPECT_EQ(MainManager::selectedSceneName(g.engine), "");
    for (auto& c : g.audio->calls()) EXPECT_NE(c.what, "oneshot");
}

// --- the run-wide objects ---

TEST_F(FlowTest, ALaterSoundManagerStaysAnOrdinaryObjectOfItsScene) {
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    SoundManager* first = SoundManager::instance(g.engine);
    ASSERT_TRUE(first);
    SceneNode& other = g.engine.createNode("SoundManager2");
    auto& later = other.addComponent<SoundManager>();
    EXPECT_EQ(SoundManager::instance(g.engine), first);
    EXPECT_EQ(other.scene(), &g.engine.activeScene());
    g.engine.loadSceneNow("0MainScene");
    EXPECT_FALSE(g.engine.findNode("SoundManager2"));
    EXPECT_EQ(SoundManager::instance(g.engine), first);
    (void)later;
}

TEST_F(FlowTest, OnceTheFlagIsSetNoLaterSoundManagerRegistersEvenIfTheFirstIsGone) {
    GameRun& g = start();
    SceneNode& a = g.engine.createNode("a");
    a.addComponent<SoundManager>();
    ASSERT_TRUE(SoundManager::isInstantiated(g.engine));
    g.engine.destroyImmediate(*g.engine.findNode("DontDestroyOnLoad:a"));
    EXPECT_FALSE(SoundManager::instance(g.engine));
    SceneNode& b = g.engine.createNode("b");
    b.addComponent<SoundManager>();
    EXPECT_FALSE(SoundManager::instance(g.engine));
    // Callers find no manager and play nothing, rather than failing.
    ASSERT_TRUE(g.engine.loadSceneNow("0MainScene"));
    g.seconds(1.5);
    EXPECT_TRUE(g.in("0MainScene"));
}

TEST_F(FlowTest, ALaterAdManagerRemovesItselfAtTheEndOfTheFrame) {
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    MobAdsNetwork* first = MobAdsNetwork::instance(g.engine);
    ASSERT_TRUE(first);
    SceneNode& other = g.engine.createNode("secondAds");
    auto& later = other.addComponent<MobAdsNetwork>();
    // Marked to survive before the test, then queued for removal.
    EXPECT_EQ(other.scene(), &g.engine.persistentScene());
    EXPECT_TRUE(other.destroyPending());
    EXPECT_EQ(MobAdsNetwork::instance(g.engine), first);
    Ref<MobAdsNetwork> laterRef(&later);
    g.engine.runFrames(1);
    EXPECT_FALSE(laterRef.get());
    EXPECT_FALSE(g.engine.findNode("DontDestroyOnLoad:secondAds"));
    g.runUntilScene("0MainScene");
    EXPECT_EQ(g.count("scene loaded: 0MainScene"), 1);
}

}  // namespace
}  // namespace kk
