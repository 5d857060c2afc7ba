#pragma once
// Audio channels over a backend. Each SoundChannel is one audio source: a clip, looping or not,
// a volume, one-shot plays that overlap on it, and is-playing.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/assets.h"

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
