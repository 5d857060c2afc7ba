/*
 * Passes each sound component's calls on to the installed backend, and supplies a backend that
 * plays nothing but logs calls and works out from clip lengths what would still be sounding. A
 * component gets its backend channel when it awakes or at the first call that needs one, and gives
 * it back when destroyed. The recording backend times its voices on SoundTime, which halts during
 * a pause, but stamps log entries with the clock's own real time.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/audio/recording_audio.h"
#include "platform/core/engine.h"

namespace kk {

namespace {
// Until a backend is installed channels exist but make no sound.
class SilentAudio : public AudioBackend {
  public:
    // Counts up from 0, because ensure() takes a negative number to mean that no channel is open.
    int openChannel() override { return next_++; }
    void closeChannel(int) override {}
    void play(int, const ClipRef&, bool, float) override {}
    void playOneShot(int, const ClipRef&, float) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}
    bool isPlaying(int) const override { return false; }
    void setPaused(bool) override {}

  private:
    int next_ = 0;
};
}  // namespace

Audio::Audio(Log&) : backend_(std::make_unique<SilentAudio>()) {}
Audio::~Audio() = default;

int SoundChannel::ensure() {
    if (channel_ < 0) {
        channel_ = engine().audio().backend().openChannel();
        // The volume may have been set on the component before the channel existed, so a new
        // channel is told it at once.
        engine().audio().backend().setVolume(channel_, volume);
    }
    return channel_;
}

void SoundChannel::awake() { ensure(); }
void SoundChannel::onDestroy() {
    if (channel_ >= 0) engine().audio().backend().closeChannel(channel_);
    channel_ = -1;
}

void SoundChannel::play() {
    if (!clip) return;
    engine().audio().backend().play(ensure(), clip, loop, volume);
}
void SoundChannel::stop() { engine().audio().backend().stop(ensure()); }
void SoundChannel::playOneShot(const ClipRef& c) {
    if (c) engine().audio().backend().playOneShot(ensure(), c, volume);
}
void SoundChannel::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    engine().audio().backend().setVolume(ensure(), volume);
}
bool SoundChannel::isPlaying() const {
    return channel_ >= 0 && node().engine().audio().backend().isPlaying(channel_);
}

// --- recording backend ---

void RecordingAudio::record(Call call) {
    // A headless run of hours plays sounds all the while: keep the recent calls, not all of them.
    if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
    // A call that finds 8192 entries first drops the oldest 4096, leaving 4097 with itself;
    // erasing by halves avoids shifting the whole list on every call.
    calls_.push_back(std::move(call));
}

int RecordingAudio::openChannel() {
    channels_[next_];
    return next_++;
}
void RecordingAudio::closeChannel(int ch) { channels_.erase(ch); }

void RecordingAudio::play(int ch, const ClipRef& clip, bool loop, float volume) {
    Channel& c = channels_[ch];
    // Started at 10 s, a clip of 2.5 s ends at 12.5 s; for a loop isPlaying() ignores the end.
    c.main = {clip->name, loop, time_.now() + clip->lengthSeconds};
    c.mainOn = true;
    record({ch, loop ? "loop" : "play", clip->name, volume, clock_.realTime()});
}
void RecordingAudio::playOneShot(int ch, const ClipRef& clip, float volume) {
    Channel& c = channels_[ch];
    const double now = time_.now();
    std::erase_if(c.shots, [now](const Voice& v) { return now >= v.endsAt; });  // ended ones
    c.shots.push_back({clip->name, false, now + clip->lengthSeconds});
    record({ch, "oneshot", clip->name, volume, clock_.realTime()});
}
void RecordingAudio::stop(int ch) {
    Channel& c = channels_[ch];
    c.mainOn = false;
    c.shots.clear();
    // A stop brings no volume of its own, so the entry shows the one last given to setVolume().
    record({ch, "stop", "", c.volume, clock_.realTime()});
}
void RecordingAudio::setVolume(int ch, float volume) {
    channels_[ch].volume = volume;
    record({ch, "volume", "", volume, clock_.realTime()});
}
bool RecordingAudio::isPlaying(int ch) const {
    auto it = channels_.find(ch);
    if (it == channels_.end()) return false;
    const Channel& c = it->second;
    const double now = time_.now();
    if (c.mainOn && (c.main.loop || now < c.main.endsAt)) return true;
    return std::any_of(c.shots.begin(), c.shots.end(),
                       [&](const Voice& v) { return now < v.endsAt; });
}
void RecordingAudio::setPaused(bool paused) {
    if (paused == time_.paused()) return;
    time_.setPaused(paused);
    record({-1, paused ? "pause" : "resume", "", 0, clock_.realTime()});
}
float RecordingAudio::volume(int ch) const {
    auto it = channels_.find(ch);
    return it == channels_.end() ? 0.0f : it->second.volume;
}
// The name stays after a clip has run out; only stop() or closing the channel clears it.
std::string RecordingAudio::currentClip(int ch) const {
    auto it = channels_.find(ch);
    return it == channels_.end() || !it->second.mainOn ? std::string() : it->second.main.clip;
}

}  // namespace kk
