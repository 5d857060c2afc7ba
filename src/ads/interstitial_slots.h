#pragma once
// The ad manager's three interstitial slots, kept loaded and used first-ready-first in the order
// 1, 2, 3 (a shown slot reloads itself when closed, so the next interstitial usually comes from
// another slot), and the back-off of a failed load: asked again after 5 s, then 10, 20 ... up to
// 5 minutes, from 5 s again once a load succeeds. Real time: the ads load while the game is
// paused too. The fallback network's interstitial placement has a back-off here as well.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ads/ad_network.h"
#include "platform/time/routine.h"

namespace kk {

class MobAdsNetwork;

/// How long to wait before a failed load is asked again, and which retry is still wanted.
class LoadBackOff {
  public:
    static constexpr double kFirstRetry = 5.0;  // real seconds
    static constexpr double kLongestRetry = 300.0;

    /// A load failed: the wait before the next one; the retries asked before are not wanted.
    double failed();
    /// A load succeeded: the next failure waits the first wait again, and no retry is wanted.
    void succeeded();
    /// The retry asked for last; an older one finds it changed and does nothing.
    uint64_t ticket() const { return ticket_; }

  private:
    int failures_ = 0;
    uint64_t ticket_ = 0;
};

class InterstitialSlots {
  public:
    static constexpr int kSlots = 3;
    /// The back-off of the fallback network's interstitial placement; 1 to 3 are the slots'.
    static constexpr int kFallback = 0;

    explicit InterstitialSlots(MobAdsNetwork& owner) : m_(owner) {}

    /// Slot `slot`'s ad (1 to 3); empty until loaded and once used up.
    std::shared_ptr<InterstitialAd>& ad(int slot) { return ads_[size_t(slot - 1)]; }
    const std::shared_ptr<InterstitialAd>& ad(int slot) const { return ads_[size_t(slot - 1)]; }
    /// The slot holds an ad that can be shown now.
    bool ready(int slot) const { return ad(slot) && ad(slot)->canShowAd(); }
    /// The first ready slot in the order 1, 2, 3, or 0 when none is.
    int firstReady() const;

    /// Destroys and empties the slot, then loads a new ad into it with its unit id.
    void request(int slot);
    /// The slot's shown ad has closed: its panel goes and the slot reloads.
    void closed(int slot);
    /// A load of `which` (kFallback or a slot) failed: asked again after the back-off's wait.
    void retryLater(int which);
    /// A load of `which` succeeded.
    void loaded(int which) { backOff_[size_t(which)].succeeded(); }

  private:
    const std::string& unitId(int slot) const;
    Routine retry(int which, double seconds, uint64_t ticket);

    MobAdsNetwork& m_;
    std::array<std::shared_ptr<InterstitialAd>, kSlots> ads_;
    std::array<LoadBackOff, kSlots + 1> backOff_;
};

}  // namespace kk
