/*
 * Plays sound channels through SDL_mixer when the constructor manages to open an audio device, and
 * otherwise keeps time for silent sounds on a clock that stops during pauses. That choice, kept in
 * device_, splits the playing and query methods into two branches. With a device, an entry in
 * mixers_ describes the SDL_mixer channel of the same index: its owner, the clip it holds and
 * whether it is a one-shot. play and playOneShot get such entries from takeMixer, and the owner's
 * group tag lets stop and closeChannel halt all its sounds at once.
 */
#include "platform/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/time/clock.h"

namespace kk {

namespace {
constexpr int kFirstMixers = 16;
int tagOf(int ch) { return ch + 1; }  // group tags: -1 means "no group" to SDL_mixer
Mix_Chunk* chunkOf(const ClipRef& c) { return c ? static_cast<Mix_Chunk*>(c->data) : nullptr; }
}  // namespace

// The error_code overloads make a missing or unreadable path come back as false or an empty list
// instead of an exception, and an unset variable reads as empty.
AudioDeviceProbe AudioDeviceProbe::system() {
    AudioDeviceProbe p;
    p.env = [](const std::string& name) {
        const char* v = std::getenv(name.c_str());
        return std::string(v ? v : "");
    };
    p.exists = [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    };
    p.entries = [](const std::string& dir) {
        std::vector<std::string> names;
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(dir, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            names.push_back(it->path().filename().string());
        return names;
    };
    return p;
}

// Keeps the order of `drivers`, so the first reachable one is tried first. A name without a rule
// here counts as reachable and is left for SDL to try.
std::vector<std::string> reachableAudioDrivers(const std::vector<std::string>& drivers,
                                               const AudioDeviceProbe& probe) {
    const std::string runtime = probe.env("XDG_RUNTIME_DIR");
    auto inRuntime = [&](const std::string& name) {
        return !runtime.empty() && probe.exists(runtime + "/" + name);
    };
    auto playbackCard = [&] {
        // ALSA's playback devices are /dev/snd/pcmC<card>D<device>p.
        for (const std::string& n : probe.entries("/dev/snd"))
            if (n.starts_with("pcmC") && n.ends_with("p")) return true;
        return false;
    };
    std::vector<std::string> out;
    for (const std::string& d : drivers) {
        bool reachable = true;
        // These two open without any sound hardware, so keeping them would pass for a working
        // device and the silent branch would not be used.
        if (d == "disk" || d == "dummy")
            reachable = false;
        else if (d == "pulseaudio")
            reachable = !probe.env("PULSE_SERVER").empty() || inRuntime("pulse/native") ||
                        probe.exists("/run/pulse/native");
        else if (d == "pipewire")
            reachable = !probe.env("PIPEWIRE_REMOTE").empty() || inRuntime("pipewire-0");
        else if (d == "alsa")
            reachable = playbackCard();
        else if (d == "dsp")
            reachable =
                probe.exists(probe.env("AUDIODEV").empty() ? "/dev/dsp" : probe.env("AUDIODEV"));
        else if (d == "sndio")
            reachable = !probe.env("AUDIODEVICE").empty() || probe.exists("/tmp/sndio");
        if (reachable) out.push_back(d);
    }
    return out;
}

SdlAudio::SdlAudio(const Clock& clock, Log& log) : time_(clock), log_(log) {
    // A driver named in SDL_AUDIODRIVER is SDL's to open as it is; otherwise only the drivers
    // that can reach a device are tried, each by SDL's hint, which this process alone sees.
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    // The single empty name means one attempt without a hint, which leaves the choice to SDL and
    // SDL_AUDIODRIVER.
    std::vector<std::string> drivers{""};
    if (!asked || !*asked) {
        std::vector<std::string> all;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) all.emplace_back(SDL_GetAudioDriver(i));
        drivers = reachableAudioDrivers(all, AudioDeviceProbe::system());
    }
    // Stays the reason when the filter leaves no driver and the loop below never runs.
    std::string why = "no sound card or sound server";
    for (const std::string& d : drivers) {
        if (!d.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, d.c_str());
        const bool init = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (init && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            device_ = true;
            break;
        }
        // Read before SDL_QuitSubSystem, which could disturb the error text. The subsystem must
        // then be shut down, as the next hint only matters to a fresh initialisation.
        why = init ? Mix_GetError() : SDL_GetError();
        if (init) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!device_) {
        log_.info("no audio device (" + why + "); sounds are silent");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kFirstMixers);
    // Must match the number of allocated mixer channels, since an index here is used directly as
    // SDL_mixer's channel number.
    mixers_.resize(kFirstMixers);
}

// Clip references are dropped while the mixer is still open, because releasing the last one calls
// Mix_FreeChunk.
SdlAudio::~SdlAudio() {
    if (!device_) return;
    Mix_HaltChannel(-1);
    mixers_.clear();
    channels_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::mixVolume(float v) const {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * kMixHeadroom * MIX_MAX_VOLUME));
}

