#include "recipes/recipes_registry.h"

#include "recipes/cholay/cholay_bhotray_manager.h"
#include "recipes/cholay/cholay_pours.h"
#include "recipes/cholay/drag1.h"
#include "recipes/vadapau/vada_pau_links.h"

namespace kk {

void registerRecipeComponents(ComponentRegistry& r) {
    for (const ComponentType* t : {&CholayBhotrayManager::type(), &WaterAdditionController::type(),
                                   &SaltController::type(), &CholayController::type(), &Drag1::type()})
        r.add(*t);
}

void resetRecipeRunState() { VadaPauIngredientsCounters::resetCounters(); }

}  // namespace kk
