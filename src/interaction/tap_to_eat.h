#pragma once
// A bite spot of the final plate: a box collider for the tap and a SpriteRenderer, switched off
// in the scene, that shows the bite. A tap bites it (sound, bite picture, no further taps) and
// counts; the tap that brings the plate's count to the dish's number of bites brings in the
// next button, hides the tap-to-eat label, cheers and bursts. Each dish registers its recipe
// manager's class and its number of bites (registerDish); the kit knows no dish.
// A spot that names its `food` takes a bite out of that picture: a scalloped hole, through
// which what lies behind shows, and taps there miss the food. Once every spot naming that food
// is bitten, the rest of it is eaten too: it fades away, and the plate is empty.
#include <string>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/recipe_manager_link.h"
#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/render/assets.h"
#include "platform/ui/event_system.h"

namespace kk {

class tapToEat : public Component {
  public:
    /// The scene's recipe manager, found when the spot starts: of the registered dishes, the
    /// first whose manager the scene holds. Empty without one (taps then never end the dish).
    Ref<Component> recipeManager;
    /// The same manager in its dish's own field, for the dishes that name one; at most one is
    /// set.
    Ref<Component> managerCholayBhotray, managerSamosas, managerDosa, managerVadaPau,
        managerBaryani;
    Ref<GernalDragAndDropManager> dragDropManager;
    /// The food picture this spot bites into (a node with a UiImage or a SpriteRenderer), or none.
    NodeRef food;
    /// The bite's radius in world units.
    float biteRadius = 0.6f;
    /// The sound of a bite of this food (a soft food squishes); the sound manager's
    /// `taptoEatSound` (a crunch) when unset.
    ClipRef biteSound;
    /// Seconds the last of a food takes to fade away.
    static constexpr float kEatenFadeSeconds = 0.5f;
    /// Bites taken on the current plate of the run that `e` runs, shared by all its spots.
    static int& tapToEatCounter(Engine& e);

    /// What a dish tells the finale.
    struct Dish {
        /// Its recipe manager's registered class name (Component::typeName).
        std::string managerClass;
        /// The bites that end the dish.
        int bites = 0;
        /// The spot's field that also holds its manager, or none.
        Ref<Component> tapToEat::*field = nullptr;
    };
    /// Adds `dish` to the dishes of `registry`, in place of one registered before for the same
    /// manager class (registering again adds nothing and keeps its place). Spots look for the
    /// managers of the dishes of the registry whose scenes their engine runs, in registration
    /// order.
    static void registerDish(ComponentRegistry& registry, Dish dish);

    /// Bites that end the dish whose manager this spot holds; 0 without one.
    int bitesToFinish() const { return bites_; }
    /// The manager this spot holds, or nullptr.
    RecipeManagerLink* manager() const;

    void start() override;
    void onPointerDown(const PointerEvent&) override;
    static const ComponentType& type();

  private:
    void biteFood();
    int bites_ = 0;
    bool bitten_ = false;
};

}  // namespace kk
