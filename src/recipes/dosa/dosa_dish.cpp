/*
 * Adds the dosa's component types to the registry, then binds its draggables to their controller
 * and its manager to a plate of three bites.
 */
#include "recipes/dosa/dosa_dish.h"

#include "interaction/drag_rules.h"
#include "interaction/tap_to_eat.h"
#include "platform/core/component_type.h"
#include "recipes/dosa/dosa_ingredients_controller.h"
#include "recipes/dosa/dosa_making_manager.h"
#include "recipes/dosa/dosa_tools.h"
#include "recipes/kit/mixer_tools.h"

namespace kk {

void registerDosa(ComponentRegistry& r) {
    for (const ComponentType* t : {&DosaMakingManager::type(), &DosaIngredientsController::type(),
                                   &RiceMixerController::type(), &DoiDoaSpreadingController::type(),
                                   &DoughMixerController::type(), &GarvieMixerSamosas::type()})
        r.add(*t);
    // One rule serves water, oil, batter and milk alike, since their nodes share this name under
    // different slots.
    registerDragRule(r, {"DosaMakingDragableIngredient", DosaIngredientsController::type().name});
    tapToEat::registerDish(r, {DosaMakingManager::type().name, 3, &tapToEat::managerDosa});
}

}  // namespace kk
