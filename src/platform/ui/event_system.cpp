/*
 * Turns the frame's input into presses and releases on UI buttons and colliders. processInput
 * makes the queued events current and hands downs and ups to pointerDown and pointerUp in arrival
 * order. A down remembers at most one target, a button or a collider, and the next up completes
 * it: a button is clicked only if it is still the one on top, while a collider hears its release
 * wherever the pointer ends. Blocks are checked as each event is routed.
 */
#include "platform/ui/event_system.h"

#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"

namespace kk {

int sortingOrderOf(const SceneNode& n) {
    for (const SceneNode* p = &n; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) return c->sortingOrder;
    return 0;
}

// Without an enclosing group the layer is the drawable's own order: order 5 gives {5, 5, i}.
// Inside a group of order 2 it is {2, 5, i}, which sorts below an ungrouped {3, 3, j}.
DrawKey drawKeyOf(const SceneNode& n, int order, int hierarchyIndex) {
    return {sortingGroupOrderOf(n).value_or(order), order, hierarchyIndex};
}

void EventSystem::clear() {
    selected_.reset();
    pressedButton_.reset();
    pressedCollider_.reset();
}

EventSystem::PressBlock EventSystem::blockPresses() {
    // Only weak references are kept, so dropping the last handle ends a block without a call here;
    // the dead entries are swept when the next block is made.
    std::erase_if(blocks_, [](const std::weak_ptr<const void>& b) { return b.expired(); });
    auto block = std::make_shared<const char>('\0');
    blocks_.push_back(block);
    return block;
}

bool EventSystem::pressesBlocked() const {
    for (const auto& b : blocks_)
        if (!b.expired()) return true;
    return false;
}

void EventSystem::processInput() {
    Input& in = engine_.input();
    // Must come before the loop, which would otherwise route the previous frame's events again.
    in.beginFrame();
    for (const InputEvent& e : in.frameEvents()) {
        if (e.kind == InputEvent::PointerDown) pointerDown(e.screen);
        if (e.kind == InputEvent::PointerUp) pointerUp(e.screen);
    }
}

UiImage* EventSystem::uiHit(Vec2 screen) const {
    if (!engine_.camera().onPlayArea(screen)) return nullptr;  // the bars beside it hold nothing
    std::unordered_map<const SceneNode*, int> order;
    int index = 0;
    for (Scene* s : engine_.loadedScenes()) {
        auto walk = [&](auto&& self, const SceneNode& n) -> void {
            // Numbered parent first, then children in order, running on across scenes: a root 0,
            // its first child 1, that child's child 2, the root's second child 3. On equal sorting
            // orders the later number is on top.
            order[&n] = index++;
            for (auto& c : n.children()) self(self, *c);
        };
        for (auto& r : s->roots) walk(walk, *r);
    }
    UiImage* best = nullptr;
    DrawKey bestKey{};
    for (UiImage* img : engine_.findAll<UiImage>()) {
        if (!img->raycastTarget || !img->isActiveAndEnabled()) continue;
        if (!img->hitTest(screen, engine_.camera())) continue;
        DrawKey k = drawKeyOf(img->node(), sortingOrderOf(img->node()), order[&img->node()]);
        if (!best || bestKey < k) {
            best = img;
            bestKey = k;
        }
    }
    return best;
}

void EventSystem::pointerDown(Vec2 screen) {
    pressedButton_.reset();
    pressedCollider_.reset();
    if (pressesBlocked() || !engine_.camera().onPlayArea(screen)) {
        selected_.reset();
        return;
    }
    // An image takes the press even without a usable button, so the colliders behind it are not
    // tried.
    if (UiImage* img = uiHit(screen)) {
        // The press goes to the nearest button at or above the image; it selects that node
        // only when the button is interactable, otherwise the selection is cleared.
        Button* b = img->node().getComponentInParent<Button>();
        if (b && b->interactable && b->isActiveAndEnabled()) {
            selected_ = &b->node();
            pressedButton_ = b;
        } else {
            selected_.reset();
        }
        return;
    }
    selected_.reset();
    const Camera& cam = engine_.camera();
    auto hit = engine_.physics().raycast(cam.screenPointToRay(screen), ~0u);
    if (!hit) return;
    pressedCollider_ = hit->collider;
    PointerEvent ev{screen, cam.screenToWorld(screen)};
    SceneNode& n = hit->collider->node();
    // Handlers may add or destroy components, so the loop runs over references gathered beforehand
    // and skips those that have died.
    std::vector<Ref<Component>> targets;
    for (auto& c : n.components()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled())
            runGuarded([&] { c->onPointerDown(ev); });
}

void EventSystem::pointerUp(Vec2 screen) {
    if (Button* b = pressedButton_.get()) {
        pressedButton_.reset();
        // The hit test is repeated at the release: sliding off the button cancels the click, while
        // ending on another image under the same button still counts.
        UiImage* img = pressesBlocked() ? nullptr : uiHit(screen);
        Button* under = img ? img->node().getComponentInParent<Button>() : nullptr;
        if (under == b && b->interactable && b->isActiveAndEnabled()) b->click();
    }
    if (BoxCollider* col = pressedCollider_.get()) {
        pressedCollider_.reset();
        const Camera& cam = engine_.camera();
        PointerEvent ev{screen, cam.screenToWorld(screen)};
        std::vector<Ref<Component>> targets;
        for (auto& c : col->node().components()) targets.emplace_back(c.get());
        for (auto& r : targets)
            if (Component* c = r.get(); c && c->isActiveAndEnabled())
                runGuarded([&] { c->onPointerUp(ev); });
    }
}

}  // namespace kk
