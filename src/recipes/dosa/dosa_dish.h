#pragma once
// Dosa as the game and the kit know it.
#include "platform/core/component_type.h"

namespace kk {

/// Registers the dish with `r` and the kit: its manager, its ingredient controller and its two
/// own drag-path tools and the kit's two mixers it uses; the drag rule of its draggables
/// ("DosaMakingDragableIngredient", each with a `DosaIngredientsController`); its plate of three
/// bites. Registering again adds nothing.
void registerDosa(ComponentRegistry& r);

}  // namespace kk
