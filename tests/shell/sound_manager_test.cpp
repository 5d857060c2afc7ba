// The sound manager's channels and the volume rules of the two stored switches.
#include <gtest/gtest.h>

#include <set>

#include "shell/generic_functions.h"
#include "shell_fixture.h"

namespace kk {
namespace {

using test::GameRun;
using test::ShellTest;

using SoundTest = ShellTest;

ClipRef clip(const std::string& name, double seconds = 1.0) {
    auto c = std::make_shared<SoundClip>();
    c->name = name;
    c->lengthSeconds = seconds;
    return c;
}

TEST_F(SoundTest, PlayingALoopReplacesWhatItsChannelPlayedAndTouchesNoOtherChannel) {
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    SoundManager& s = g.sound();
    s.PlayLoop1(clip("fire"));
    s.PlayLoop2(clip("y"));
    g.seconds(0.5);
    g.audio->clearCalls();
    s.PlayLoop2(clip("x"));
    ASSERT_EQ(g.audio->calls().size(), 1u);
    EXPECT_EQ(g.audio->calls()[0].what, "loop");
    EXPECT_EQ(g.audio->calls()[0].clip, "x");
    EXPECT_EQ(g.channel("loop2").clip->name, "x");
    EXPECT_EQ(g.channel("loop1").clip->name, "fire");
    EXPECT_TRUE(g.channel("loop1").isPlaying());
}

TEST_F(SoundTest, StopEffectCutsEveryOverlappingEffectAndStoppingIdleChannelsDoesNothing) {
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    SoundManager& s = g.sound();
    s.PlayEffect(clip("cheer", 2));
    g.seconds(0.2);
    s.PlayEffect(clip("click", 2));
    EXPECT_TRUE(g.channel("effect").isPlaying());
    s.StopEffect();
    EXPECT_FALSE(g.channel("effect").isPlaying());
    EXPECT_FALSE(g.channel("effect").clip);

    g.audio->clearCalls();
    s.StopKitchenLoops();  // nothing plays on them
    EXPECT_TRUE(g.audio->calls().empty());
    s.PlayLoop4(clip("pour"));
    s.StopLoop4();
    EXPECT_FALSE(g.channel("loop4").isPlaying());
    EXPECT_FALSE(g.channel("loop4").clip);
}

TEST_F(SoundTest, RandomCheerUpPicksEveryVoiceAndNoneFromAnEmptyList) {
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    SoundManager& s = g.sound();
    std::set<std::string> heard;
    for (int i = 0; i < 200; ++i) heard.insert(s.randomCheerUp()->name);
    EXPECT_EQ(heard.size(), s.cheerUpSounds.size());
    s.cheerUpSounds.clear();
    EXPECT_FALSE(s.randomCheerUp());
}

TEST_F(SoundTest, WithEffectsOffPouringLoopsPlaySilentlyWhileTheMusicStaysAudible) {
    {
        GameRun& g = start();
        g.engine.settings().setInt("SoundStatusIsOff", 1);
    }
    GameRun& g = start();
    g.toMenu();
    SoundManager& s = g.sound();
    s.PlayLoop2(s.waterPourOut);
    g.engine.runFrames(1);
    EXPECT_TRUE(g.channel("loop2").isPlaying());
    EXPECT_EQ(g.volume("loop2"), 0.0f);
    EXPECT_EQ(g.volume("loopsound"), 1.0f);
    EXPECT_TRUE(g.channel("loopsound").isPlaying());
    EXPECT_EQ(g.count("here2"), 1);
}

TEST_F(SoundTest, OpeningSettingsSilencesEveryEffectChannelNextFrameAndClosingRestoresThem) {
    GameRun& g = start();
    g.toMenu();
    ASSERT_EQ(g.volume("loop1"), 1.0f);  // the stove
    g.tap("uiCanvas/settingsButton");
    g.engine.runFrames(1);
    for (const char* ch : {"effect", "loop1", "loop3", "effectloop0", "effectloop6"})
        EXPECT_EQ(g.volume(ch), 0.0f) << ch;
    EXPECT_EQ(g.volume("loopsound"), 1.0f);
    EXPECT_TRUE(g.channel("loop1").isPlaying());  // silenced, not stopped
    g.tap("settingPanel/board/closeButton");
    EXPECT_EQ(g.engine.clock().timeScale, 1.0f);
    for (const char* ch : {"effect", "loop1", "loop3"}) EXPECT_EQ(g.volume(ch), 1.0f) << ch;
}

// The settings button's click and the close button's click are heard while effects are on:
// they play on the click channel, which the pause leaves alone; with effects off they are silent.
TEST_F(SoundTest, ButtonClicksAreHeardWheneverEffectsAreOnAlsoAroundThePause) {
    for (bool effectsOff : {false, true}) {
        SCOPED_TRACE(effectsOff ? "effects off" : "effects on");
        GameRun& g = start();
        if (effectsOff) g.engine.settings().setInt("SoundStatusIsOff", 1);
        g.toMenu();
        const float heard = effectsOff ? 0.0f : 1.0f;
        auto clicks = [&] {
            std::vector<RecordingAudio::Call> out;
            for (auto& c : g.audio->calls())
                if (c.what == "oneshot" && c.clip == "sound/click.ogg") out.push_back(c);
            return out;
        };
        auto clickChannelMuted = [&](int channel) {
            for (auto& c : g.audio->calls())
                if (c.channel == channel && c.what == "volume" && c.volume == 0) return true;
            return false;
        };
        g.tap("uiCanvas/settingsButton");
        g.engine.runFrames(10);  // the click still sounds; the pause has muted the game's sounds
        ASSERT_EQ(clicks().size(), 1u);
        EXPECT_EQ(clicks()[0].volume, heard);
        EXPECT_EQ(g.volume("buttonclick"), heard);
        EXPECT_EQ(g.volume("effect"), 0.0f);
        EXPECT_EQ(g.volume("loop1"), 0.0f);
        const int channel = clicks()[0].channel;
        if (!effectsOff) {
            EXPECT_FALSE(clickChannelMuted(channel));
        }
        g.tap("settingPanel/board/closeButton");
        ASSERT_EQ(clicks().size(), 2u);
        EXPECT_EQ(clicks()[1].volume, heard);
        EXPECT_EQ(clicks()[1].channel, channel);
        if (!effectsOff) {
            EXPECT_FALSE(clickChannelMuted(channel));
        }
    }
}

TEST_F(SoundTest, TheVolumeRulesRunEveryFrameButTheBackendHearsOnlyChanges) {
    GameRun& g = start();
    g.toMenu();
    g.audio->clearCalls();
    g.seconds(30);
    size_t volumeCalls = 0;
    for (auto& c : g.audio->calls()) volumeCalls += c.what == "volume";
    EXPECT_EQ(volumeCalls, 0u);  // a long run does not pile up identical calls
}

// The channels the volume rules reach every frame are held between frames: a channel replaced
// on its child (at once or at the end of a frame) and a channel child added later get the
// switch's volume on the next frame, as the channels found the first time do.
TEST_F(SoundTest, TheVolumeRulesReachChannelsReplacedOrAddedAfterTheFirstFrames) {
    GameRun& g = start();
    g.engine.settings().setInt("SoundStatusIsOff", 1);
    g.toMenu();
    g.engine.runFrames(2);
    ASSERT_EQ(g.volume("loop2"), 0.0f);
    SceneNode& manager = g.sound().node();
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "replaced at once" : "replaced at the end of a frame");
        SceneNode* child = manager.find("loop2");
        ASSERT_NE(child, nullptr);
        SoundChannel& old = *child->getComponent<SoundChannel>();
        if (atOnce)
            g.engine.destroyImmediate(old);
        else
            g.engine.destroy(old);
        SoundChannel& now = child->addComponent<SoundChannel>();
        now.setVolume(1);
        g.engine.runFrames(2);
        EXPECT_EQ(&g.channel("loop2"), &now);
        EXPECT_EQ(now.volume, 0.0f);
    }
    SceneNode& extra = g.engine.createNode("extraloop", &manager);
    SoundChannel& added = extra.addComponent<SoundChannel>();
    added.setVolume(1);
    g.engine.runFrames(1);
    EXPECT_EQ(added.volume, 0.0f);
    g.engine.settings().setInt("SoundStatusIsOff", 0);
    g.engine.runFrames(1);
    EXPECT_EQ(added.volume, 1.0f);
    EXPECT_EQ(g.volume("loop2"), 1.0f);
}

TEST_F(SoundTest, EnteringAnySceneWithGenericFunctionsStopsTheLoopsLeftRunning) {
    GameRun& g = start();
    g.toMenu();
    SoundManager& s = g.sound();
    s.PlayLoop3(s.pettyBacking);
    s.PlayLoopEffect(s.pettyBacking);
    g.engine.loadScene("3Samosay");  // directly, not through the loading screen
    g.engine.runFrames(2);
    ASSERT_TRUE(g.in("3Samosay"));
    EXPECT_FALSE(g.channel("loop3").isPlaying());
    EXPECT_FALSE(g.channel("effectloop0").isPlaying());
    EXPECT_TRUE(g.channel("loopsound").isPlaying());
}

}  // namespace
}  // namespace kk
