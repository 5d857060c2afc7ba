/*
 * Follows each full-screen show from the moment it is asked for until it opens, ends or is
 * cancelled. Asking adds an entry to `pending_`; opening, ending or forgetting removes it;
 * cancel() moves it to one of two cancelled lists, which later network events are checked against.
 * Loaded ads are matched by address, the fallback network's shows by placement name or kind, as
 * they have no ad object.
 */
#include "ads/full_screen_shows.h"

#include <algorithm>

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"

namespace kk {

void FullScreenShows::asked(Kind kind, std::shared_ptr<FullScreenAd> ad, int slotIndex) {
    pending_.push_back({kind, std::move(ad), slotIndex});
}

void FullScreenShows::fallbackAsked(const std::string& placement) {
    // A new show of the placement: what comes for it from now on is this show's.
    std::erase(cancelledPlacements_, placement);
    // Whatever is not the interstitial placement counts as rewarded.
    pending_.push_back({placement == m_.InterstitialPlacementId ? Kind::FallbackInterstitial
                                                                : Kind::FallbackRewarded,
                        nullptr, 0});
}

bool FullScreenShows::opened(const FullScreenAd* ad, const char* what) {
    if (wasCancelled(ad)) {
        m_.engine().log().info(std::string(what) +
                               " opened after its show was cancelled: ignored.");
        return false;
    }
    // Used for its removal of the entry; the cancelled case was dealt with above, so its result is
    // true here.
    ended(ad);
    return true;
}

bool FullScreenShows::ended(const FullScreenAd* ad) {
    if (wasCancelled(ad)) return false;
    // `ad` must not be null: fallback entries hold an empty pointer and would match it.
    std::erase_if(pending_, [ad](const Pending& p) { return p.ad.get() == ad; });
    return true;
}

// Comparing addresses is sound because the list shares ownership: while an ad is listed, no new ad
// can take its address.
bool FullScreenShows::wasCancelled(const FullScreenAd* ad) const {
    return std::any_of(cancelledAds_.begin(), cancelledAds_.end(),
                       [ad](const auto& c) { return c.get() == ad; });
}

bool FullScreenShows::fallbackWasCancelled(const std::string& placement) const {
    return std::find(cancelledPlacements_.begin(), cancelledPlacements_.end(), placement) !=
           cancelledPlacements_.end();
}

void FullScreenShows::forgetFallback(const std::string& placement) {
    const Kind kind = placement == m_.InterstitialPlacementId ? Kind::FallbackInterstitial
                                                              : Kind::FallbackRewarded;
    std::erase_if(pending_, [kind](const Pending& p) { return p.kind == kind; });
}

void FullScreenShows::cancel(bool interstitialsOnly, const std::string& why) {
    // Due shows are taken out of `pending_` before any is handled, because the reloads and failed
    // requests below run other code that may ask for a new show and so change `pending_`.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
        const bool interstitial =
            p.kind == Kind::Interstitial || p.kind == Kind::FallbackInterstitial;
        if (interstitialsOnly && !interstitial) return false;
        due.push_back(std::move(p));
        return true;
    });
    constexpr size_t kKeptCancelled = 8;  // a network that still answers does so soon
    for (Pending& p : due) {
        switch (p.kind) {
            case Kind::Interstitial:
                m_.engine().log().info("Interstitial show cancelled: " + why + ".");
                p.ad->cancelShow();
                cancelledAds_.push_back(p.ad);
                m_.isAdLoad = false;
                // The slot is refilled only if it still holds this ad; a newer one in it is left
                // alone.
                if (m_.slots_.ad(p.slot) == p.ad) m_.slots_.request(p.slot);  // its ad is used up
                break;
            case Kind::Rewarded:
                m_.engine().log().info("Rewarded show cancelled: " + why + ".");
                p.ad->cancelShow();
                cancelledAds_.push_back(p.ad);
                // The waiting request is failed before the next ad is loaded, so its asker is not
                // left waiting for a reward.
                m_.rewarded_.finish(RewardedFlow::Via::Primary, false);
                m_.rewarded_.load();
                break;
            case Kind::AppOpen:
                m_.engine().log().info("App open ad show cancelled: " + why + ".");
                p.ad->cancelShow();
                cancelledAds_.push_back(p.ad);
                m_.LoadAppOpenAd();
                break;
            case Kind::FallbackInterstitial:
            case Kind::FallbackRewarded: {
                const bool interstitial = p.kind == Kind::FallbackInterstitial;
                const std::string& placement =
                    interstitial ? m_.InterstitialPlacementId : m_.RewardedPlacementId;
                m_.engine().log().info("Fallback ad network: show of " + placement +
                                       " cancelled: " + why + ".");
                if (m_.networks()) m_.fallback().cancelShow(placement);
                // Stays listed until fallbackAsked() names the placement again; two pending shows
                // of it list it twice, and that call erases both.
                cancelledPlacements_.push_back(placement);
                if (interstitial) {
                    m_.LoadFallbackInterstitial();
                } else {
                    m_.rewarded_.finish(RewardedFlow::Via::Fallback, false);
                    m_.LoadFallbackRewarded();
                }
                break;
            }
        }
    }
    // Trimmed after the loop, oldest first: with 10 listed, the first 2 go and the newest 8 stay.
    if (cancelledAds_.size() > kKeptCancelled)
        cancelledAds_.erase(cancelledAds_.begin(),
                            cancelledAds_.end() - std::ptrdiff_t(kKeptCancelled));
}

}  // namespace kk
