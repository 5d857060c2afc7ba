#pragma once
// A bite spot of the final plate: a box collider for the tap and a SpriteRenderer, switched off
// in the scene, that shows the bite. A tap bites it (sound, bite picture, no further taps) and
// counts; the tap that brings the plate's count to the dish's number of bites brings in the
// next button, hides the tap-to-eat label, cheers and bursts. Each dish registers its recipe
// manager's class and its number of bites (registerDish); the kit knows no dish.
// A spot that names its `food` takes a bite out of that picture, as a person eats: the spots of
// one food share it out in even pieces from its right edge towards the other end, each bite with
// a row of tooth marks along its edge, the food's `inside` showing there, a few crumbs falling on
// the plate and the bitten piece flying to the guest's mouth (who chews it). A food's spots take
// their turns in that order (the scene lays them out along the food, one on each piece): only
// the next one takes a tap. The last bite takes what is left, so the plate is empty but for the
// crumbs.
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
    /// The bite's radius in world units (kept for old scenes; a food's share decides the bite).
    float biteRadius = 0.6f;
    /// The sound of a bite of this food (a soft food squishes); the sound manager's
    /// `taptoEatSound` (a crunch) when unset.
    ClipRef biteSound;
    /// The colour of the food's inside, shown along a bitten edge; see-through for none.
    Rgba inside{0, 0, 0, 0};
    /// Seconds the bitten piece takes to reach the guest's mouth.
    static constexpr float kFlySeconds = 0.45f;
    /// Crumbs a bite lets fall.
    static constexpr int kCrumbs = 4;
    /// Once the dish is eaten, the next button pulses (to this scale and back, each way in
    /// `kPulseSeconds`) from `kPulseAfterSeconds` on.
    static constexpr float kPulseAfterSeconds = 2.0f, kPulseSeconds = 0.5f, kPulseScale = 1.12f;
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
    void biteFood(bool lastOfPlate);
    /// Lets the next spot of `food` in eating order take a tap, and none of its others.
    static void armSpots(SceneNode& food, Engine& e);
    /// The celebration at the last bite: the next button pulses from `kPulseAfterSeconds` on, and
    /// the confetti under a "confetti" node beside it (the finale's own, drawn behind the guest
    /// and the food) falls.
    void celebrate(SceneNode& nextButton);
    /// The canvas order of a bitten piece on its way to the guest: over the plate, under hands.
    static constexpr int kPieceOrder = 45;
    int bites_ = 0;
    bool bitten_ = false;
};

}  // namespace kk
