/*
 * Keeps one app-open ad at a time in the manager's `appOpenAd` and takes it round a cycle: loaded,
 * watched, shown on a resume, loaded again once closed. The flags tested and set on the way belong
 * to the manager, and banner placement reads them too. Network callbacks reach the manager through
 * a handle they test first, as they may run after it has gone.
 */
#include "ads/app_open_flow.h"

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"

namespace kk {

void AppOpenFlow::load() {
    if (!m_.rules().appOpenAds) return;
    // The old ad goes before the networks are checked, so from here until a load succeeds show()
    // finds nothing ready.
    if (m_.appOpenAd) {
        m_.appOpenAd->destroy();
        m_.appOpenAd.reset();
    }
    if (!m_.networks()) return;
    m_.engine().log().info("Loading the app open ad.");
    m_.primary().loadAppOpen(
        m_.appOpenUnitId, m_.CreateAdRequest(),
        [self = m_.self()](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
            MobAdsNetwork* m = self.get();
            if (!m) return;
            if (error || !ad) {
                m->engine().log().error("app open ad failed to load an ad with error : " +
                                        (error ? error->message : std::string("no ad")));
                return;
            }
            m->engine().log().info("App open ad loaded with response : " +
                                   ad->responseInfo().description);
            m->appOpenAd = ad;
            m->appOpen_.watch(ad);
        });
}

void AppOpenFlow::watch(const std::shared_ptr<AppOpenAd>& ad) {
    auto s = m_.self();
    ad->onAdPaid = [s](const AdValue& v) {
        if (MobAdsNetwork* m = s.get())
            m->engine().log().info("App open ad paid " + std::to_string(v.value) + " " +
                                   v.currencyCode + ".");
    };
    ad->onAdImpressionRecorded = [s] {
        if (MobAdsNetwork* m = s.get())
            m->engine().log().info("App open ad recorded an impression.");
    };
    ad->onAdClicked = [s] {
        if (MobAdsNetwork* m = s.get()) m->engine().log().info("App open ad was clicked.");
    };
    // The ad owns this handler, so it captures a plain pointer: a shared one would keep the ad
    // alive through itself.
    ad->onAdFullScreenContentOpened = [s, a = ad.get()] {
        if (MobAdsNetwork* m = s.get()) {
            if (!m->showOpened(a, "App open ad")) return;
            m->isAppOpenRunning = true;
            m->engine().log().info("App open ad full screen content opened.");
            m->placement_.coversChanged();
        }
    };
    ad->onAdFullScreenContentClosed = [s, a = ad.get()] {
        if (MobAdsNetwork* m = s.get()) {
            // Cancelling has already asked for the next ad, so a late close must not load again.
            if (m->wasCancelled(a)) return;
            m->isAppOpenRunning = false;
            m->engine().log().info("App open ad full screen content closed.");
            // Called after the flag is cleared, because placement reads it to decide whether the
            // banner may return.
            m->placement_.coversChanged();
            m->appOpen_.load();
        }
    };
    ad->onAdFullScreenContentFailed = [s, a = ad.get()](const AdError& e) {
        if (MobAdsNetwork* m = s.get(); m && m->showEnded(a))
            m->engine().log().error("App open ad failed to open full screen content with error : " +
                                    e.message);
    };
}

void AppOpenFlow::show() {
    if (!m_.rules().appOpenAds) return;
    if (!m_.appOpenAd || !m_.appOpenAd->canShowAd()) {
        m_.engine().log().info("App open ad is not ready yet.");
        return;
    }
    m_.engine().log().info("Showing app open ad.");
    // Recorded before show(), since a network may answer inside that call.
    m_.showAsked(MobAdsNetwork::ShowKind::AppOpen, m_.appOpenAd);
    m_.appOpenAd->show();
}

// `isAdClosed` uses up one resume: when set, the first resume clears it and shows nothing, and the
// next may show the ad. A resume during another ad returns earlier and leaves the flag set.
void AppOpenFlow::pauseChanged(bool paused) {
    if (!m_.AppOpenRequired || paused || m_.isAdRunning) return;
    if (m_.isAdClosed) {
        m_.isAdClosed = false;
        return;
    }
    if (!m_.isAppOpenRunning) show();
}

}  // namespace kk
