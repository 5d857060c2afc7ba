#pragma once
// Cholay Bhotray as the game and the kit know it.
#include "platform/core/component_type.h"

namespace kk {

/// Registers the dish with `r` and the kit: its manager, its three ingredient controllers and
/// its stirring spoon; the drag rules of the water pot ("waterPot", which the oil bottle, the
/// bowls and the cooked pan share), the salt ("salt") and the chickpea plate ("Pan"); its plate
/// of seven bites. Registering again adds nothing.
void registerCholayBhotray(ComponentRegistry& r);

}  // namespace kk
