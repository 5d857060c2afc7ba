// What a SoundChannel promises, on the headless recording backend and on the SDL backend without
// a device (both on the virtual clock), and on SDL_mixer's dummy device for what is instant.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/recording_audio.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/core/engine.h"

namespace kk {
namespace {

// Makes a clip from a name and a length alone, with no decoded sound behind it. That is enough
// where the virtual clock decides when a sound ends.
ClipRef clip(const std::string& name, double seconds) {
    auto c = std::make_shared<SoundClip>();
    c->name = name;
    c->lengthSeconds = seconds;
    return c;
}

// Holds a factory instead of a finished backend, because a backend is built on the clock of the
// engine it serves and every test has an engine of its own.
struct BackendCase {
    const char* name;
    std::function<std::unique_ptr<AudioBackend>(Engine&)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of dumping the struct's bytes.
void PrintTo(const BackendCase& c, std::ostream* os) { *os << c.name; }

// Runs each test body once per backend. Time moves only through runFrames and runSeconds, so the
// tests can step over seconds of sound without waiting for them.
class TimedAudio : public ::testing::TestWithParam<BackendCase> {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);  // the SDL case falls back to silence
        e.audio().setBackend(GetParam().make(e));
        ch = &e.createNode("sound").addComponent<SoundChannel>();
        other = &e.createNode("other").addComponent<SoundChannel>();
        e.runFrames(1);
    }
    // The environment belongs to the whole process, so the driver name must not stay behind for
    // the tests that run next.
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
    Engine e;
    // Both channels are components owned by the engine's nodes; the pointers are good for as long
    // as e lives.
    SoundChannel* ch = nullptr;
    SoundChannel* other = nullptr;
};

// Looks 0.05 s to each side of the 0.5 s end, at 0.45 s and 0.55 s, so that the exact frame on
// which the clip runs out does not matter.
TEST_P(TimedAudio, APlayEndsAfterItsClipsLength) {
    ch->clip = clip("half.ogg", 0.5);
    ch->play();
    EXPECT_TRUE(ch->isPlaying());
    e.runSeconds(0.45);
    EXPECT_TRUE(ch->isPlaying());
    e.runSeconds(0.1);
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_FALSE(other->isPlaying()) << "channels are separate";
}

// The long shot runs from 0 to 1.0 s and the two short ones from 0.5 to 0.7 s. At 0.8 s only the
// long one is left, and at 1.05 s none is. A channel that remembered only its latest one-shot
// would fail the check at 0.8 s.
TEST_P(TimedAudio, OneShotsOverlapUntilTheLastEnds) {
    ch->playOneShot(clip("long.ogg", 1.0));
    e.runSeconds(0.5);
    ch->playOneShot(clip("short.ogg", 0.2));
    ch->playOneShot(clip("short.ogg", 0.2));
    e.runSeconds(0.3);
    EXPECT_TRUE(ch->isPlaying()) << "the first is still on though the later ones ended";
    e.runSeconds(0.25);
    EXPECT_FALSE(ch->isPlaying());
}

// One second is more than three rounds of a 0.3 s clip, so a sound that did not loop would have
// ended before either check.
TEST_P(TimedAudio, ALoopPlaysOnAndRestartsWithANewClip) {
    ch->loop = true;
    ch->clip = clip("a.ogg", 0.3);
    ch->play();
    e.runSeconds(1.0);
    EXPECT_TRUE(ch->isPlaying());
    ch->clip = clip("b.ogg", 0.3);
    ch->play();
    e.runSeconds(1.0);
    EXPECT_TRUE(ch->isPlaying());
}

// Every clip lasts 2 s, so silence can only come from stop(). The second check, 0.1 s later,
// catches a sound that comes back once frames run again.
TEST_P(TimedAudio, StopCutsTheClipAndEveryOneShot) {
    ch->loop = true;
    ch->clip = clip("loop.ogg", 2);
    ch->play();
    ch->playOneShot(clip("shot.ogg", 2));
    ch->playOneShot(clip("shot.ogg", 2));
    ch->stop();
    EXPECT_FALSE(ch->isPlaying());
    e.runSeconds(0.1);
    EXPECT_FALSE(ch->isPlaying());
}

// The 5 s under pause must not count: ch has played 0.4 s before it, 0.9 s at the first check
// after the resume and 1.1 s at the last. The 0.3 s one-shot is over by then too, so only the loop
// can keep the other channel playing.
TEST_P(TimedAudio, PausedSoundsWaitWhereTheyAreAndGoOnWhenResumed) {
    ch->clip = clip("one.ogg", 1.0);
    ch->play();
    other->loop = true;
    other->clip = clip("music.ogg", 0.5);
    other->play();
    e.runSeconds(0.4);
    e.audio().backend().setPaused(true);
    other->playOneShot(clip("shot.ogg", 0.3));  // played while paused: starts on the resume
    e.runSeconds(5.0);
    EXPECT_TRUE(ch->isPlaying()) << "paused, not ended: 0.6 s of it are left";
    EXPECT_TRUE(other->isPlaying());
    e.audio().backend().setPaused(false);
    e.runSeconds(0.5);
    EXPECT_TRUE(ch->isPlaying()) << "0.9 s of its 1 s played";
    e.runSeconds(0.2);
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_TRUE(other->isPlaying()) << "the loop goes on";
}

// The last argument turns each case's name into the end of the test's name, so those names must be
// unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Backends, TimedAudio,
    ::testing::Values(
        BackendCase{"recording",
                    [](Engine& e) { return std::make_unique<RecordingAudio>(e.clock()); }},
        BackendCase{"sdl_silent",
                    [](Engine& e) { return std::make_unique<SdlAudio>(e.clock(), e.log()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingAudioCalls, LoopRestartStopAndVolumesAreWhatTheBackendSees) {
    Engine e;
    auto rec = std::make_unique<RecordingAudio>(e.clock());
    // Taken before the pointer is moved away: the engine then owns the backend, but the object
    // stays where it is and the test can still read its record.
    RecordingAudio& r = *rec;
    e.audio().setBackend(std::move(rec));
    auto& ch = e.createNode("sound").addComponent<SoundChannel>();
    e.runFrames(1);
    ch.loop = true;
    ch.clip = clip("sizzle.ogg", 2);
    ch.play();
    ch.clip = clip("flame.ogg", 3);
    ch.play();
    EXPECT_EQ(r.currentClip(0), "flame.ogg") << "a new play replaces the loop's clip";
    ch.stop();
    EXPECT_EQ(r.currentClip(0), "") << "stop clears the clip";
    struct V {
        float set, expected;
    };
    // A volume within 0 to 1 passes unchanged, 1.5 comes out as 1 and -1 as 0.
    for (V v : {V{0.25f, 0.25f}, V{1.5f, 1.0f}, V{-1.0f, 0.0f}}) {
        ch.setVolume(v.set);
        EXPECT_FLOAT_EQ(r.volume(0), v.expected) << "set " << v.set;
    }
    ch.setVolume(0.5f);
    ch.playOneShot(clip("bite.ogg", 0.2));
    // Stops the test here if nothing was recorded, since back() on an empty list is undefined.
    ASSERT_FALSE(r.calls().empty());
    EXPECT_EQ(r.calls().back().what, "oneshot");
    EXPECT_FLOAT_EQ(r.calls().back().volume, 0.5f) << "one-shots play at the channel's volume";
}

TEST(RecordingAudioCalls, HoursOfSoundKeepOnlyTheRecentCallsAndTheVoicesStillPlaying) {
    Engine e;
    // Used directly, without being handed to the engine's audio. It shares only the engine's
    // clock, so running frames is what ages its voices.
    RecordingAudio r(e.clock());
    const int ch = r.openChannel();
    const ClipRef bite = clip("bite.ogg", 0.2);
    // Two one-shots a frame for an hour of frames: the record and the voices stay bounded.
    for (int frame = 0; frame < 60 * 60 * 30; ++frame) {
        r.playOneShot(ch, bite, 1.0f);
        r.playOneShot(ch, bite, 1.0f);
        e.runFrames(1);
    }
    // The loop made 108,000 frames and 216,000 calls, far more than the record may hold. The two
    // bounds leave room for dropping old calls in blocks rather than one by one.
    EXPECT_LE(r.calls().size(), RecordingAudio::kMaxCalls);
    EXPECT_GE(r.calls().size(), RecordingAudio::kMaxCalls / 2) << "the recent half is kept";
    r.playOneShot(ch, clip("sizzle.ogg", 1), 0.5f);
    EXPECT_EQ(r.calls().back().clip, "sizzle.ogg") << "the latest call is always there";
    EXPECT_TRUE(r.isPlaying(ch));
    e.runFrames(61);
    EXPECT_FALSE(r.isPlaying(ch)) << "ended voices are gone";
}

// A machine without sound is a normal case: the fallback is reported exactly once, and no line in
// the engine's log may be above or below Info.
TEST(SdlAudioSilent, FallsBackWithOneInfoLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine e;
    {
        // The inner scope destroys the backend before the log is read, so anything it logs while
        // closing is checked as well.
        SdlAudio a(e.clock(), e.log());
        EXPECT_FALSE(a.hasDevice());
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(e.log().count("sounds are silent"), 1);
    for (auto& l : e.log().lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
}

// SDL's disk device writes the real mix to a file, with no delay as fast as it can mix. The
// loudest moment of a kitchen, a drop (a praise voice, the guest's giggle and the drop's puff
// starting together) over a pour, the stove, the sizzle and the music, every sound at full
// volume, keeps every sample under full scale: the mixer would clamp it there.
TEST(DiskDevice, TheLoudestMomentOfAKitchenStaysUnderFullScale) {
    const std::string file = ::testing::TempDir() + "kk-loudest-mix.raw";
    // Clears what an earlier run may have left, so that only this run's samples are measured.
    std::remove(file.c_str());
    // The driver, its file and its delay must be in the environment before SdlAudio is built,
    // because SDL reads them when it opens the device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        // The engine and the backend it owns end with this block, so the file is read only after
        // they are gone.
        Engine e;
        auto a = std::make_unique<SdlAudio>(e.clock(), e.log());
        SdlAudio* audio = a.get();
        if (!audio->hasDevice()) {
            unsetenv("SDL_AUDIODRIVER");
            GTEST_SKIP() << "SDL could not open its disk device";
        }
        e.audio().setBackend(std::move(a));
        AssetPaths paths;
        paths.assetsDir = std::string(KK_SOURCE_DIR) + "/assets";
        installClipLoader(e.assets(), paths, *audio);
        // Paused, so that every sound starts in one buffer when the mix resumes.
        audio->setPaused(true);
        for (const char* loop : {"sound/music.ogg", "sound/stove_flame.ogg", "sound/sizzle.ogg",
                                 "sound/powder_pour.ogg"})
            audio->play(audio->openChannel(), e.assets().clip(loop), true, 1.0f);
        // The voice's channel number is kept because its end decides how long the mix is recorded.
        // The loops would never end by themselves.
        const int voice = audio->openChannel();
        for (const char* shot : {"sound/guest_giggle.ogg", "sound/drop_puff.ogg"})
            audio->playOneShot(audio->openChannel(), e.assets().clip(shot), 1.0f);
        audio->play(voice, e.assets().clip("sound/amazing.ogg"), false, 1.0f);
        audio->setPaused(false);
        // The mix runs on SDL's own thread: wait (at most ten seconds) for the voice to end.
        for (int i = 0; i < 10000 && audio->isPlaying(voice); ++i) SDL_Delay(1);
        // Tells a voice that finished from a wait that ran out of its ten seconds.
        EXPECT_FALSE(audio->isPlaying(voice));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<int16_t> buf(1 << 16);
    long samples = 0, full = 0;
    int peak = 0;
    for (size_t n; (n = std::fread(buf.data(), sizeof(int16_t), buf.size(), f)) > 0;)
        for (size_t i = 0; i < n; ++i) {
            // Widened to int before abs, as the magnitude of -32768 does not fit in 16 bits.
            const int v = buf[i];
            ++samples;
            peak = std::max(peak, std::abs(v));
            // A clamped sample lands exactly on one of the two limits, so counting the limits
            // finds clipping. The comparison adds 1 or 0.
            full += v >= 32767 || v <= -32768;
        }
    std::fclose(f);
    std::remove(file.c_str());
    // Without a lower bound, an empty or cut-off file would pass the check for full scale. The
    // bound is 88,200 single samples, with the samples of each output channel counted separately.
    EXPECT_GT(samples, 2 * 44100) << "the mix holds the whole voice";
    EXPECT_EQ(full, 0) << "samples at full scale; peak " << peak;
}

// SDL_mixer on its dummy device: real decoding and real mixer channels, no sound card.
class DummyDevice : public ::testing::Test {
  protected:
    // Skipping here also skips the test's body, so no test sees the null ch; TearDown still runs
    // and clears the driver. The clip loader comes after the device check because it decodes
    // through this backend.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto a = std::make_unique<SdlAudio>(e.clock(), e.log());
        audio = a.get();
        if (!audio->hasDevice()) GTEST_SKIP() << "SDL_mixer could not open the dummy device";
        e.audio().setBackend(std::move(a));
        paths.assetsDir = std::string(KK_SOURCE_DIR) + "/assets";
        installClipLoader(e.assets(), paths, *audio);
        ch = &e.createNode("sound").addComponent<SoundChannel>();
        e.runFrames(1);
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
    Engine e;
    // Set before ownership moves to the engine, and valid until the engine replaces or destroys
    // its backend.
    SdlAudio* audio = nullptr;
    AssetPaths paths;
    SoundChannel* ch = nullptr;
};

TEST_F(DummyDevice, ClipsDecodeWithTheirLengths) {
    ClipLengths table;
    table.read(paths.assetsDir + "/sound/lengths.json", e.log());
    // Makes sure the table was really read; otherwise the comparisons below would say nothing
    // about the stored lengths.
    ASSERT_GT(table.size(), 10u);
    for (const char* name : {"sound/click.ogg", "sound/music.ogg", "sound/yummy.ogg"}) {
        ClipRef c = e.assets().clip(name);
        ASSERT_NE(c->data, nullptr) << name;
        // Compares the decoded length with the stored one, which the headless loader uses in its
        // place. They may differ by 20 ms.
        EXPECT_NEAR(c->lengthSeconds, table.lengthOf(name), 0.02) << name;
    }
}

// The music serves as the one-shot too because it is long, about 24 s, and mixer channels here
// play in real time: none can end between two checks.
TEST_F(DummyDevice, OneShotsTakeMixerChannelsOfTheirGroupAndOneStopEndsThemAll) {
    ClipRef music = e.assets().clip("sound/music.ogg");
    ch->loop = true;
    ch->clip = music;
    ch->play();
    for (int i = 0; i < 3; ++i) ch->playOneShot(music);
    EXPECT_EQ(audio->mixerChannelsOf(0), 4) << "its own channel and three overlapping one-shots";
    EXPECT_TRUE(ch->isPlaying());
    ch->setVolume(0.5f);
    // A volume of -1 makes Mix_Volume report the level without changing it. Half of 128 is 64,
    // which is then scaled by the headroom and rounded.
    EXPECT_EQ(Mix_Volume(0, -1), std::lround(MIX_MAX_VOLUME / 2 * SdlAudio::kMixHeadroom))
        << "half its volume, under the mix's headroom";
    ch->stop();
    EXPECT_FALSE(ch->isPlaying()) << "halted at once, loop and one-shots";
    EXPECT_EQ(audio->currentClip(0), "");
    ch->playOneShot(music);
    // The count covers the mixer channels the group holds, playing or not. It stays at 4 where a
    // new channel for each shot would make it 5.
    EXPECT_EQ(audio->mixerChannelsOf(0), 4) << "an ended one-shot's mixer channel is reused";
}

TEST_F(DummyDevice, ALoopRestartsWithANewClip) {
    ch->loop = true;
    ch->clip = e.assets().clip("sound/sizzle.ogg");
    ch->play();
    ch->clip = e.assets().clip("sound/stove_flame.ogg");
    ch->play();
    EXPECT_EQ(audio->currentClip(0), "sound/stove_flame.ogg");
    // Asks SDL_mixer itself which chunk its channel holds, so a backend that only updated its own
    // clip name would fail.
    EXPECT_EQ(Mix_GetChunk(0), static_cast<Mix_Chunk*>(ch->clip->data));
    EXPECT_TRUE(ch->isPlaying());
}

TEST_F(DummyDevice, PausingHoldsEveryMixerChannelAndResumingLetsThemGoOn) {
    ClipRef music = e.assets().clip("sound/music.ogg");
    ch->loop = true;
    ch->clip = music;
    ch->play();
    audio->setPaused(true);
    ch->playOneShot(music);  // a sound started while paused waits with the rest
    EXPECT_EQ(audio->mixerChannelsOf(0), 2);
    // With -1, Mix_Paused returns the number of paused channels: the loop, paused while playing,
    // and the one-shot started afterwards.
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_TRUE(audio->paused(0));
    EXPECT_TRUE(ch->isPlaying()) << "paused is still playing";
    audio->setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_FALSE(audio->paused(0));
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_EQ(Mix_GetChunk(0), static_cast<Mix_Chunk*>(music->data))
        << "the same play resumed, not a new one";
}

// A clip that cannot be loaded still comes back as an object, with its name in the error log and
// null data. Playing it either way must leave the channel idle, so callers need no check of their
// own.
TEST_F(DummyDevice, AMissingClipIsNamedAndSilent) {
    ClipRef c = e.assets().clip("sound/no_such.ogg");
    EXPECT_EQ(c->data, nullptr);
    EXPECT_TRUE(e.log().containsError("sound/no_such.ogg"));
    ch->clip = c;
    ch->play();
    ch->playOneShot(c);
    EXPECT_FALSE(ch->isPlaying());
}

// A machine for the driver probe: environment variables, files and folders' names.
struct FakeMachine {
    std::map<std::string, std::string> env;
    std::set<std::string> files;
    std::map<std::string, std::vector<std::string>> folders;
    // The functions capture this machine by pointer, so it must outlive the probe. An unset
    // variable reads as an empty string and an unknown folder as an empty list.
    AudioDeviceProbe probe() const {
        return {[this](const std::string& n) { return env.count(n) ? env.at(n) : std::string(); },
                [this](const std::string& f) { return files.count(f) > 0; },
                [this](const std::string& d) {
                    return folders.count(d) ? folders.at(d) : std::vector<std::string>{};
                }};
    }
};

// A server counts by its socket or its variable, and a card only if it has a playback node:
// pcmC0D0p ends in p, while pcmC0D0c is for capture. Results keep the order of the list passed in,
// and disk and dummy are never offered, since they open without any sound hardware.
TEST(AudioDriverProbe, OnlyDriversThatCanReachADeviceAreTried) {
    const std::vector<std::string> sdl{"pulseaudio", "alsa", "sndio", "pipewire",
                                       "dsp",        "disk", "dummy"};
    struct Case {
        const char* what;
        FakeMachine machine;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no card, no server, no runtime folder", {}, {}},
        {"a runtime folder without a server", {{{"XDG_RUNTIME_DIR", "/run/user/1"}}, {}, {}}, {}},
        {"a pulse server's socket",
         {{{"XDG_RUNTIME_DIR", "/run/user/1"}}, {"/run/user/1/pulse/native"}, {}},
         {"pulseaudio"}},
        {"a pulse server named", {{{"PULSE_SERVER", "tcp:box"}}, {}, {}}, {"pulseaudio"}},
        {"a pipewire socket", {{{"XDG_RUNTIME_DIR", "/r"}}, {"/r/pipewire-0"}, {}}, {"pipewire"}},
        {"a card with only capture and control",
         {{}, {}, {{"/dev/snd", {"controlC0", "pcmC0D0c"}}}},
         {}},
        {"a card that plays",
         {{}, {}, {{"/dev/snd", {"controlC0", "pcmC0D0c", "pcmC0D0p"}}}},
         {"alsa"}},
        {"an OSS device", {{}, {"/dev/dsp"}, {}}, {"dsp"}},
        {"server and card, in SDL's order",
         {{{"XDG_RUNTIME_DIR", "/r"}}, {"/r/pulse/native"}, {{"/dev/snd", {"pcmC1D3p"}}}},
         {"pulseaudio", "alsa"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachableAudioDrivers(sdl, c.machine.probe()), c.expected) << c.what;
    // A driver the probe has no rule for is kept, even on a machine with nothing in it, while
    // dummy is still dropped.
    EXPECT_EQ(reachableAudioDrivers({"wasapi", "dummy"}, FakeMachine{}.probe()),
              std::vector<std::string>{"wasapi"})
        << "another system's driver is SDL's to judge";
}

TEST(ClipLengthsTable, HeadlessClipsTakeTheirLengthsFromTheTable) {
    Engine e;
    AssetPaths paths{std::string(KK_SOURCE_DIR) + "/assets", ""};
    installHeadlessClipLoader(e.assets(), paths);
    EXPECT_NEAR(e.assets().clip("sound/music.ogg")->lengthSeconds, 24.0, 0.01);
    EXPECT_FALSE(e.log().containsError("music.ogg"));
    ClipRef missing = e.assets().clip("sound/not_made.ogg");
    // A missing file gives a clip with the default length, so code that waits for a sound to end
    // still works headless; the error log names the file.
    EXPECT_DOUBLE_EQ(missing->lengthSeconds, ClipLengths::kDefaultSeconds);
    EXPECT_TRUE(e.log().containsError("sound/not_made.ogg"));
}

}  // namespace
}  // namespace kk
