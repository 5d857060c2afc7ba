#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the advertising and cross-promotion components with the scene loader's registry.
void registerAdsComponents(ComponentRegistry& r);

/// Puts the ad manager's and the icon feed's run-wide statics back to their start-of-run values.
void resetAdsRunState();

}  // namespace kk
