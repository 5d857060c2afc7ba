/*
 * Adds five scene component types of the ads code to the loader's registry, so that scene data can
 * create them.
 */
#include "ads/ads_registry.h"

#include "ads/concent_and_policy.h"
#include "ads/icon_ad_slot.h"
#include "ads/mob_ads_network.h"
#include "ads/scale_icons.h"
#include "ads/server_icon_ad.h"

namespace kk {

void registerAdsComponents(ComponentRegistry& r) {
    r.add(ServerIconAD::type());
    r.add(IconAdSlot::type());
    r.add(ScaleIcons::type());
    r.add(MobAdsNetwork::type());
    r.add(ConcentAndPolicy::type());
}

}  // namespace kk
