#include "recipes/baryani/baryani_dish.h"

#include "interaction/drag_rules.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/tap_to_eat.h"
#include "platform/core/engine.h"
#include "platform/render/render_components.h"
#include "recipes/baryani/baryani_ingredients.h"
#include "recipes/baryani/baryani_manager.h"
#include "recipes/baryani/baryani_mixing_controller.h"
#include "shell/sound_manager.h"

namespace kk {

namespace {
// The cooked biryani's pot leaves the stove when it is picked up: its burner goes out (the
// flame, the steam and the stove's roar), and it lights again if the pot is put back on it.
// No flame burns under nothing.
void baryaniPotOffTheStove(GernalDragAndDropManager& g, SceneNode& element) {
    auto* c = element.getComponent<BaryaniIngredientsController>();
    if (!c || c->ingredientType != baryani::enIngredientName::FinalBaryani) return;
    if (BaryaniManager* m = g.engine().findFirst<BaryaniManager>())
        burnerFollowsPot(*m, c->StartWorking, false, true);
}
}  // namespace

void registerBaryani(ComponentRegistry& r) {
    for (const ComponentType* t : {&BaryaniManager::type(), &BaryaniIngredientsController::type(),
                                   &BaryaniMixingController::type()})
        r.add(*t);
    DragRule rule{"BaryaniMakingDragableIngredient", BaryaniIngredientsController::type().name};
    rule.onSwitch = baryaniPotOffTheStove;
    registerDragRule(r, std::move(rule));
    tapToEat::registerDish(r, {BaryaniManager::type().name, 4, &tapToEat::managerBaryani});
}

}  // namespace kk
