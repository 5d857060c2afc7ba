// The sound manager's channels and the volume rules of the two stored switches.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "shell/generic_functions.h"
#include "shell_fixture.h"

namespace kk {
namespace {

using test::GameRun;
using test::ShellTest;

using SoundTest = ShellTest;

// Makes a clip in memory from a name and a length alone. The recording backend reports clips by
// name, so the name is what the tests compare.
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
    // Forgets the calls made while the two loops were set up, so what is recorded next comes from
    // the replacement alone.
    g.audio->clearCalls();
    s.PlayLoop2(clip("x"));
    // One call in total: the loop being replaced leaves no separate stop in the record, and loop1
    // gets no call at all.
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
    // Both clips last 2 s and the second starts 0.2 s after the first, so neither can have run out
    // by itself when StopEffect is called.
    s.PlayEffect(clip("cheer", 2));
    g.seconds(0.2);
    s.PlayEffect(clip("click", 2));
    EXPECT_TRUE(g.channel("effect").isPlaying());
    s.StopEffect();
    EXPECT_FALSE(g.channel("effect").isPlaying());
    // Stopping also drops the channel's clip, so an idle channel holds none.
    EXPECT_FALSE(g.channel("effect").clip);

    // StopEffect made backend calls of its own, so the record is emptied before checking that idle
    // channels cause none.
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
    // The set folds repeated names, so the sizes match only if each voice has been drawn at least
    // once and the names differ. With ten evenly drawn voices, the chance of missing a given one
    // in 200 draws is 0.9^200, below one in a billion.
    for (int i = 0; i < 200; ++i) heard.insert(s.randomCheerUp()->name);
    EXPECT_EQ(heard.size(), s.cheerUpSounds.size());
    // With no voices left the result is an empty clip reference, which callers have to be ready
    // for.
    s.cheerUpSounds.clear();
    EXPECT_FALSE(s.randomCheerUp());
}

// The cheers of 6000 picks on the seeded random source, for lists of 1 to 5 voices, with the
// default pick and with the plain one: how often a voice followed itself, how evenly each voice
// was followed by each other one, and that every pick took exactly one draw (the plain pick is
// the same sequence as drawing the index directly).
TEST_F(SoundTest, ACheerNeverRepeatsTheLastVoiceUnlessThePlainPickIsAskedFor) {
    struct Case {
        int voices;
        bool mayRepeat;
        double repeatShare;  // of picks that repeat the one before
    };
    const Case cases[] = {{1, false, 1.0}, {2, false, 0.0}, {3, false, 0.0}, {5, false, 0.0},
                          {1, true, 1.0},  {2, true, 0.5},  {5, true, 0.2}};
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    SoundManager& s = g.sound();
    for (const Case& c : cases) {
        SCOPED_TRACE("voices " + std::to_string(c.voices) + (c.mayRepeat ? ", plain pick" : ""));
        s.cheerUpSounds.clear();
        for (int v = 0; v < c.voices; ++v) s.cheerUpSounds.push_back(clip("v" + std::to_string(v)));
        s.cheerMayRepeat = c.mayRepeat;
        g.engine.random().seed(7);
        Random same(7);
        const int picks = 6000;
        std::map<std::pair<std::string, std::string>, int> follows;
        int repeats = 0;
        std::string last;
        for (int i = 0; i < picks; ++i) {
            ClipRef v = s.randomCheerUp();
            ASSERT_TRUE(v);
            const int drawn = same.range(
                c.mayRepeat ? c.voices : (i == 0 ? c.voices : std::max(1, c.voices - 1)));
            if (c.mayRepeat) {
                EXPECT_EQ(v->name, "v" + std::to_string(drawn)) << "pick " << i;
            }
            if (i > 0) {
                repeats += v->name == last;
                ++follows[{last, v->name}];
            }
            last = v->name;
        }
        EXPECT_NEAR(repeats / double(picks - 1), c.repeatShare, 0.03);
        // The random source stands where the same number of plain draws leaves it.
        EXPECT_EQ(g.engine.random().range(1000000), same.range(1000000));
        if (c.voices < 2) continue;
        // Each voice is followed by each allowed voice about equally often.
        const int allowed = c.mayRepeat ? c.voices : c.voices - 1;
        const double expected = (picks - 1) / double(c.voices) / allowed;
        for (int a = 0; a < c.voices; ++a)
            for (int b = 0; b < c.voices; ++b) {
                if (a == b && !c.mayRepeat) continue;
                const int n = follows[{"v" + std::to_string(a), "v" + std::to_string(b)}];
                EXPECT_NEAR(n, expected, expected * 0.2) << "v" << a << " then v" << b;
            }
    }
}

TEST_F(SoundTest, ACheerAfterTheListChangedPicksAmongAllOfTheNewList) {
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    SoundManager& s = g.sound();
    s.cheerUpSounds = {clip("a")};
    EXPECT_EQ(s.randomCheerUp()->name, "a");
    EXPECT_EQ(s.randomCheerUp()->name, "a");  // one voice: that voice, again
    s.cheerUpSounds = {clip("b"), clip("c")};
    std::set<std::string> first;
    for (int seed = 1; seed <= 40; ++seed) {
        s.cheerUpSounds = {clip("b"), clip("c")};  // new clips: the last is not among them
        g.engine.random().seed(static_cast<uint64_t>(seed));
        first.insert(s.randomCheerUp()->name);
    }
    EXPECT_EQ(first.size(), 2u);
}

// While a pour of a material runs, every pour clip a step names plays as that material's pour
// clip; other loops (the sizzle) and pours outside it are left alone, and a material without a
// clip of its own keeps the clip asked for.
TEST_F(SoundTest, APourPlaysTheClipOfWhatIsPouredWhateverPourClipItNames) {
    using M = SoundManager::Material;
    GameRun& g = start();
    ASSERT_TRUE(g.engine.loadSceneNow("Startup"));
    SoundManager& s = g.sound();
    s.waterPourOut = clip("water");
    s.oilPouring = clip("oil");
    s.flourPouring = clip("powder");
    s.souceAddition = clip("sauce");
    s.piecesPouring = clip("pieces");
    s.pettyBacking = clip("sizzle");
    struct Case {
        std::optional<M> pouring;
        ClipRef SoundManager::*asked;
        const char* heard;
    };
    const Case cases[] = {
        {M::powder, &SoundManager::oilPouring, "powder"},
        {M::sauce, &SoundManager::oilPouring, "sauce"},
        {M::pieces, &SoundManager::flourPouring, "pieces"},
        {M::water, &SoundManager::oilPouring, "water"},
        {M::oil, &SoundManager::oilPouring, "oil"},
        {M::powder, &SoundManager::pettyBacking, "sizzle"},
        {std::nullopt, &SoundManager::oilPouring, "oil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("asked ") + (s.*c.asked)->name);
        if (c.pouring) {
            SoundManager::PourOf as(&s, *c.pouring);
            s.PlayLoop2(s.*c.asked);
        } else {
            s.PlayLoop2(s.*c.asked);
        }
        EXPECT_EQ(g.channel("loop2").clip->name, c.heard);
    }
    // Once the pour is over, the clip asked for is the clip played.
    s.PlayLoopEffect4(s.flourPouring);
    EXPECT_EQ(g.channel("effectloop4").clip->name, "powder");
    s.piecesPouring = nullptr;
    {
        SoundManager::PourOf as(&s, M::pieces);
        s.PlayLoop6(s.flourPouring);
    }
    EXPECT_EQ(g.channel("loop6").clip->name, "powder");
}

TEST_F(SoundTest, WithEffectsOffPouringLoopsPlaySilentlyWhileTheMusicStaysAudible) {
    {
        // This first run only stores the switch. The next start() destroys it and resets the
        // statics but keeps the test's preferences folder, so the second run has to read the value
        // back. The inner scope ends before that, because its reference would dangle.
        GameRun& g = start();
        g.engine.settings().setInt("SoundStatusIsOff", 1);
    }
    GameRun& g = start();
    g.toMenu();
    SoundManager& s = g.sound();
    s.PlayLoop2(s.waterPourOut);
    // A frame has to pass after the loop starts, since the volume rules are applied per frame.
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
    // Checks that the stove is audible beforehand, otherwise the zero expected below would prove
    // nothing.
    ASSERT_EQ(g.volume("loop1"), 1.0f);  // the stove
    g.tap("uiCanvas/settingsButton");
    // The tap returns right after the frame that handled the release. This further frame lets the
    // volume rules run with the settings open.
    g.engine.runFrames(1);
    for (const char* ch : {"effect", "loop1", "loop3", "effectloop0", "effectloop6"})
        EXPECT_EQ(g.volume(ch), 0.0f) << ch;
    EXPECT_EQ(g.volume("loopsound"), 1.0f);
    EXPECT_TRUE(g.channel("loop1").isPlaying());  // silenced, not stopped
    // No extra frame follows, so the time scale and the volumes must be back by the end of the
    // tap's own release frame.
    g.tap("settingPanel/board/closeButton");
    EXPECT_EQ(g.engine.clock().timeScale, 1.0f);
    for (const char* ch : {"effect", "loop1", "loop3"}) EXPECT_EQ(g.volume(ch), 1.0f) << ch;
}

// The settings button's click and the close button's click are heard while effects are on:
// they play on the click channel, which the pause leaves alone; with effects off they are silent.
TEST_F(SoundTest, ButtonClicksAreHeardWheneverEffectsAreOnAlsoAroundThePause) {
    // Both passes share one preferences folder, so the order matters: the stored switch is written
    // only in the second pass and cannot leak into the first.
    for (bool effectsOff : {false, true}) {
        SCOPED_TRACE(effectsOff ? "effects off" : "effects on");
        GameRun& g = start();
        if (effectsOff) g.engine.settings().setInt("SoundStatusIsOff", 1);
        g.toMenu();
        const float heard = effectsOff ? 0.0f : 1.0f;
        // Scans the whole record of the run each time, so the counts add up: one click after
        // opening the settings, two after closing them.
        auto clicks = [&] {
            std::vector<RecordingAudio::Call> out;
            for (auto& c : g.audio->calls())
                if (c.what == "oneshot" && c.clip == "sound/click.ogg") out.push_back(c);
            return out;
        };
        // Looks for a zero volume sent to this backend channel at any time in the run, which also
        // catches a brief mute that a check of the current volume would miss. With effects off a
        // zero is expected, so the callers skip it then.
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
        // The backend's own channel number, kept to show that the closing click uses the same
        // channel as the opening one.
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
    // Start-up sets volumes legitimately, so counting begins once the menu has settled.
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
    // Two kinds of loop are left running: one on a channel of its own, and one through
    // PlayLoopEffect, which is expected on effectloop0.
    s.PlayLoop3(s.pettyBacking);
    s.PlayLoopEffect(s.pettyBacking);
    g.engine.loadScene("3Samosay");  // directly, not through the loading screen
    g.engine.runFrames(2);
    ASSERT_TRUE(g.in("3Samosay"));
    EXPECT_FALSE(g.channel("loop3").isPlaying());
    EXPECT_FALSE(g.channel("effectloop0").isPlaying());
    // The music channel is exempt from the stop and plays on across the scene change.
    EXPECT_TRUE(g.channel("loopsound").isPlaying());
}

}  // namespace
}  // namespace kk
