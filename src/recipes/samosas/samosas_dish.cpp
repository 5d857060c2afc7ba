/*
 * Adds the kitchen's component types to the registry first, then ties the draggable ingredients to
 * the drag rules by their controller's type name, and the dish to tap-to-eat by its manager's type
 * name with four bites.
 */
#include "recipes/samosas/samosas_dish.h"

#include "interaction/drag_rules.h"
#include "interaction/tap_to_eat.h"
#include "recipes/kit/mixer_tools.h"
#include "recipes/samosas/rolling_pan_controller.h"
#include "recipes/samosas/samosas_ingredients.h"
#include "recipes/samosas/samosas_manager.h"

namespace kk {

void registerSamosas(ComponentRegistry& r) {
    // The two shared mixers are listed here too, since this kitchen's whisk and masher run on
    // them.
    for (const ComponentType* t :
         {&SamosasManager::type(), &SamosasDragableIngredientsController::type(),
          &RollingPanController::type(), &DoughMixerController::type(),
          &GarvieMixerSamosas::type()})
        r.add(*t);
    registerDragRule(
        r, {"SamosaDragableIngredient", SamosasDragableIngredientsController::type().name});
    tapToEat::registerDish(r, {SamosasManager::type().name, 4, &tapToEat::managerSamosas});
}

}  // namespace kk
