#pragma once
// Headless audio: records every call and knows when a clip would end on the virtual clock.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/time/clock.h"

namespace kk {

class RecordingAudio : public AudioBackend {
  public:
    explicit RecordingAudio(const Clock& clock) : clock_(clock), time_(clock) {}

    struct Call {
        int channel;       // -1 for "pause" and "resume", which act on every channel
        std::string what;  // "play", "loop", "oneshot", "stop", "volume", "pause", "resume"
        std::string clip;
        float volume;
        double realTime;
    };
    /// The most calls kept (a whole dish makes a few hundred); beyond it the older half is dropped.
    static constexpr size_t kMaxCalls = 1u << 13;
    /// The calls so far, oldest first (the latest kMaxCalls at most).
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    int openChannel() override;
    void closeChannel(int ch) override;
    void play(int ch, const ClipRef& clip, bool loop, float volume) override;
    void playOneShot(int ch, const ClipRef& clip, float volume) override;
    void stop(int ch) override;
    void setVolume(int ch, float volume) override;
    bool isPlaying(int ch) const override;
    void setPaused(bool paused) override;
    bool paused() const { return time_.paused(); }
    float volume(int ch) const;
    std::string currentClip(int ch) const;

  private:
    void record(Call call);
    struct Voice {
        std::string clip;
        bool loop = false;
        double endsAt = 0;
    };
    struct Channel {
        float volume = 1;
        Voice main;
        bool mainOn = false;
        std::vector<Voice> shots;
    };
    const Clock& clock_;
    SoundTime time_;
    std::map<int, Channel> channels_;
    std::vector<Call> calls_;
    int next_ = 0;
};

}  // namespace kk
