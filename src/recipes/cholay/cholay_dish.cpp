#include "recipes/cholay/cholay_dish.h"

#include <utility>

#include "interaction/drag_rules.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/tap_to_eat.h"
#include "platform/core/engine.h"
#include "platform/render/render_components.h"
#include "recipes/cholay/cholay_bhotray_manager.h"
#include "recipes/cholay/cholay_flow.h"
#include "recipes/cholay/cholay_pours.h"
#include "recipes/cholay/drag1.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
// The cooked curry's pan leaves the stove when it is picked up to be poured into the serving
// bowl: its burner goes out (the flame, the steam and the stove's roar), and it lights again if
// the pan is put back on it, steaming while it still holds its curry. No flame burns under
// nothing.
void cookedPanOffTheStove(GernalDragAndDropManager& g, SceneNode& element) {
    auto* c = element.getComponent<WaterAdditionController>();
    if (!c || c->liquidType != enLiquids::CholayFinalLayer) return;
    CholayBhotrayManager* m = g.engine().findFirst<CholayBhotrayManager>();
    if (!m) return;
    const SceneNode* curry = cholay::kContents.in(&element);
    burnerFollowsPot(*m, c->StartWorking, true, curry && curry->lossyScale().x > 0.05f);
}
}  // namespace

void registerCholayBhotray(ComponentRegistry& r) {
    for (const ComponentType* t :
         {&CholayBhotrayManager::type(), &WaterAdditionController::type(), &SaltController::type(),
          &CholayController::type(), &Drag1::type()})
        r.add(*t);
    DragRule pot{"waterPot", WaterAdditionController::type().name};
    pot.onSwitch = cookedPanOffTheStove;
    registerDragRule(r, std::move(pot));
    registerDragRule(r, {"salt", SaltController::type().name});
    registerDragRule(r, {"Pan", CholayController::type().name});
    tapToEat::registerDish(r,
                           {CholayBhotrayManager::type().name, 7, &tapToEat::managerCholayBhotray});
}

}  // namespace kk
