/*
 * Hands one registry to the ads, interaction, recipes and shell areas in turn, and each adds its
 * own component classes.
 */
#include "game/registry.h"

#include "ads/ads_registry.h"
#include "interaction/interaction_registry.h"
#include "recipes/recipes_registry.h"
#include "shell/shell_registry.h"

namespace kk {

void registerGameComponents(ComponentRegistry& r) {
    registerAdsComponents(r);
    registerInteractionComponents(r);
    registerRecipeComponents(r);
    registerShellComponents(r);
}

}  // namespace kk