// Never returns null: a file that fails to load gives a named clip without data, which play and
// playOneShot treat as silence.
ClipRef SdlAudio::loadClip(const std::string& file, const std::string& name,
                           const ClipLengths& lengths, Log& log) {
    if (!device_) {
        if (!files_->exists(file))
            log.fault("sound " + logQuote(name, 120) + " (" + logQuote(file, 200) +
                      "): no such file; playing silence");
        auto c = std::make_shared<SoundClip>();
        c->name = name;
        c->lengthSeconds = lengths.lengthOf(name);
        return c;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        log.fault("sound " + logQuote(name, 120) + " (" + logQuote(file, 200) +
                  "): " + Mix_GetError() + "; playing silence");
        auto c = std::make_shared<SoundClip>();
        c->name = name;
        return c;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // Mix_LoadWAV converts to the opened format, so byte length gives duration: at 44100 Hz,
    // stereo, 16 bits this is 176400 bytes a second, and a chunk of 88200 bytes lasts 0.5 s.
    const double bytesPerSecond = double(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    // The chunk goes with the last reference; SDL_mixer halts any channel still playing it.
    ClipRef c(new SoundClip, [](SoundClip* s) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(s->data));
        delete s;
    });
    c->name = name;
    c->data = chunk;
    c->lengthSeconds = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
    return c;
}

// Finds a mixer for `owner` by reuse, then growth, then taking over a one-shot; -1 when main
// sounds hold every one. Callers raise playCount_ first, so the stamp orders sounds by age.
int SdlAudio::takeMixer(int owner) {
    // A main mixer stays reserved after its clip ends, so the channel's next play can reuse it;
    // only one-shots free themselves by finishing.
    auto isFree = [&](size_t i) {
        return mixers_[i].owner < 0 || (mixers_[i].shot && !Mix_Playing(static_cast<int>(i)));
    };
    // An index equal to the size means nothing found yet.
    size_t pick = mixers_.size();
    for (size_t i = 0; i < mixers_.size() && pick == mixers_.size(); ++i)
        if (isFree(i)) pick = i;
    if (pick == mixers_.size() && static_cast<int>(mixers_.size()) < kMaxMixerChannels) {
        size_t grown = std::min<size_t>(mixers_.size() + 16, kMaxMixerChannels);
        Mix_AllocateChannels(static_cast<int>(grown));
        mixers_.resize(grown);
    }
    if (pick == mixers_.size()) {
        // All busy: the oldest one-shot gives way.
        uint64_t oldest = UINT64_MAX;
        for (size_t i = 0; i < mixers_.size(); ++i)
            if (mixers_[i].shot && mixers_[i].started < oldest) {
                oldest = mixers_[i].started;
                pick = i;
            }
        if (pick == mixers_.size()) return -1;
    }
    const int m = static_cast<int>(pick);
    // Halted before the entry is overwritten, which drops the previous clip's reference. The new
    // tag then takes the mixer out of the former owner's group, so stopping that owner cannot cut
    // this sound.
    Mix_HaltChannel(m);
    mixers_[pick] = {owner, nullptr, playCount_, false};
    Mix_GroupChannel(m, tagOf(owner));
    return m;
}

int SdlAudio::openChannel() {
    int ch = next_++;
    channels_[ch];
    return ch;
}

void SdlAudio::closeChannel(int ch) {
    if (device_) {
        Mix_HaltGroup(tagOf(ch));
        for (size_t i = 0; i < mixers_.size(); ++i)
            if (mixers_[i].owner == ch) {
                Mix_GroupChannel(static_cast<int>(i), -1);
                mixers_[i] = {};
            }
    }
    channels_.erase(ch);
}

// Replaces the channel's main sound and leaves its one-shots running.
void SdlAudio::play(int ch, const ClipRef& clip, bool loop, float volume) {
    Channel& c = channels_[ch];
    c.clip = clip;
    c.volume = volume;
    ++playCount_;
    if (!device_) {
        c.silentOn = true;
        c.silentLoop = loop;
        // A 2.5 s clip started at 10 ends at 12.5; a null clip ends at once.
        c.silentEnd = time_.now() + (clip ? clip->lengthSeconds : 0);
        return;
    }
    if (c.main < 0 || mixers_[static_cast<size_t>(c.main)].owner != ch) c.main = takeMixer(ch);
    if (c.main < 0) return;
    // Stops the old sound even if the new clip has no data, and before m.clip lets go of the old
    // chunk.
    Mix_HaltChannel(c.main);
    Mixer& m = mixers_[static_cast<size_t>(c.main)];
    m.clip = clip;
    m.started = playCount_;
    if (Mix_Chunk* chunk = chunkOf(clip)) {
        Mix_Volume(c.main, mixVolume(volume));
        Mix_PlayChannel(c.main, chunk, loop ? -1 : 0);
        if (time_.paused()) Mix_Pause(c.main);
    }
}

