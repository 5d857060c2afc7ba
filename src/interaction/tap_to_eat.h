#pragma once
// A bite spot of the final plate: a box collider for the tap and a SpriteRenderer, switched off
// in the scene, that shows the bite. A tap bites it (sound, bite picture, no further taps) and
// counts; the tap that brings the plate's count to the dish's number of bites brings in the
// next button, hides the tap-to-eat label, cheers and bursts.
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/recipe_manager_link.h"
#include "platform/core/component.h"
#include "platform/ui/event_system.h"

namespace kk {

class tapToEat : public Component {
  public:
    /// At most one is set when the spot starts: the scene's recipe manager.
    Ref<Component> managerCholayBhotray, managerSamosas, managerDosa, managerVadaPau,
        managerBaryani;
    /// The test kitchen's manager, in the same role.
    Ref<Component> managerTestKitchen;
    Ref<GernalDragAndDropManager> dragDropManager;
    /// Bites taken on the current plate, shared by all spots.
    static inline int tapToEatCounter = 0;

    /// Bites that end a dish.
    static int bitesToFinish(FinaleDish dish);
    /// The manager this spot holds, or nullptr.
    RecipeManagerLink* manager() const;

    void start() override;
    void onPointerDown(const PointerEvent&) override;
    static const ComponentType& type();
};

}  // namespace kk
