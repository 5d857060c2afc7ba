#pragma once
// The ad manager's app-open ad, loaded when the networks start and again after each show, and
// shown when the app comes back from the background: only where the rules allow app-open ads and
// `AppOpenRequired` asks for them, never while another full-screen ad is on screen, and not on
// the resume that is the return from an interstitial or rewarded ad.
#include <memory>

#include "ads/ad_network.h"

namespace kk {

class MobAdsNetwork;

class AppOpenFlow {
  public:
    explicit AppOpenFlow(MobAdsNetwork& owner) : m_(owner) {}

    void load();
    /// Registers the loaded ad's paid, impression, click, open, close and failure handlers.
    void watch(const std::shared_ptr<AppOpenAd>& ad);
    void show();
    /// The app was paused or resumed.
    void pauseChanged(bool paused);

  private:
    MobAdsNetwork& m_;
};

}  // namespace kk
