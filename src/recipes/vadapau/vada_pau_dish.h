#pragma once
// Vada Pau as the game and the kit know it: its components, the spoon's drag rule, the plate's
// bites, and the class-wide counters the rule reads.
#include "platform/core/component_type.h"

namespace kk {

class GernalDragAndDropManager;
class SceneNode;

/// Registers the dish with `r` and the kit: its manager, its ingredient controller, its sauce
/// spreader and the dough mixer; the drag rule of "VadaPauMakingDragableIngredient"
/// (its `VadaPauIngredientsController`, and the spoon rule at grab and release; the drag
/// manager's `vadaPauManager` is found when it starts) and the plate of four bites.
/// Registering again adds nothing.
void registerVadaPau(ComponentRegistry& r);

/// The spoon rule, run at the grab and at the release of a Vada Pau ingredient: when the
/// element's first child is "TikiDipping1111111", shows its second child and hides the child
/// of the scene's `tikiSpoonCollider` whose index is `tikiCollectionCounter`. Does nothing
/// without those children or without a Vada Pau manager.
void vadaPauSpoonRule(GernalDragAndDropManager& g, SceneNode& element);

}  // namespace kk
