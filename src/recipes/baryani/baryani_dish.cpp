#include "recipes/baryani/baryani_dish.h"

#include "interaction/drag_rules.h"
#include "interaction/tap_to_eat.h"
#include "recipes/baryani/baryani_ingredients.h"
#include "recipes/baryani/baryani_manager.h"
#include "recipes/baryani/baryani_mixing_controller.h"

namespace kk {

void registerBaryani(ComponentRegistry& r) {
    for (const ComponentType* t : {&BaryaniManager::type(), &BaryaniIngredientsController::type(),
                                   &BaryaniMixingController::type()})
        r.add(*t);
    registerDragRule(
        r, {"BaryaniMakingDragableIngredient", BaryaniIngredientsController::type().name});
    tapToEat::registerDish(r, {BaryaniManager::type().name, 4, &tapToEat::managerBaryani});
}

}  // namespace kk
