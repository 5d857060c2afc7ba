#pragma once
// Game time. Real time is unscaled; scaled time advances by real frame time times `timeScale`
// (0 while the app is paused).
// Times are doubles so a wait of 1 s is 60 frames on frame 60 and on frame 60,000 alike.
#include <cstdint>

namespace kk {

class Clock {
  public:
    /// Tolerance when a due time is compared with the clock, so rounding never makes a wait
    /// that is due exactly on a frame resume one frame late.
    static constexpr double kDueEpsilon = 1e-7;

    float timeScale = 1.0f;
    /// Set while the app is away from the player (minimised, without focus, in the
    /// background): scaled time stands still whatever `timeScale` says, and `timeScale` keeps
    /// the game's own value for the return.
    bool appPaused = false;

    /// Starts a new frame that lasted `realDelta` seconds of real time.
    void advance(double realDelta) {
        ++frame_;
        realDelta_ = realDelta < 0 ? 0 : realDelta;
        realTime_ += realDelta_;
        double scale = appPaused || timeScale < 0 ? 0 : timeScale;
        delta_ = realDelta_ * scale;
        scaledTime_ += delta_;
    }

    uint64_t frame() const { return frame_; }
    /// Scaled seconds of this frame (the frame time games move things by).
    float deltaTime() const { return static_cast<float>(delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(realDelta_); }
    double time() const { return scaledTime_; }
    double realTime() const { return realTime_; }
    bool reached(double due) const { return scaledTime_ + kDueEpsilon >= due; }
    bool reachedReal(double due) const { return realTime_ + kDueEpsilon >= due; }

  private:
    uint64_t frame_ = 0;
    double realDelta_ = 0, delta_ = 0, realTime_ = 0, scaledTime_ = 0;
};

}  // namespace kk