// Each shot takes its own mixer, so shots overlap. The channel's stored volume and current clip
// stay as they were.
void SdlAudio::playOneShot(int ch, const ClipRef& clip, float volume) {
    Channel& c = channels_[ch];
    ++playCount_;
    if (!device_) {
        const double now = time_.now();
        // Ended shots are pruned here, so the list does not grow with every play.
        std::erase_if(c.silentShots, [&](double end) { return end <= now; });
        c.silentShots.push_back(now + (clip ? clip->lengthSeconds : 0));
        return;
    }
    Mix_Chunk* chunk = chunkOf(clip);
    // Checked before takeMixer, so a clip without data cannot cut off a shot that is still
    // sounding.
    if (!chunk) return;
    int m = takeMixer(ch);
    if (m < 0) return;
    mixers_[static_cast<size_t>(m)].shot = true;
    mixers_[static_cast<size_t>(m)].clip = clip;
    Mix_Volume(m, mixVolume(volume));
    Mix_PlayChannel(m, chunk, 0);
    // A sound started during a pause would otherwise be heard; setPaused(false) resumes it with
    // the rest.
    if (time_.paused()) Mix_Pause(m);
}

// The group halt covers main sound and one-shots alike, while the main mixer stays owned for the
// next play.
void SdlAudio::stop(int ch) {
    Channel& c = channels_[ch];
    c.clip.reset();
    c.silentOn = false;
    c.silentShots.clear();
    if (device_) Mix_HaltGroup(tagOf(ch));
}

// Also reaches one-shots already sounding, replacing the volume they were started with.
void SdlAudio::setVolume(int ch, float volume) {
    channels_[ch].volume = volume;
    if (!device_) return;
    for (size_t i = 0; i < mixers_.size(); ++i)
        if (mixers_[i].owner == ch) Mix_Volume(static_cast<int>(i), mixVolume(volume));
}

// Paused sounds still count: Mix_Playing ignores pausing, and without a device the time stands
// still. A silent loop plays until stopped or replaced.
bool SdlAudio::isPlaying(int ch) const {
    auto it = channels_.find(ch);
    if (it == channels_.end()) return false;
    if (!device_) {
        const Channel& c = it->second;
        const double now = time_.now();
        if (c.silentOn && (c.silentLoop || now < c.silentEnd)) return true;
        return std::any_of(c.silentShots.begin(), c.silentShots.end(),
                           [&](double end) { return now < end; });
    }
    for (size_t i = 0; i < mixers_.size(); ++i)
        if (mixers_[i].owner == ch && Mix_Playing(static_cast<int>(i))) return true;
    return false;
}

void SdlAudio::setPaused(bool paused) {
    if (paused == time_.paused()) return;
    // Kept up to date with a device too, because play and playOneShot consult it for sounds
    // started during the pause.
    time_.setPaused(paused);
    if (!device_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

// False as soon as one of the channel's active mixers is running; with none active, the global
// pause state answers.
bool SdlAudio::paused(int ch) const {
    if (!device_) return time_.paused();
    for (size_t i = 0; i < mixers_.size(); ++i)
        if (mixers_[i].owner == ch && Mix_Playing(static_cast<int>(i)) &&
            !Mix_Paused(static_cast<int>(i)))
            return false;
    return time_.paused();
}

// The volume as requested, before mixVolume clamps and scales it; 0 for an unknown channel.
float SdlAudio::volume(int ch) const {
    auto it = channels_.find(ch);
    return it == channels_.end() ? 0.0f : it->second.volume;
}

// The main clip's name, kept after the clip has run out and cleared by stop.
std::string SdlAudio::currentClip(int ch) const {
    auto it = channels_.find(ch);
    return it == channels_.end() || !it->second.clip ? std::string() : it->second.clip->name;
}

// Counts mixers held, including an idle main one and finished shots not yet reused.
int SdlAudio::mixerChannelsOf(int ch) const {
    return static_cast<int>(std::count_if(mixers_.begin(), mixers_.end(),
                                          [&](const Mixer& m) { return m.owner == ch; }));
}

// The loader keeps a reference to `audio`, which must outlive it, but its own copy of `paths`. The
// lengths table is read at most once, on the first clip, and only without a device, since loaded
// chunks give their own length.
void installClipLoader(Assets& assets, const AssetPaths& paths, SdlAudio& audio) {
    auto lengths = std::make_shared<ClipLengths>();
    auto loaded = std::make_shared<bool>(false);
    assets.setClipLoader([paths, lengths, loaded, &audio](const std::string& name, Log& log) {
        if (!*loaded && !audio.hasDevice())
            lengths->read(paths.assetsDir + "/sound/lengths.json", log, *paths.files);
        *loaded = true;
        audio.setFiles(*paths.files);
        return audio.loadClip(paths.fileFor(name), name, *lengths, log);
    });
}

}  // namespace kk
