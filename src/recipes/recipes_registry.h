#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers every dish: its recipe manager, ingredient controllers and drag-path tools with
/// `r`, its drag rules and bites with the kit. Registering again adds nothing.
void registerRecipeComponents(ComponentRegistry& r);

/// Puts every dish's run-wide counters back to their start-of-run values (each dish's own
/// reset).
void resetRecipeRunState();

}  // namespace kk
