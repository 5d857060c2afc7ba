/*
 * Builds the two ad profiles and reads or replaces the rules in force, which are kept on the run's
 * AdNetworkHost. A change of profile also sets the engine's grown-up gate, and after a fixed
 * choice only another fixed one is accepted.
 */
#include "ads/ad_rules.h"

#include "ads/ad_network_host.h"
#include "platform/core/engine.h"
#include "platform/os/os_services.h"

namespace kk {

AdRules AdRules::profile(bool families) {
    // The families profile is the struct's own defaults, so a field not overridden below is the
    // same in both profiles.
    if (families) return AdRules{};
    AdRules plain;
    plain.families = false;
    plain.appOpenAds = true;
    plain.interstitialNeedsFinishedDish = false;
    plain.closeControlUnits = 0.9f;
    plain.panelAloneSeconds = -1;
    plain.lateFullScreenAds = true;
    plain.bannerOverPlayArea = true;
    plain.mediumRectangle = true;
    plain.bannersOverCovers = true;
    plain.childDirectedRequests = false;
    plain.iconFrameSprite.clear();
    return plain;
}

const AdRules& adRules(Engine& engine) {
    // Static, so the reference returned when there is no host stays valid.
    static const AdRules families = AdRules::profile(true);
    AdNetworkHost* host = AdNetworkHost::find(engine);
    return host ? host->rules : families;
}

bool useAdRules(Engine& engine, const AdRules& rules, bool fixed) {
    AdNetworkHost* host = AdNetworkHost::find(engine);
    if (!host || (host->rulesFixed && !fixed)) return false;
    // The grown-up gate follows a profile chosen or changed; the same profile again leaves the
    // gate's own switch as it was.
    if (fixed || rules.families != host->rules.families) engine.os().gateRequired = rules.families;
    host->rules = rules;
    // Once set, this stays set.
    host->rulesFixed = host->rulesFixed || fixed;
    return true;
}

}  // namespace kk
