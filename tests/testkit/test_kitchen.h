#pragma once
// The test kitchen: a tiny dish built from the interaction kit and the dishes' flow table alone,
// so that the kit and the follow-the-hints player are proven before the first real dish exists.
// Two ingredients are dragged onto their targets, a stove knob is tapped, a spoon is rubbed back
// and forth, and a plate is eaten. Its parts stand in for a recipe manager, an ingredient
// controller and a drag-path tool; nothing outside the test kitchen uses them. Like a dish's,
// its steps and their delays are one flow table, checked when its scene loads.
#include <string>

#include "interaction/drag_controllable.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/recipe_manager_link.h"
#include "interaction/rubbable_tool.h"
#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/scene_node.h"
#include "platform/physics/physics.h"
#include "platform/time/step_table.h"
#include "platform/ui/event_system.h"
#include "recipes/kit/dish_flow.h"

namespace kk {

/// Registers the test kitchen with `r` and the kit: its three component classes, its
/// ingredients' drag rule and its plate of three bites. Registering again adds nothing.
void registerTestKitchen(ComponentRegistry& r);

/// The test kitchen's recipe manager: a chain of steps, each arming the next thing to touch.
class TestKitchenManager : public Component, public RecipeManagerLink {
  public:
    NodeRef hand;
    NodeRef nextButton;
    NodeRef tapToEatText;
    Ref<GernalDragAndDropManager> dragDropScript;
    /// The second ingredient, armed and hinted once the first is in.
    NodeRef secondIngredient;
    /// The stove knob: a button whose first child is its tap marker.
    NodeRef stoveKnob;
    Ref<ParticleEffect> firePs;
    /// The spoon and the hand that invites rubbing it.
    NodeRef spoon;
    NodeRef spoonHand;
    NodeRef kitchenStage;
    NodeRef plateStage;

    void TomatoAdded();
    void OnionAdded();
    void KnobTapped();
    void ShowSpoon();
    void SpoonDone();
    void ShowPlate();

    SceneNode* handNode() const override { return hand.get(); }
    SceneNode* nextButtonNode() const override { return nextButton.get(); }
    SceneNode* tapToEatLabelNode() const override { return tapToEatText.get(); }

    static const StepTable<TestKitchenManager>& steps();
    static const ComponentType& type();
};

/// The test kitchen's flow table: what starts each step of its manager, and the delays.
const DishFlow& testKitchenFlow();

/// A test-kitchen ingredient: while held, takes itself out of the player's hand as soon as its
/// pivot hangs over a target on its layers, slides into the target and runs a manager step.
class TestKitchenIngredientController : public Component, public DragControllable {
  public:
    LayerMask CurrentlySelectedLayer;
    Ref<GernalDragAndDropManager> dragDropManager;
    Ref<TestKitchenManager> manager;
    /// The manager's step run once the ingredient is in.
    std::string onDropStep;

    std::string_view dragControllerClass() const override {
        return "TestKitchenIngredientController";
    }
    void update() override;
    static const ComponentType& type();

  private:
    Routine AddToTarget(NodeRef target);
};

/// A test-kitchen rubbing tool: held, it follows the pointer along x between two ends; a change
/// of direction after at least `minStroke` of travel counts one stroke, and at
/// `strokesToComplete` it runs the manager's step and hides itself.
class TestKitchenRubTool : public Component, public RubbableTool {
  public:
    NodeRef minEnd;
    NodeRef maxEnd;
    NodeRef handHint;
    Ref<TestKitchenManager> manager;
    std::string completeStep;
    int strokesToComplete = 4;
    float minStroke = 0.5f;
    int strokes = 0;

    void update() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    SceneNode* rubHandHint() const override { return handHint.get(); }
    std::pair<Vec3, Vec3> rubPath() const override;
    static const ComponentType& type();

  private:
    void letGo();
    bool held_ = false;
    float offsetX_ = 0;
    float lastX_ = 0;
    float travelled_ = 0;
    int direction_ = 0;
};

}  // namespace kk
