#pragma once
// The full-screen shows the ad manager has asked of a network and that have not opened yet, so
// that one can be cancelled where the rules forbid it to open late (its panel gone first, or a
// kitchen loaded since). A cancelled show is withdrawn from its network and followed by what its
// format does after an ad that was used up (the slot, the rewarded or the app-open ad reloads, a
// waiting rewarded request fails); whatever its network still says of it is ignored.
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_network.h"

namespace kk {

class MobAdsNetwork;

class FullScreenShows {
  public:
    enum class Kind { Interstitial, Rewarded, AppOpen, FallbackInterstitial, FallbackRewarded };

    explicit FullScreenShows(MobAdsNetwork& owner) : m_(owner) {}

    /// A show of a loaded ad was asked for; an interstitial slot's ad keeps its slot.
    void asked(Kind kind, std::shared_ptr<FullScreenAd> ad, int slot = 0);
    /// A show of the fallback network's placement was asked for.
    void fallbackAsked(const std::string& placement);
    /// The ad's show has opened; false (with a log line) when it was cancelled before.
    bool opened(const FullScreenAd* ad, const char* what);
    /// The ad's show ended without opening; false when it was cancelled before.
    bool ended(const FullScreenAd* ad);
    bool wasCancelled(const FullScreenAd* ad) const;
    bool fallbackWasCancelled(const std::string& placement) const;
    /// The placement's show has started or failed: no longer waiting.
    void forgetFallback(const std::string& placement);
    /// Cancels the shows not open yet (only the interstitials when asked).
    void cancel(bool interstitialsOnly, const std::string& why);
    bool empty() const { return pending_.empty(); }

  private:
    struct Pending {
        Kind kind;
        std::shared_ptr<FullScreenAd> ad;  // empty for the fallback network's placements
        int slot = 0;
    };
    MobAdsNetwork& m_;
    std::vector<Pending> pending_;
    /// Shows cancelled here, the last few ads and each placement until it is shown again.
    std::vector<std::shared_ptr<FullScreenAd>> cancelledAds_;
    std::vector<std::string> cancelledPlacements_;
};

}  // namespace kk
