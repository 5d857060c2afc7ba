#pragma once
// The app's pause while it is away from the player, as a phone app sent to the background: its
// window minimised, hidden or without focus, or the app in the background. Scaled time stands
// still, every sound waits where it is, and the components hear of it once each way.
#include <cstdint>

namespace kk {

class Engine;

/// Why the app is away from the player; any one of them pauses it.
enum class AwayReason : uint8_t { Minimised = 1, Hidden = 2, FocusLost = 4, Background = 8 };

class AppPause {
  public:
    /// Pauses and resumes `engine`, which must outlive the pause state.
    explicit AppPause(Engine& engine) : engine_(engine) {}

    /// Sets or clears one reason for being away, at once. The first reason set pauses: the
    /// clock's scaled time stands still (Clock::appPaused; the game's own time scale is kept),
    /// every sound pauses, then each active component gets applicationPause(true) and the log
    /// says "app paused". Clearing the last one resumes: time and sounds go on from where they
    /// stopped, then applicationPause(false) and "app resumed". Setting a reason already set, or
    /// clearing one that is not, changes nothing.
    void setAway(AwayReason why, bool away);
    /// True while any reason is set.
    bool paused() const { return reasons_ != 0; }
    bool away(AwayReason why) const { return (reasons_ & static_cast<uint8_t>(why)) != 0; }

  private:
    Engine& engine_;
    uint8_t reasons_ = 0;
};

}  // namespace kk
