#include "recipes/recipes_registry.h"

#include "interaction/drag_rules.h"
#include "interaction/tap_to_eat.h"
#include "recipes/baryani/baryani_dish.h"
#include "recipes/cholay/cholay_dish.h"
#include "recipes/samosas/samosas_dish.h"
#include "recipes/vadapau/vada_pau_dish.h"

namespace kk {

namespace {

// What the kit must know of the dishes whose kitchens are still to come: their draggables'
// controller and their plates' bites. Each moves into its dish's folder with the kitchen.
struct DishToCome {
    const char* dragObject;
    const char* controllerClass;
    const char* managerClass;
    int bites;
    Ref<Component> tapToEat::*field;
};
constexpr DishToCome kDosa{"DosaMakingDragableIngredient", "DosaIngredientsController",
                           "DosaMakingManager", 3, &tapToEat::managerDosa};

void registerDishToCome(const DishToCome& d) {
    registerDragRule({d.dragObject, d.controllerClass});
    tapToEat::registerDish({d.managerClass, d.bites, d.field});
}

}  // namespace

void registerRecipeComponents(ComponentRegistry& r) {
    // In the order in which a bite spot looks for its scene's recipe manager.
    registerCholayBhotray(r);
    registerDishToCome(kDosa);
    registerVadaPau(r);
    registerBaryani(r);
    registerSamosas(r);
}

void resetRecipeRunState() { resetVadaPauRunState(); }

}  // namespace kk
