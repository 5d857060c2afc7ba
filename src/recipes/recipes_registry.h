#pragma once
#include "platform/core/component_type.h"

namespace kk {

/// Registers every dish: its recipe manager, ingredient controllers and drag-path tools with
/// `r`, its drag rules and bites with the kit. Registering again adds nothing.
void registerRecipeComponents(ComponentRegistry& r);

}  // namespace kk
