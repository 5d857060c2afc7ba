/*
 * Wires the Vada Pau kitchen into the game: its component types go into the registry, and one drag
 * rule ties the draggable object to its ingredient controller. When the drag manager starts, that
 * rule stores the scene's manager on it, which the spoon rule later reads to reach the tikis in
 * the egg.
 */
#include "recipes/vadapau/vada_pau_dish.h"

#include "interaction/drag_rules.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/tap_to_eat.h"
#include "platform/core/engine.h"
#include "recipes/kit/mixer_tools.h"
#include "recipes/vadapau/souce_spreading_controller.h"
#include "recipes/vadapau/vada_pau_flow.h"
#include "recipes/vadapau/vada_pau_ingredients.h"
#include "recipes/vadapau/vada_pau_links.h"
#include "recipes/vadapau/vada_pau_manager.h"

namespace kk {

namespace {
constexpr const char* kIngredientObject = "VadaPauMakingDragableIngredient";
}  // namespace

void vadaPauSpoonRule(GernalDragAndDropManager& g, SceneNode& element) {
    using namespace vadapau;
    // The slot is looked up by index, so the name check is what keeps other ingredients, which
    // share this rule, from being treated as the spoon.
    SceneNode* first = kSpoonMarker.in(&element);
    if (!first || first->name != kSpoonMarker.name) return;
    if (SceneNode* second = kTikiOnSpoon.in(&element)) second->setActive(true);
    auto* vp = dynamic_cast<VadaPauManagerFields*>(g.vadaPauManager.get());
    SceneNode* colliders = vp ? vp->tikiSpoonCollider.get() : nullptr;
    if (!colliders) return;
    // The counter is the number of tikis already put on the coated plate: at 1 this hides index 1,
    // the second tiki, and at 3 `nth` gives null and nothing is hidden.
    if (SceneNode* c =
            nth(kInEgg, VadaPauIngredientsCounters::counters(g.engine()).tikiCollectionCounter,
                colliders))
        c->setActive(false);
}

void registerVadaPau(ComponentRegistry& r) {
    for (const ComponentType* t :
         {&VadaPauManager::type(), &VadaPauIngredientsController::type(),
          &SouceSpreadingController::type(), &DoughMixerController::type()})
        r.add(*t);
    DragRule rule{kIngredientObject, VadaPauIngredientsController::type().name};
    rule.onSwitch = vadaPauSpoonRule;
    rule.onStart = [](GernalDragAndDropManager& g) {
        if (auto* v = g.engine().findFirst<VadaPauManagerFields>())
            g.vadaPauManager = dynamic_cast<Component*>(v);
    };
    registerDragRule(r, std::move(rule));
    tapToEat::registerDish(r, {VadaPauManager::type().name, 4, &tapToEat::managerVadaPau});
}

}  // namespace kk
