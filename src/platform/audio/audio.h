#pragma once
// Audio channels over a backend. Each SoundChannel is one audio source: a clip, looping or not,
// a volume, one-shot plays that overlap on it, and is-playing.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/assets.h"
#include "platform/time/clock.h"

namespace kk {

class Log;

/// What a backend does with a channel. The headless backend records the calls and tracks
/// clip lengths on the virtual clock.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual int openChannel() = 0;
    virtual void closeChannel(int ch) = 0;
    virtual void play(int ch, const ClipRef& clip, bool loop, float volume) = 0;
    virtual void playOneShot(int ch, const ClipRef& clip, float volume) = 0;
    virtual void stop(int ch) = 0;
    virtual void setVolume(int ch, float volume) = 0;
    virtual bool isPlaying(int ch) const = 0;
    /// Pauses every sound where it is, or resumes them all from there. Sounds played while
    /// paused start paused; a paused sound still counts as playing.
    virtual void setPaused(bool paused) = 0;
};

/// The time that plays are measured in on a backend without a device: the clock's real time,
/// standing still while sounds are paused, so a paused clip ends as late as it was paused.
class SoundTime {
  public:
    explicit SoundTime(const Clock& clock) : clock_(clock) {}
    /// Seconds on the clock's real time less every paused stretch.
    double now() const { return (paused_ ? pausedAt_ : clock_.realTime()) - skipped_; }
    void setPaused(bool paused) {
        if (paused == paused_) return;
        if (paused)
            pausedAt_ = clock_.realTime();
        else
            skipped_ += clock_.realTime() - pausedAt_;
        paused_ = paused;
    }
    bool paused() const { return paused_; }

  private:
    const Clock& clock_;
    bool paused_ = false;
    double pausedAt_ = 0, skipped_ = 0;
};

class Audio {
  public:
    explicit Audio(Log& log);
    ~Audio();
    AudioBackend& backend() { return *backend_; }
    void setBackend(std::unique_ptr<AudioBackend> b) { backend_ = std::move(b); }

  private:
    std::unique_ptr<AudioBackend> backend_;
};

class SoundChannel : public Component {
  public:
    ClipRef clip;
    bool loop = false;
    float volume = 1.0f;

    void play();
    void stop();
    void playOneShot(const ClipRef& c);
    void setVolume(float v);
    bool isPlaying() const;

    void awake() override;
    void onDestroy() override;
    static const ComponentType& type();

  private:
    int channel_ = -1;
    int ensure();
};

}  // namespace kk
