#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the recipe managers, ingredient controllers and drag-path tools.
void registerRecipeComponents(ComponentRegistry& r);

/// Puts every dish's run-wide counters back to their start-of-run values.
void resetRecipeRunState();

}  // namespace kk
