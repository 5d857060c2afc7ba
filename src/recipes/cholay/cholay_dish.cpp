#include "recipes/cholay/cholay_dish.h"

#include "interaction/drag_rules.h"
#include "interaction/tap_to_eat.h"
#include "recipes/cholay/cholay_bhotray_manager.h"
#include "recipes/cholay/cholay_pours.h"
#include "recipes/cholay/drag1.h"

namespace kk {

void registerCholayBhotray(ComponentRegistry& r) {
    for (const ComponentType* t :
         {&CholayBhotrayManager::type(), &WaterAdditionController::type(), &SaltController::type(),
          &CholayController::type(), &Drag1::type()})
        r.add(*t);
    registerDragRule(r, {"waterPot", WaterAdditionController::type().name});
    registerDragRule(r, {"salt", SaltController::type().name});
    registerDragRule(r, {"Pan", CholayController::type().name});
    tapToEat::registerDish(r,
                           {CholayBhotrayManager::type().name, 7, &tapToEat::managerCholayBhotray});
}

}  // namespace kk
