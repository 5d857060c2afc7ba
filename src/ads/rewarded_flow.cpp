/*
 * Loads, shows and settles rewarded ads for the manager, whose fields hold the ad, the flags and
 * the two actions. A request stores its actions, marks in pending_ the network it goes to and then
 * starts the show. The primary ad's reward, close and failure handlers lead to finish(), where the
 * first to arrive settles the request. They check their reference to the manager, which may be
 * gone by then.
 */
#include "ads/rewarded_flow.h"

#include "ads/mob_ads_network.h"
#include "platform/core/engine.h"

namespace kk {

void RewardedFlow::load() {
    if (m_.rewardedAd) {
        m_.rewardedAd->destroy();
        m_.rewardedAd.reset();
    }
    if (!m_.networks()) return;
    m_.primary().loadRewarded(
        m_.rewardedUnitId, m_.CreateAdRequest(),
        [self = m_.self()](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
            MobAdsNetwork* m = self.get();
            if (!m) return;
            if (error || !ad) {
                m->isAdRunning = false;
                m->engine().log().error("Rewarded ad failed to load an ad with error : " +
                                        (error ? error->message : std::string("no ad")));
                m->isRewardedAdLoaded = false;
                return;
            }
            m->engine().log().info("Rewarded ad loaded with response : ");
            m->rewardedAd = ad;
            m->isRewardedAdLoaded = true;
            ad->onAdFullScreenContentClosed = [self, a = ad.get()] {
                MobAdsNetwork* mm = self.get();
                // finish() compares only the network, not the ad, so the late close of a cancelled
                // show must stop here or it could fail a newer primary request.
                if (!mm || mm->wasCancelled(a)) return;
                mm->rewarded_.load();
                mm->engine().log().info("Rewarded ad full screen content closed.");
                mm->isAdRunning = false;
                mm->isAdClosed = true;
                mm->placement_.coversChanged();
                // Closed before the reward was earned.
                mm->rewarded_.finish(Via::Primary, false);
            };
        });
}

void RewardedFlow::watchShow() {
    std::shared_ptr<RewardedAd>& ad = m_.rewardedAd;
    if (!ad) return;
    ad->onAdFullScreenContentOpened = [self = m_.self(), a = ad.get()] {
        if (MobAdsNetwork* m = self.get()) {
            if (!m->showOpened(a, "Rewarded")) return;
            m->isAdRunning = true;
            m->engine().log().info("Rewarded opened.");
            m->placement_.coversChanged();
        }
    };
    ad->onAdFullScreenContentFailed = [self = m_.self(), a = ad.get()](const AdError& e) {
        if (MobAdsNetwork* m = self.get()) {
            if (!m->showEnded(a)) return;
            m->isAdRunning = false;
            m->engine().log().error("Rewarded failed  with error : " + e.message);
            m->placement_.coversChanged();
            m->rewarded_.finish(Via::Primary, false);
        }
    };
}

void RewardedFlow::show(std::function<void()> success, std::function<void()> fail) {
    // Refused before the actions are stored, so the waiting request keeps its own.
    if (pending_ != Via::None) {
        m_.engine().log().info(
            "Rewarded ad request refused: another rewarded ad is still showing.");
        if (fail) fail();
        return;
    }
    m_.successAction = std::move(success);
    m_.failAction = std::move(fail);
    if (m_.rewardedAd && m_.rewardedAd->canShowAd()) {
        watchShow();
        // Set before the show starts, so that an outcome reported during the call finds its
        // request.
        pending_ = Via::Primary;
        m_.isRewardedAdLoaded = false;  // this ad is used up; the next load sets it again
        m_.showAsked(MobAdsNetwork::ShowKind::Rewarded, m_.rewardedAd);
        m_.rewardedAd->show([self = m_.self()](const Reward&) {
            if (MobAdsNetwork* m = self.get()) m->rewarded_.finish(Via::Primary, true);
        });
    } else if (m_.networks() && m_.fallback().isInitialized()) {
        m_.isAdClosed = true;
        pending_ = Via::Fallback;
        m_.fallbackShowAsked(m_.RewardedPlacementId);
        m_.fallback().show(m_.RewardedPlacementId, m_.fallbackListener());
    } else {
        // finish() ignores a request that is not pending, so this one is marked first although no
        // ad is shown.
        pending_ = Via::Primary;
        finish(Via::Primary, false);
        load();
    }
}

// pending_ is left alone: while it is None, the close handler's finish() returns at once and no
// action runs.
void RewardedFlow::showWithoutOutcome() {
    if (m_.rewardedAd && m_.rewardedAd->canShowAd()) {
        watchShow();
        m_.showAsked(MobAdsNetwork::ShowKind::Rewarded, m_.rewardedAd);
        m_.rewardedAd->show([](const Reward&) {});
    } else {
        load();
    }
}

void RewardedFlow::finish(Via via, bool earned) {
    // After finish(Primary, true) pending_ is None, so the finish(Primary, false) of the close
    // that follows does nothing.
    if (via == Via::None || pending_ != via) return;
    // Cleared before the action runs, or show() would refuse a request made inside it.
    pending_ = Via::None;
    // A copy: the call may ask for the next rewarded ad, which replaces the stored actions.
    std::function<void()> outcome = earned ? m_.successAction : m_.failAction;
    if (outcome) outcome();
}

}  // namespace kk
