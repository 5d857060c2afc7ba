#pragma once
// Biryani as the game and the kit know it.
#include "platform/core/component_type.h"

namespace kk {

/// Registers the dish with `r` and the kit: its manager, its ingredient controller and its
/// stirring spoon; the drag rule of its draggables ("BaryaniMakingDragableIngredient"); its plate
/// of four bites. Registering again adds nothing.
void registerBaryani(ComponentRegistry& r);

}  // namespace kk
