#pragma once
// Samosas as the game and the kit know it.
#include "platform/core/component_type.h"

namespace kk {

/// Registers the dish with `r` and the kit: its manager, its ingredient controller, its rolling
/// pin and the two shared mixers it uses; the drag rule of its ingredients
/// ("SamosaDragableIngredient"); its plate of four bites. Registering again adds nothing.
void registerSamosas(ComponentRegistry& r);

}  // namespace kk
