/*
 * Plays a small dish as a chain in which each finished action prepares the next. An ingredient
 * watches for a target under itself while held, slides in, then calls a step on the manager by
 * name; the rubbing tool does the same once it has enough strokes. The manager's steps arm
 * buttons, move the hint hand and switch stages, and hand over to delayed steps through the flow
 * table. Step names are plain strings shared by the step table, the flow table and the components'
 * fields, so a rename has to reach all of them.
 */
#include "testkit/test_kitchen.h"

#include <algorithm>
#include <cmath>

#include "interaction/drag_rules.h"
#include "interaction/tap_to_eat.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/scene_data/fields.h"
#include "platform/tween/tween.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"

namespace kk {

namespace {
// Changes only whether the button reacts, not whether the node is active; a null node or one
// without a Button is left alone.
void arm(SceneNode* n, bool on) {
    if (!n) return;
    if (auto* b = n->getComponent<Button>()) b->interactable = on;
}
void show(const NodeRef& n, bool on) {
    if (SceneNode* p = n.get()) p->setActive(on);
}
}  // namespace

void registerTestKitchen(ComponentRegistry& r) {
    for (const ComponentType* t :
         {&TestKitchenManager::type(), &TestKitchenIngredientController::type(),
          &TestKitchenRubTool::type()})
        r.add(*t);
    // The same node name ends both drop paths in testKitchenFlow(), and the same controller class
    // is named there, so keep the two places alike.
    registerDragRule(
        r, {"TestKitchenDragableIngredient", TestKitchenIngredientController::type().name});
    tapToEat::registerDish(r, {TestKitchenManager::type().name, 3});
}

// --- manager ---

const StepTable<TestKitchenManager>& TestKitchenManager::steps() {
    static const StepTable<TestKitchenManager> t{
        {"TomatoAdded", &TestKitchenManager::TomatoAdded},
        {"OnionAdded", &TestKitchenManager::OnionAdded},
        {"KnobTapped", &TestKitchenManager::KnobTapped},
        {"ShowSpoon", &TestKitchenManager::ShowSpoon},
        {"SpoonDone", &TestKitchenManager::SpoonDone},
        {"ShowPlate", &TestKitchenManager::ShowPlate},
    };
    return t;
}

const ComponentType& TestKitchenManager::type() {
    static const ComponentType t =
        TypeBuilder<TestKitchenManager>("TestKitchenManager")
            .field("hand", &TestKitchenManager::hand)
            .field("nextButton", &TestKitchenManager::nextButton)
            .field("tapToEatText", &TestKitchenManager::tapToEatText)
            .field("dragDropScript", &TestKitchenManager::dragDropScript)
            .field("secondIngredient", &TestKitchenManager::secondIngredient)
            .field("stoveKnob", &TestKitchenManager::stoveKnob)
            .field("firePs", &TestKitchenManager::firePs)
            .field("spoon", &TestKitchenManager::spoon)
            .field("spoonHand", &TestKitchenManager::spoonHand)
            .field("kitchenStage", &TestKitchenManager::kitchenStage)
            .field("plateStage", &TestKitchenManager::plateStage)
            .steps(steps())
            .validate([](const TestKitchenManager& m, const Scene& s) {
                return testKitchenFlow().validate(m, s);
            })
            .build();
    return t;
}

// The two after() entries hold the delay of 1 between a step and its follower. KnobTapped() and
// SpoonDone() start those followers by passing their names to flow(), so the delays are changed
// here and not in the steps.
const DishFlow& testKitchenFlow() {
    static const DishFlow f{
        "test kitchen",
        {{drop("TomatoAdded", "kitchen/shelfLeft/TestKitchenDragableIngredient",
               "TestKitchenIngredientController"),
          drop("OnionAdded", "kitchen/shelfRight/TestKitchenDragableIngredient",
               "TestKitchenIngredientController"),
          tap("KnobTapped", "kitchen/stoveKnob"), after("ShowSpoon", "KnobTapped", 1),
          toolDone("SpoonDone", "kitchen/spoon", "TestKitchenRubTool"),
          after("ShowPlate", "SpoonDone", 1)}}};
    return f;
}

// With no second ingredient set, nothing is armed and the drag manager's indicator is cleared.
void TestKitchenManager::TomatoAdded() {
    SceneNode* next = secondIngredient.get();
    arm(next, true);
    if (auto* g = dragDropScript.get()) g->indicatorObject = next;
}

void TestKitchenManager::OnionAdded() {
    SceneNode* knob = stoveKnob.get();
    if (!knob) return;
    if (SceneNode* marker = knob->child(0)) marker->setActive(true);
    arm(knob, true);
    if (SceneNode* h = hand.get()) {
        h->setActive(true);
        Vec3 p = knob->worldPosition();
        // Puts the hand slightly right of and below the knob, at depth 0: a knob at (2, 1, 5)
        // gives (2.25, 0.75, 0).
        h->setWorldPosition({p.x + 0.25f, p.y - 0.25f, 0});
    }
}

// Takes back what OnionAdded() set up (armed knob, tap marker, hand) before lighting the fire,
// which burns until ShowPlate() stops it.
void TestKitchenManager::KnobTapped() {
    if (SceneNode* knob = stoveKnob.get()) {
        arm(knob, false);
        if (SceneNode* marker = knob->child(0)) marker->setActive(false);
    }
    show(hand, false);
    if (auto* fire = firePs.get()) fire->play();
    flow(*this, testKitchenFlow(), "ShowSpoon");
}

void TestKitchenManager::ShowSpoon() {
    show(spoon, true);
    show(spoonHand, true);
}

void TestKitchenManager::SpoonDone() {
    if (auto* g = dragDropScript.get())
        if (auto* stars = g->smallStars.get()) stars->play();
    flow(*this, testKitchenFlow(), "ShowPlate");
}

void TestKitchenManager::ShowPlate() {
    if (auto* fire = firePs.get()) fire->stop();
    show(plateStage, true);
    show(kitchenStage, false);
}

// --- ingredient ---

const ComponentType& TestKitchenIngredientController::type() {
    static const ComponentType t =
        TypeBuilder<TestKitchenIngredientController>("TestKitchenIngredientController")
            .field("CurrentlySelectedLayer",
                   &TestKitchenIngredientController::CurrentlySelectedLayer)
            .field("dragDropManager", &TestKitchenIngredientController::dragDropManager)
            .field("manager", &TestKitchenIngredientController::manager)
            .field("onDropStep", &TestKitchenIngredientController::onDropStep)
            .build();
    return t;
}

// Projects the held node to the screen and casts a ray back through that point, so a target counts
// as hit when it lies under the node as the camera sees it, even at another depth. The layer mask
// limits which colliders qualify.
void TestKitchenIngredientController::update() {
    GernalDragAndDropManager* g = dragDropManager.get();
    if (!StartWorking || !g) return;
    SceneNode* held = g->SelectedReference.get();
    if (!held) return;
    const Camera& cam = engine().camera();
    auto hit =
        engine().physics().raycast(cam.screenPointToRay(cam.worldToScreen(held->worldPosition())),
                                   CurrentlySelectedLayer.bits);
    if (!hit) return;
    // From here the drop is final: the target's collider is switched off so that later rays pass
    // it by, and clearing StartWorking and the selection keeps the next frame from starting the
    // routine a second time.
    hit->collider->setEnabled(false);
    if (auto* c = held->getComponent<Canvas>()) c->sortingOrder = 1;
    if (auto* b = held->getComponent<Button>()) b->interactable = false;
    StartWorking = false;
    g->SelectedReference.reset();
    startRoutine(AddToTarget(&hit->collider->node()));
}

// Slides for 0.5 s, then shrinks to nothing for 0.5 s; the second wait is 0.51 s, so the shrink
// has time to end before the manager's step runs, about 1.01 s after the drop. If the target is
// gone, the ingredient shrinks where it is. Hiding the node comes last, after the step has been
// called.
Routine TestKitchenIngredientController::AddToTarget(NodeRef target) {
    if (SceneNode* t = target.get()) engine().tweens().moveTo(&node(), t->worldPosition(), 0.5f);
    co_await waitSeconds(0.5);
    engine().tweens().scaleTo(&node(), Vec3::zero(), 0.5f);
    co_await waitSeconds(0.51);
    if (TestKitchenManager* m = manager.get()) m->callStep(onDropStep);
    node().setActive(false);
}

// --- rubbing tool ---

const ComponentType& TestKitchenRubTool::type() {
    static const ComponentType t =
        TypeBuilder<TestKitchenRubTool>("TestKitchenRubTool")
            .field("minEnd", &TestKitchenRubTool::minEnd)
            .field("maxEnd", &TestKitchenRubTool::maxEnd)
            .field("handHint", &TestKitchenRubTool::handHint)
            .field("manager", &TestKitchenRubTool::manager)
            .field("completeStep", &TestKitchenRubTool::completeStep)
            .field("strokesToComplete", &TestKitchenRubTool::strokesToComplete)
            .field("minStroke", &TestKitchenRubTool::minStroke)
            .build();
    return t;
}

// Takes only x from the two ends and keeps the tool's own y and z, so the path is level. A missing
// end falls back to the tool's current position; with both missing, update() clamps the tool to
// where it already is.
std::pair<Vec3, Vec3> TestKitchenRubTool::rubPath() const {
    Vec3 here = node().worldPosition();
    Vec3 a = minEnd ? minEnd->worldPosition() : here, b = maxEnd ? maxEnd->worldPosition() : here;
    return {{a.x, here.y, here.z}, {b.x, here.y, here.z}};
}

void TestKitchenRubTool::onPointerDown(const PointerEvent& e) {
    held_ = true;
    // Remembers where the tool was gripped so that it doesn't jump to the pointer: a tool at x 1.0
    // pressed at 1.2 stores -0.2. The current leg starts afresh, but strokes is kept, so letting
    // go loses no counted stroke.
    offsetX_ = node().worldPosition().x - e.world.x;
    lastX_ = node().worldPosition().x;
    travelled_ = 0;
    direction_ = 0;
    show(handHint, false);
}

void TestKitchenRubTool::onPointerUp(const PointerEvent&) {
    if (held_) letGo();
}

void TestKitchenRubTool::letGo() {
    held_ = false;
    show(handHint, true);
}

void TestKitchenRubTool::update() {
    if (!held_) return;
    const Input& in = engine().input();
    // Polling the pointer ends the hold even when no onPointerUp() reaches the tool.
    if (!in.pointerHeld()) return letGo();
    auto [a, b] = rubPath();
    const float pointerX = engine().camera().screenToWorld(in.pointerPosition()).x;
    // The ends may be placed in either order; min and max give std::clamp the ordered bounds it
    // requires.
    const float x = std::clamp(pointerX + offsetX_, std::min(a.x, b.x), std::max(a.x, b.x));
    Vec3 p = node().worldPosition();
    node().setWorldPosition({x, p.y, p.z});
    const float dx = x - lastX_;
    lastX_ = x;
    // A nearly still frame neither adds travel nor changes direction, so a pause in mid-stroke
    // doesn't break the leg.
    if (std::fabs(dx) < 1e-4f) return;
    const int dir = dx > 0 ? 1 : -1;
    if (dir != direction_) {
        // A leg is counted when it is reversed, not when it gets long enough. With minStroke 0.5,
        // moving 0.6 right and then turning left counts one stroke, while turning after 0.3 counts
        // none. The first movement after a press has no earlier direction and only starts a leg,
        // so four strokes in one hold take four reversals.
        if (direction_ != 0 && travelled_ >= minStroke) ++strokes;
        travelled_ = 0;
        direction_ = dir;
    }
    travelled_ += std::fabs(dx);
    if (strokes < strokesToComplete) return;
    // Cleared directly instead of through letGo(), which would bring the hand hint back on a
    // finished tool.
    held_ = false;
    if (TestKitchenManager* m = manager.get()) m->callStep(completeStep);
    node().setActive(false);
}

}  // namespace kk
