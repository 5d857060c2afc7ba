/*
 * Loads the three interstitial slots and spaces out the retries of failed loads. request starts a
 * load; a failure goes through retryLater to a routine that waits and asks again, while a success
 * resets the back-off and sets the close handler, which leads through closed back to request. The
 * outcome is written into the flags of the owning MobAdsNetwork, so both classes work on the same
 * state.
 */
#include "ads/interstitial_slots.h"

#include <algorithm>

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"

namespace kk {

double LoadBackOff::failed() {
    // The shift stops at 10, so it cannot overflow however long the failures go on. The limit
    // takes effect sooner: 5, 10, 20, 40, 80, 160, and then 5 * 64 = 320 is cut to 300.
    const double wait = std::min(kLongestRetry, kFirstRetry * double(1 << std::min(failures_, 10)));
    ++failures_;
    ++ticket_;
    return wait;
}

void LoadBackOff::succeeded() {
    failures_ = 0;
    ++ticket_;  // a retry still waiting is not needed any more
}

int InterstitialSlots::firstReady() const {
    for (int i = 1; i <= kSlots; ++i)
        if (ready(i)) return i;
    return 0;
}

const std::string& InterstitialSlots::unitId(int slot) const {
    const std::array<const std::string*, kSlots> units{
        &m_.interstitialUnitId1, &m_.interstitialUnitId2, &m_.interstitialUnitId3};
    return *units[size_t(slot - 1)];
}

void InterstitialSlots::request(int slot) {
    std::shared_ptr<InterstitialAd>& s = ad(slot);
    if (s) {
        s->destroy();
        s.reset();
    }
    if (!m_.networks()) return;
    const std::string n = std::to_string(slot);
    m_.primary().loadInterstitial(
        unitId(slot), m_.CreateAdRequest(),
        [self = m_.self(), slot, n](std::shared_ptr<InterstitialAd> loaded,
                                    std::optional<AdError> error) {
            MobAdsNetwork* m = self.get();
            if (!m) return;
            if (error || !loaded) {
                m->isAdRunning = false;
                m->engine().log().error("interstitial ad" + n +
                                        " failed to load an ad with error : " +
                                        (error ? error->message : std::string("no ad")));
                m->isAdLoad = false;
                m->slots_.retryLater(slot);
                return;
            }
            m->engine().log().info("Interstitial ad" + n + " loaded with response : ");
            m->slots_.ad(slot) = loaded;
            m->isAdLoad = true;
            m->slots_.loaded(slot);
            // The ad stores this handler itself, so the handler keeps a plain pointer, used to ask
            // wasCancelled; a shared one would make the ad keep itself alive.
            loaded->onAdFullScreenContentClosed = [self, slot, a = loaded.get()] {
                MobAdsNetwork* mm = self.get();
                if (mm && !mm->wasCancelled(a)) mm->slots_.closed(slot);
            };
        });
}

void InterstitialSlots::closed(int slot) {
    m_.engine().log().info("Interstitial ad" + std::to_string(slot) +
                           " full screen content closed.");
    m_.isAdLoad = false;
    m_.setPanel(false);
    request(slot);
    m_.isAdRunning = false;
    m_.isAdClosed = true;
    m_.placement_.coversChanged();
}

void InterstitialSlots::retryLater(int which) {
    LoadBackOff& b = backOff_[size_t(which)];
    // failed() has to run before ticket() is read below: it raises the ticket, so the new retry
    // carries the current number and older ones still waiting stop.
    const double wait = b.failed();
    m_.engine().log().info((which == kFallback ? std::string("Fallback interstitial")
                                               : "Interstitial ad" + std::to_string(which)) +
                           " load asked again in " + std::to_string(int(wait)) + " s.");
    m_.startRoutine(retry(which, wait, b.ticket()));
}

Routine InterstitialSlots::retry(int which, double seconds, uint64_t ticket) {
    co_await waitRealSeconds(seconds);
    if (ticket != backOff_[size_t(which)].ticket()) co_return;
    // Whatever was loaded during the wait is left alone; for a slot, request would destroy the
    // ready ad.
    if (which == kFallback) {
        if (!m_.fallbackInterstitialLoaded_) m_.LoadFallbackInterstitial();
    } else if (!ready(which)) {
        request(which);
    }
}

}  // namespace kk
