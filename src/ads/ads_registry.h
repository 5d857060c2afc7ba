#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the advertising and cross-promotion components with the scene loader's registry.
void registerAdsComponents(ComponentRegistry& r);

/// Puts the ad manager's run-wide handle back to its start-of-run value.
void resetAdsRunState();

}  // namespace kk
