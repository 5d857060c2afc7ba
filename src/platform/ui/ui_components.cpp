/*
 * Tests screen points against image rectangles and their filters, finds a node's layer from its
 * sorting groups, and runs button listeners. Filters and listeners are copied before they are
 * called, because a call may change the lists.
 */
#include "platform/ui/ui_components.h"

#include <algorithm>

#include "platform/core/scene_node.h"
#include "platform/ui/camera.h"

namespace kk {

Vec2 UiImage::screenToLocal(Vec2 screen, const Camera& camera) const {
    Vec3 w = camera.screenToWorld(screen, node().worldPosition().z);
    Vec3 l = node().worldMatrix().inverse().apply(w);
    return {l.x, l.y};
}

bool UiImage::hitTest(Vec2 screen, const Camera& camera) const {
    const RectData r = node().rectData().value_or(RectData{});
    Vec2 l = screenToLocal(screen, camera);
    // The pivot sits at local 0: with pivot 0.5 and width 4 the rectangle runs from -2 to 2, edges
    // included.
    float x0 = -r.pivot.x * r.size.x, y0 = -r.pivot.y * r.size.y;
    if (l.x < x0 || l.y < y0 || l.x > x0 + r.size.x || l.y > y0 + r.size.y) return false;
    // Taken first: a filter may change the list.
    const std::vector<Filter> filters = filters_;
    for (const Filter& f : filters) {
        // A filter added without an owner always counts; one whose owner has gone is skipped
        // before its pointer is used.
        if (f.owner.assigned() && !f.owner.get()) continue;
        if (!f.filter->isRaycastLocationValid(screen, camera)) return false;
    }
    return true;
}

void UiImage::addHitFilter(HitTestFilter& filter, Component* owner) {
    std::erase_if(filters_, [](const Filter& f) { return f.owner.assigned() && !f.owner.get(); });
    if (!hasHitFilter(filter)) filters_.push_back({&filter, owner});
}

void UiImage::removeHitFilter(const HitTestFilter& filter) {
    std::erase_if(filters_, [&](const Filter& f) { return f.filter == &filter; });
}

bool UiImage::hasHitFilter(const HitTestFilter& filter) const {
    return std::any_of(filters_.begin(), filters_.end(),
                       [&](const Filter& f) { return f.filter == &filter; });
}

std::optional<int> sortingGroupOrderOf(const SceneNode& n) {
    std::optional<int> order;
    // The walk goes on to the root and each enabled group overwrites the one before, so the
    // outermost wins.
    for (const SceneNode* p = &n; p; p = p->parent())
        if (auto* g = p->getComponent<SortingGroup>(); g && g->enabled()) order = g->sortingOrder;
    return order;
}

void Button::click() {
    auto copy = listeners_;  // a listener may change the list (or destroy this button)
    Ref<Button> self(this);
    for (auto& f : copy) {
        // An earlier listener destroyed the button, so the remaining ones are not run.
        if (!self) return;
        runGuarded(f);
    }
}

}  // namespace kk
