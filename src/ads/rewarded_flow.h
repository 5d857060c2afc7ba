#pragma once
// The ad manager's rewarded ad: the primary network's loaded ad when one is ready, else the
// fallback network's placement. Every request ends in exactly one of its two calls: the success
// once the reward is earned (a view watched to its end), the failure when no ad can be shown, it
// fails to open, or it is closed, skipped or cancelled before the reward. A request made while
// another is still on screen fails at once.
#include <functional>
#include <memory>

#include "ads/ad_network.h"

namespace kk {

class MobAdsNetwork;

class RewardedFlow {
  public:
    /// Which network the request waiting for its outcome went to.
    enum class Via { None, Primary, Fallback };

    explicit RewardedFlow(MobAdsNetwork& owner) : m_(owner) {}

    /// Destroys and forgets any rewarded ad and loads one.
    void load();
    /// Registers the opened and failed-to-open handlers on the loaded ad about to be shown.
    void watchShow();
    void show(std::function<void()> success, std::function<void()> fail);
    /// The primary ad if ready, with no reward action; else a new one is asked for.
    void showWithoutOutcome();
    /// Ends the waiting request (if it went to `via`) with its one outcome.
    void finish(Via via, bool earned);
    Via pending() const { return pending_; }

  private:
    MobAdsNetwork& m_;
    Via pending_ = Via::None;
};

}  // namespace kk
