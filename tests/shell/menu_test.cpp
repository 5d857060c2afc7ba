// The main menu: its start-up, the two stored switches, the privacy panel, the links and the
// exit question, driven through the pointer input and the back key.
#include <gtest/gtest.h>

#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "shell/generic_functions.h"
#include "shell/main_manager.h"
#include "shell_fixture.h"

namespace kk {
namespace {

using test::GameRun;
using test::ShellTest;

using MenuTest = ShellTest;

const char* const kSoundButton = "settingPanel/board/soundButton";
const char* const kMusicButton = "settingPanel/board/musicButton";

std::string picture(GameRun& g, const std::string& node) {
    return GenericFunctions::spriteName(g.engine.findNode(node)->getComponent<UiImage>()->sprite);
}

int musicStarts(GameRun& g) {
    int n = 0;
    for (auto& c : g.audio->calls()) n += c.what == "loop" && c.clip == "sound/music.ogg";
    return n;
}

TEST_F(MenuTest, TheMenuStartsItsStoveAfterAFifthOfASecondAndItsButtonsAfterOneSecond) {
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    g.runUntilScene("0MainScene");
    const double t0 = g.now();
    g.engine.runFrames(1);
    EXPECT_TRUE(g.engine.os().screenKeptOn());
    g.until(t0 + 0.19);
    EXPECT_FALSE(g.channel("loop1").isPlaying());
    g.until(t0 + 0.23);
    EXPECT_EQ(g.channel("loop1").clip->name, "sound/stove_flame.ogg");
    g.until(t0 + 0.99);
    EXPECT_FALSE(g.shown("uiCanvas"));
    g.until(t0 + 1.03);
    EXPECT_TRUE(g.shown("uiCanvas"));
    EXPECT_FALSE(g.shown("privacyPolicyPanal"));
    EXPECT_TRUE(g.shown("DontDestroyOnLoad:testAds/banner"));
    // The chef breathes up to 1.05 and back, without end; the dishes down to 0.95.
    g.until(t0 + 3.02);
    EXPECT_NEAR(g.engine.findNode("character2")->localScale().x, 1.05f, 0.003f);
    g.until(t0 + 6.02);
    EXPECT_NEAR(g.engine.findNode("character2")->localScale().x, 1.0f, 0.003f);
    EXPECT_NEAR(g.engine.findNode("uiCanvas/dish3")->localScale().y, 0.95f,
                0.01f);  // 6.0 s = 15 passes of 0.4 s
}

TEST_F(MenuTest, FirstLaunchShowsBothSwitchesOnAndReturningToTheMenuDoesNotRestartTheMusic) {
    GameRun& g = start();
    g.toMenu();
    EXPECT_EQ(picture(g, kSoundButton), "music on");
    EXPECT_EQ(picture(g, kMusicButton), "sound on");
    EXPECT_EQ(g.volume("effect"), 1.0f);
    EXPECT_EQ(g.volume("loopsound"), 1.0f);
    EXPECT_EQ(g.count("here1"), 1);
    EXPECT_EQ(musicStarts(g), 1);
    g.tap("uiCanvas/dish1");
    g.runUntilScene("2CholayBathuray");
    g.nextToMenu();
    g.runUntilScene("0MainScene");
    EXPECT_TRUE(MainManager::isInstentitated(g.engine));
    EXPECT_EQ(musicStarts(g), 1);
    EXPECT_TRUE(g.channel("loopsound").isPlaying());
}

TEST_F(MenuTest, ASwitchFlipsByThePictureItShowsNotByTheStoredKey) {
    GameRun& g = start();
    g.toMenu();
    g.tap("uiCanvas/settingsButton");
    g.tap(kSoundButton);
    EXPECT_EQ(g.engine.settings().getInt("SoundStatusIsOff"), 1);
    EXPECT_EQ(picture(g, kSoundButton), "effects_off");
    EXPECT_EQ(g.volume("effect"), 0.0f);
    g.tap(kSoundButton);
    EXPECT_EQ(g.engine.settings().getInt("SoundStatusIsOff"), 0);
    EXPECT_EQ(picture(g, kSoundButton), "music on");
    EXPECT_EQ(g.volume("effect"), 0.0f);  // on, but the pause keeps effects silent

    // The stored key says off while the picture still shows on (the per-frame rule is held by the
    // pause): the press goes by the picture and turns effects off.
    g.engine.settings().setInt("SoundStatusIsOff", 1);
    g.tap(kSoundButton);
    EXPECT_EQ(g.engine.settings().getInt("SoundStatusIsOff"), 1);
    EXPECT_EQ(picture(g, kSoundButton), "effects_off");

    g.tap(kMusicButton);
    EXPECT_EQ(g.engine.settings().getInt("BGSoundStatusIsOff"), 1);
    EXPECT_EQ(picture(g, kMusicButton), "music_off");
    EXPECT_EQ(g.volume("loopsound"), 0.0f);
    EXPECT_TRUE(g.channel("loopsound").isPlaying());  // silent, still playing
    g.tap(kMusicButton);
    EXPECT_EQ(g.engine.settings().getInt("BGSoundStatusIsOff"), 0);
    EXPECT_EQ(g.volume("loopsound"), 1.0f);
}

TEST_F(MenuTest, EffectsSwitchedOffWhilePausedStayOffAfterThePanelCloses) {
    GameRun& g = start();
    g.toMenu();
    g.tap("uiCanvas/settingsButton");
    g.tap(kSoundButton);
    EXPECT_EQ(g.engine.settings().getInt("SoundStatusIsOff"), 1);  // stored at once
    g.tap("settingPanel/board/closeButton");
    g.seconds(0.5);
    EXPECT_EQ(g.volume("effect"), 0.0f);
    EXPECT_EQ(g.volume("loop1"), 0.0f);
    EXPECT_EQ(picture(g, kSoundButton), "effects_off");
}

TEST_F(MenuTest, BothSwitchesAreKeptAcrossRunsAndTheMusicPlaysSilentlyWhenOff) {
    {
        GameRun& g = start();
        g.toMenu();
        g.tap("uiCanvas/settingsButton");
        g.tap(kSoundButton);
        g.tap(kMusicButton);
        g.tap("settingPanel/board/closeButton");
    }
    GameRun& g = start();
    g.toMenu();
    EXPECT_EQ(picture(g, kSoundButton), "effects_off");
    EXPECT_EQ(picture(g, kMusicButton), "music_off");
    EXPECT_EQ(g.count("here2"), 1);
    EXPECT_EQ(g.volume("loopsound"), 0.0f);
    EXPECT_TRUE(g.channel("loopsound").isPlaying());
    for (const char* ch : {"effect", "loop1", "loop2", "effectloop4"})
        EXPECT_EQ(g.volume(ch), 0.0f) << ch;
    EXPECT_TRUE(g.channel("loop1").isPlaying());  // the stove burns, silently
}

TEST_F(MenuTest, ASwitchPressedWithoutAPressedButtonActsOnItsOwnButton) {
    GameRun& g = start();
    g.toMenu();
    g.engine.eventSystem().setSelected(nullptr);
    g.engine.findFirst<GenericFunctions>()->SoundOnOff();
    EXPECT_EQ(g.engine.settings().getInt("SoundStatusIsOff"), 1);
    EXPECT_EQ(picture(g, kSoundButton), "effects_off");
}

TEST_F(MenuTest, ThePrivacyPanelStopsTheStoveAndItsConfirmationBringsItBack) {
    GameRun& g = start();
    g.toMenu();
    g.tap("uiCanvas/settingsButton");
    g.tap("settingPanel/board/privacyButton");
    EXPECT_TRUE(g.shown("privacyPolicyPanal"));
    EXPECT_FALSE(g.channel("loop1").isPlaying());
    g.tap("privacyPolicyPanal/board/okButton");
    EXPECT_FALSE(g.shown("privacyPolicyPanal"));
    EXPECT_TRUE(g.channel("loop1").isPlaying());
    EXPECT_EQ(g.engine.settings().getInt("PrivacyPolicyPanelShownOnce"), 1);
    // Ads were initialised: the banner is asked for again, the menu stays.
    g.seconds(5);
    EXPECT_EQ(g.count("scene loaded: 0MainScene"), 1);
}

TEST_F(MenuTest, ConfirmingPrivacyBeforeTheAdsStartedStartsThemAndRestartsTheMenu) {
    SimulatedAdSettings s = GameRun::fastAds();
    s.consent = SimulatedAdSettings::Consent::Denied;
    GameRun& g = start(s);
    g.toMenu();
    ASSERT_FALSE(g.ads().initialized);
    g.tap("uiCanvas/settingsButton");
    g.tap("settingPanel/board/privacyButton");
    g.tap("privacyPolicyPanal/board/okButton");
    const double asked = g.now();
    g.until(asked + 3.9);
    EXPECT_EQ(g.count("scene loaded: 0MainScene"), 1);
    g.until(asked + 4.05);
    EXPECT_EQ(g.count("scene loaded: 0MainScene"), 2);
    EXPECT_TRUE(g.ads().initialized);
    g.seconds(1.5);
    EXPECT_TRUE(g.shown("DontDestroyOnLoad:testAds/banner"));
}

// The settings panel is still open (the game paused) when the ad manager reloads the menu: the
// new menu plays, its button layer comes 1 s later and the effects sound as the switch says.
TEST_F(MenuTest, AMenuReloadedWhileTheSettingsPanelPausedTheGameStartsUnpaused) {
    SimulatedAdSettings s = GameRun::fastAds();
    s.consent = SimulatedAdSettings::Consent::Denied;
    GameRun& g = start(s);
    g.toMenu();
    g.tap("uiCanvas/settingsButton");
    g.tap("settingPanel/board/privacyButton");
    g.tap("privacyPolicyPanal/board/okButton");
    ASSERT_EQ(g.engine.clock().timeScale, 0.0f);
    g.until(g.now() + 4.1);
    ASSERT_EQ(g.count("scene loaded: 0MainScene"), 2);
    EXPECT_EQ(g.engine.clock().timeScale, 1.0f);
    g.seconds(1.1);
    EXPECT_TRUE(g.shown("uiCanvas"));
    EXPECT_FALSE(g.shown("settingPanel"));
    EXPECT_EQ(g.volume("effect"), 1.0f);
    EXPECT_EQ(g.volume("loop1"), 1.0f);
    g.tap("uiCanvas/dish1");
    g.engine.runFrames(1);
    EXPECT_EQ(g.engine.activeSceneName(), "1.0LoadingScene");
}

// The same reload while the window is hidden: the new menu's own pause is lifted, the app's
// pause holds (scaled time stands still) until the window is back.
TEST_F(MenuTest, AMenuReloadedWhileTheWindowIsHiddenKeepsTheAppsPause) {
    SimulatedAdSettings s = GameRun::fastAds();
    s.consent = SimulatedAdSettings::Consent::Denied;
    GameRun& g = start(s);
    g.toMenu();
    g.tap("uiCanvas/settingsButton");
    g.tap("settingPanel/board/privacyButton");
    g.tap("privacyPolicyPanal/board/okButton");
    g.engine.clock().appPaused = true;
    g.until(g.now() + 4.1);
    ASSERT_EQ(g.count("scene loaded: 0MainScene"), 2);
    EXPECT_EQ(g.engine.clock().timeScale, 1.0f);
    EXPECT_TRUE(g.engine.clock().appPaused);
    g.seconds(2);
    EXPECT_FALSE(g.shown("uiCanvas")) << "no scaled time passes while the window is hidden";
    g.engine.clock().appPaused = false;
    g.seconds(1.1);
    EXPECT_TRUE(g.shown("uiCanvas"));
}

TEST_F(MenuTest, TheLinksOpenOnlyTheirConfiguredAddresses) {
    GameRun& g = start();
    g.engine.os().gateRequired = false;  // the addresses themselves; the gate has tests of its own
    g.toMenu();
    g.tap("uiCanvas/rateButton");
    EXPECT_EQ(g.lines("open url: market://details?id=" + g.engine.os().packageId), 1);
    g.tap("uiCanvas/settingsButton");
    g.tap("settingPanel/board/websiteButton");
    g.tap("settingPanel/board/privacyPageButton");
    auto* gf = g.engine.findFirst<GenericFunctions>();
    EXPECT_EQ(g.lines("open url: " + gf->websiteUrl), 1);
    EXPECT_EQ(g.lines("open url: " + gf->privacyUrl), 1);
    gf->websiteUrl = "javascript:alert(1)";
    gf->openwebsite();
    EXPECT_TRUE(g.engine.log().containsFault("refused to open address: \"javascript:alert(1)\""));
    g.ads().RateUs();
    EXPECT_EQ(g.lines("open url: market://details?id=" + g.engine.os().packageId), 2);
}

TEST_F(MenuTest, TheBackKeyAsksOnlyWhenNoPanelBlocksIt) {
    GameRun& g = start();
    g.toMenu();
    g.tap("uiCanvas/settingsButton");
    g.back();
    EXPECT_FALSE(g.shown("ExitPopBg"));
    g.tap("settingPanel/board/privacyButton");
    ASSERT_TRUE(g.shown("privacyPolicyPanal"));
    g.back();
    EXPECT_FALSE(g.shown("ExitPopBg"));
    g.tap("privacyPolicyPanal/board/okButton");
    g.back();  // the settings panel still shows
    EXPECT_FALSE(g.shown("ExitPopBg"));
    g.tap("settingPanel/board/closeButton");
    g.ads().AdPanal->setActive(true);  // the ad manager's panel, in the run-wide scene
    g.back();
    EXPECT_FALSE(g.shown("ExitPopBg"));
    g.ads().AdPanal->setActive(false);
    EXPECT_EQ(g.count("Exit Button Pressed"), 0);

    g.back();
    EXPECT_TRUE(g.shown("ExitPopBg"));
    EXPECT_TRUE(g.shown("blackTexture"));
    EXPECT_FALSE(g.shown("uiCanvas/rateButton"));
    EXPECT_EQ(g.engine.clock().timeScale, 1.0f);  // the question does not pause
    g.back();
    EXPECT_EQ(g.count("Exit Button Pressed"), 1);  // already showing
    // The buttons behind are out of reach.
    g.tap("uiCanvas/dish1");
    EXPECT_TRUE(g.in("0MainScene"));
    g.tap("ExitPopBg/noButton");
    EXPECT_FALSE(g.shown("ExitPopBg"));
    EXPECT_FALSE(g.shown("blackTexture"));
    EXPECT_TRUE(g.shown("uiCanvas/rateButton"));
    EXPECT_FALSE(g.engine.quitRequested());
    g.back();
    g.tap("ExitPopBg/yesButton");
    EXPECT_TRUE(g.engine.quitRequested());
    EXPECT_EQ(g.engine.exitCode(), 0);
}

}  // namespace
}  // namespace kk
