#pragma once
// Sound through SDL2_mixer. Each engine channel has a mixer channel of its own for its clip and
// borrows more from a shared pool for its one-shots; all of them carry the channel's group tag,
// so one stop halts the lot and is-playing asks every one of them. Without an audio device
// (as in CI) the backend mixes nothing but still ends plays after their clips' lengths.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/backends/sdl/sdl_assets.h"

namespace kk {

class Clock;
class Log;

/// What the machine offers a sound driver, asked without opening any device.
struct AudioDeviceProbe {
    std::function<std::string(const std::string&)> env;  // a variable's value, "" if unset
    std::function<bool(const std::string&)> exists;      // a file, device or socket
    std::function<std::vector<std::string>(const std::string&)> entries;  // names in a folder
    /// The probe of this process: its environment and file system.
    static AudioDeviceProbe system();
};

/// Of SDL's audio drivers `drivers` (in SDL's order), those that may reach a device here: a
/// sound server whose socket exists (pulseaudio, pipewire), a sound card's playback device
/// (alsa, dsp, sndio). A driver that opens a missing device has its own library print errors
/// to stderr, so those are left out; drivers of other systems are kept, SDL's file and dummy
/// drivers never offered.
std::vector<std::string> reachableAudioDrivers(const std::vector<std::string>& drivers,
                                               const AudioDeviceProbe& probe);

class SdlAudio final : public AudioBackend {
  public:
    /// Every sound plays at this share of its volume (-2.5 dB): the mixer clamps its sum
    /// to full scale, and a praise voice, the guest's sound and a drop that start together over
    /// a pour, the stove and the sizzle would otherwise reach it.
    static constexpr float kMixHeadroom = 0.75f;
    static constexpr int kMaxMixerChannels = 96;

    /// Opens the default audio device (44.1 kHz stereo; clips are converted on load) through the
    /// first of the reachable drivers that opens, or the one SDL_AUDIODRIVER names. Without one
    /// logs one info line and runs silent; never fails. `clock` times silent plays.
    SdlAudio(const Clock& clock, Log& log);
    /// Halts every channel and closes the device.
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool hasDevice() const { return device_; }
    /// How clip files are looked for without a device (with one, SDL_mixer reads them through
    /// SDL's file calls, which reach an Android package too).
    void setFiles(const AssetFiles& files) { files_ = &files; }
    /// Reads an OGG or WAV file into a clip with its length in seconds; a missing or broken file
    /// is logged as an error naming it and gives a silent clip. Without a device the length
    /// comes from `lengths` and nothing is decoded.
    ClipRef loadClip(const std::string& file, const std::string& name, const ClipLengths& lengths,
                     Log& log);

    /// A new engine channel; mixer channels are taken only when it first plays.
    int openChannel() override;
    /// Halts the channel's sounds and hands its mixer channels back.
    void closeChannel(int ch) override;
    /// Plays `clip` on the channel's own mixer channel, replacing what it played, forever when
    /// `loop`; `volume` 0..1. A silent clip just stops the old one.
    void play(int ch, const ClipRef& clip, bool loop, float volume) override;
    /// Plays `clip` once on a free pooled mixer channel tagged to `ch`, over whatever else the
    /// channel plays; when all are busy the oldest one-shot gives way.
    void playOneShot(int ch, const ClipRef& clip, float volume) override;
    /// Halts the channel's clip and one-shots at once (one group halt) and forgets the clip.
    void stop(int ch) override;
    /// Volume 0..1 for what plays now and what plays next on the channel.
    void setVolume(int ch, float volume) override;
    /// True while any of the channel's mixer channels plays (without a device: until the
    /// longest of its plays would end on the engine's real-time clock; loops never end).
    bool isPlaying(int ch) const override;
    /// Pauses every mixer channel where it is (one mixer-wide pause), or resumes them.
    void setPaused(bool paused) override;
    /// True while paused and none of the channel's mixer channels plays on.
    bool paused(int ch) const;
    float volume(int ch) const;
    /// The clip of the channel's last play, empty after a stop.
    std::string currentClip(int ch) const;
    /// Mixer channels now tagged to `ch` (its own and its one-shots').
    int mixerChannelsOf(int ch) const;

  private:
    struct Channel {
        int main = -1;  // mixer channel of play()
        float volume = 1;
        ClipRef clip;
        double silentEnd = 0;  // no device: when the clip would end (loops never end)
        bool silentLoop = false;
        bool silentOn = false;
        std::vector<double> silentShots;
    };
    struct Mixer {
        int owner = -1;        // engine channel, -1 free
        ClipRef clip;          // kept alive while it may play
        uint64_t started = 0;  // play count when it started, to find the oldest
        bool shot = false;     // lent to a one-shot (reusable once it ends)
    };
    int takeMixer(int owner);
    int mixVolume(float v) const;

    SoundTime time_;  // silent plays end on it; paused with the sounds
    Log& log_;
    bool device_ = false;
    const AssetFiles* files_ = &AssetFiles::folders();
    int next_ = 0;
    uint64_t playCount_ = 0;
    std::map<int, Channel> channels_;
    std::vector<Mixer> mixers_;
};

/// Installs the clip loader over `audio` for names below `paths`.
void installClipLoader(Assets& assets, const AssetPaths& paths, SdlAudio& audio);

}  // namespace kk
