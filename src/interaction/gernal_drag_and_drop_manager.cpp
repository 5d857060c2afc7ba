/*
 * Turns pointer input into a grab, drag and release of one element at a time, held in
 * SelectedReference. A grab stores the home positions, raises the element and its shadow and arms
 * the ingredient controller; a release undoes this and makes the element the next hint target. If
 * a controller clears SelectedReference mid-drag, no release runs here, so the lift, the canvas
 * orders and the shadow stay as the drag left them until other code changes them.
 */
#include "interaction/gernal_drag_and_drop_manager.h"

#include <algorithm>
#include <cmath>

#include "interaction/carry.h"
#include "interaction/drag_controllable.h"
#include "interaction/drag_rules.h"
#include "interaction/indicator_manager.h"
#include "interaction/kit_sounds.h"
#include "interaction/shadow_script.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"

namespace kk {

namespace {

void setOrder(SceneNode& n, int order) {
    if (auto* c = n.getComponent<Canvas>()) c->sortingOrder = order;
}

void setShadowAlpha(SceneNode& shadow, float a) {
    if (auto* img = shadow.getComponent<UiImage>()) img->color = Rgba{1, 1, 1, a};
}

SceneNode* shadowOf(SceneNode& element) {
    auto* s = element.getComponent<ShadowScript>();
    return s ? s->respectiveShadow.get() : nullptr;
}

}  // namespace

const ComponentType& GernalDragAndDropManager::type() {
    static const ComponentType t =
        TypeBuilder<GernalDragAndDropManager>("GernalDragAndDropManager")
            .field("indicatorObject", &GernalDragAndDropManager::indicatorObject)
            .field("shadowMiniPosY", &GernalDragAndDropManager::shadowMiniPosY)
            .field("shadowMaxPosY", &GernalDragAndDropManager::shadowMaxPosY)
            .field("effectParticles", &GernalDragAndDropManager::effectParticles)
            .field("finalPs", &GernalDragAndDropManager::finalPs)
            .field("smallStars", &GernalDragAndDropManager::smallStars)
            .build();
    return t;
}

void GernalDragAndDropManager::start() { startDragRules(*this); }

void GernalDragAndDropManager::update() {
    // Counts before the input is handled, so a target set by a release in this frame gets its
    // first time in the next one.
    hintTimer();
    const Input& in = engine().input();
    if (in.pointerPressedThisFrame()) {
        // The press was routed before updates, so the event system's selection is this press's.
        SceneNode* sel = engine().eventSystem().currentSelected();
        if (sel && sel->tag == kSelectableTag) grab(*sel);
        // Its release in the same frame (a quick tap) lets go at once, as a later one would,
        // and the hint count starts over, as after a slow tap's frames without a target.
        if (in.pointerReleasedThisFrame() && !in.pointerHeld())
            if (SceneNode* e = SelectedReference.get()) {
                release(*e);
                handAimCounter = 0;
            }
    } else if (in.pointerHeld()) {
        if (SceneNode* e = SelectedReference.get()) drag(*e);
    } else if (in.pointerReleasedThisFrame()) {
        if (SceneNode* e = SelectedReference.get()) release(*e);
    }
}

void GernalDragAndDropManager::hintTimer() {
    if (SceneNode* target = indicatorObject.get()) {
        handAimCounter += engine().clock().deltaTime();
        // The cast drops the fraction, so this holds from 2.0 up to just below 3.0 and the hint is
        // switched on in each frame of that span.
        if (static_cast<int>(handAimCounter) == kHintSecond) {
            if (auto* hint = target->getComponent<IndicatorManager>()) {
                hint->setEnabled(true);
                engine().log().info("Indicator Turned On");
            }
        }
    }
    // A grab clears the target, so the frames of a drag bring the count back to zero before the
    // release names a new one.
    if (!indicatorObject) handAimCounter = 0;
}

void GernalDragAndDropManager::grab(SceneNode& element) {
    // An element still held (its release and a new press came in one frame) is let go first:
    // otherwise its controller would stay armed for an element it no longer holds, and a
    // re-grab would take a mid-drag spot for its home.
    if (SceneNode* held = SelectedReference.get()) release(*held);
    // The order matters: the release above writes the old element back to initialPos, which the
    // next line then overwrites with the new element's home.
    SelectedReference = &element;
    initialPos = element.worldPosition();
    if (SceneNode* shadow = shadowOf(element)) {
        shadowInitalPos = shadow->worldPosition();
        setOrder(*shadow, kDraggedShadowOrder);
        setShadowAlpha(*shadow, kDraggedShadowAlpha);
    }
    setOrder(element, kDraggedOrder);
    // Opens a trip that the land in release closes; the two must stay paired or the element
    // remains drawn as carried.
    carry::lift(&element);
    playPickUpSound(engine());
    switchController(element, true);
    if (SceneNode* hinted = indicatorObject.get()) {
        if (auto* hint = hinted->getComponent<IndicatorManager>()) hint->setEnabled(false);
        indicatorObject.reset();
    }
}

void GernalDragAndDropManager::drag(SceneNode& element) {
    const Vec3 p = engine().camera().screenToWorld(engine().input().pointerPosition());
    const Vec3 cur = element.worldPosition();
    // The element covers a share of the remaining distance per frame: 1/60 s gives about 0.17 of
    // it, and a frame of 0.1 s or longer puts it right on the pointer.
    const float t = std::clamp(engine().clock().deltaTime() * kLagRate, 0.0f, 1.0f);
    element.setWorldPosition(lerp(cur, Vec3{p.x, p.y, cur.z}, t));
    if (SceneNode* shadow = shadowOf(element)) {
        // The shadow follows the pointer itself, without the element's lag. With the pointer at y
        // = 3 it wants y = 1, and limits of -4 and -1 hold it at -1.
        float y = p.y - kShadowDrop;
        SceneNode* lo = shadowMiniPosY.get();
        SceneNode* hi = shadowMaxPosY.get();
        if (lo && hi) {
            float a = lo->worldPosition().y, b = hi->worldPosition().y;
            // Sorting the two heights accepts the markers either way up; clamp needs its lower
            // bound first.
            y = std::clamp(y, std::min(a, b), std::max(a, b));
        }
        shadow->setWorldPosition({p.x, y, element.worldPosition().z});
    }
}

void GernalDragAndDropManager::release(SceneNode& element) {
    setOrder(element, kReleasedOrder);
    carry::land(&element);
    element.setAsFirstSibling();
    // Runs while the element is still where it was dropped and still in SelectedReference, so a
    // dish's hook sees both before the lines below reset them.
    switchController(element, false);
    indicatorObject = &element;
    element.setWorldPosition(initialPos);
    playPutBackSound(engine());
    if (SceneNode* shadow = shadowOf(element)) {
        setOrder(*shadow, kReleasedShadowOrder);
        shadow->setWorldPosition(shadowInitalPos);
        setShadowAlpha(*shadow, 1.0f);
    }
    SelectedReference.reset();
}

void GernalDragAndDropManager::switchController(SceneNode& element, bool on) {
    // The flag goes first, so the hook finds the controller in its new state. An element without a
    // rule or controller passes through and is just dragged.
    if (DragControllable* c = dragControllerOn(element)) c->StartWorking = on;
    if (const DragRule* rule = dragRuleFor(engine(), element.name); rule && rule->onSwitch) {
        const auto hook = rule->onSwitch;  // a copy: the hook may register rules
        hook(*this, element);
    }
}

}  // namespace kk
