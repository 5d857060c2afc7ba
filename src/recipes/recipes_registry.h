#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers the recipe managers, ingredient controllers and drag-path tools.
void registerRecipeComponents(ComponentRegistry& r);

}  // namespace kk
