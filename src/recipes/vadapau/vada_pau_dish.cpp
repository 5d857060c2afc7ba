/*
 * Ties the Vada Pau dish to the rest of the game: it registers the component types, a drag rule
 * for the ingredients and the plate for eating. The rule finds the manager at the start and then,
 * for the dipping spoon, keeps the picture and the colliders in step with the tikis collected.
 */
#include "recipes/vadapau/vada_pau_dish.h"

#include "interaction/drag_rules.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/tap_to_eat.h"
#include "platform/core/engine.h"
#include "recipes/kit/mixer_tools.h"
#include "recipes/vadapau/souce_spreading_controller.h"
#include "recipes/vadapau/vada_pau_ingredients.h"
#include "recipes/vadapau/vada_pau_links.h"
#include "recipes/vadapau/vada_pau_manager.h"

namespace kk {

namespace {
constexpr const char* kIngredientObject = "VadaPauMakingDragableIngredient";
constexpr const char* kSpoonFirstChild = "TikiDipping1111111";
}  // namespace

void vadaPauSpoonRule(GernalDragAndDropManager& g, SceneNode& element) {
    SceneNode* first = element.child(0);
    // Other ingredients leave here: the spoon is known by its first child's name alone.
    if (!first || first->name != kSpoonFirstChild) return;
    if (SceneNode* second = element.child(1)) second->setActive(true);
    auto* vp = dynamic_cast<VadaPauManagerFields*>(g.vadaPauManager.get());
    SceneNode* colliders = vp ? vp->tikiSpoonCollider.get() : nullptr;
    if (!colliders) return;
    // The counter is the index: with one tiki already collected, child 1 is hidden.
    if (SceneNode* c = colliders->child(VadaPauIngredientsCounters::tikiCollectionCounter))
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
        // Found through its fields, then cast, because the drag manager stores a plain component.
        if (auto* v = g.engine().findFirst<VadaPauManagerFields>())
            g.vadaPauManager = dynamic_cast<Component*>(v);
    };
    registerDragRule(std::move(rule));
    tapToEat::registerDish({VadaPauManager::type().name, 4, &tapToEat::managerVadaPau});
}

// The counters are class-wide and outlive a scene. Left at 3, `tikiAdditionCounter` would become 4
// on the next spoonful and match neither branch of the hand-over.
void resetVadaPauRunState() { VadaPauIngredientsCounters::resetCounters(); }

}  // namespace kk
