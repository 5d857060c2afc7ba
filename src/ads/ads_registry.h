#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the advertising and cross-promotion components with the scene loader's registry.
void registerAdsComponents(ComponentRegistry& r);

}  // namespace kk
