#include "recipes/recipes_registry.h"

#include "recipes/baryani/baryani_dish.h"
#include "recipes/cholay/cholay_dish.h"
#include "recipes/dosa/dosa_dish.h"
#include "recipes/kit/kitchen_tools.h"
#include "recipes/samosas/samosas_dish.h"
#include "recipes/vadapau/vada_pau_dish.h"

namespace kk {

void registerRecipeComponents(ComponentRegistry& r) {
    registerKitTools(r);
    // In the order in which a bite spot looks for its scene's recipe manager.
    registerCholayBhotray(r);
    registerDosa(r);
    registerVadaPau(r);
    registerBaryani(r);
    registerSamosas(r);
}

}  // namespace kk
