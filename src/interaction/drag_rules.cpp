/*
 * Keeps one process-wide table of drag rules, searched by object name. Registration replaces the
 * rule of a known name or appends a new one, and dragControllerOn uses the class named by a node's
 * rule to pick the matching component on that node.
 */
#include "interaction/drag_rules.h"

#include <memory>
#include <vector>

#include "interaction/drag_controllable.h"
#include "platform/core/scene_node.h"

namespace kk {

namespace {

// Each rule on the heap, so the pointers handed out survive later registrations.
std::vector<std::unique_ptr<DragRule>>& rules() {
    static std::vector<std::unique_ptr<DragRule>> all;
    return all;
}

DragRule* find(std::string_view objectName) {
    for (auto& r : rules())
        if (r->objectName == objectName) return r.get();
    return nullptr;
}

}  // namespace

void registerDragRule(DragRule rule) {
    if (DragRule* existing = find(rule.objectName)) {
        *existing = std::move(rule);
        return;
    }
    rules().push_back(std::make_unique<DragRule>(std::move(rule)));
}

const DragRule* dragRuleFor(std::string_view objectName) { return find(objectName); }

void startDragRules(GernalDragAndDropManager& manager) {
    // The hooks are copied out first: one that registers a rule could grow the table and
    // invalidate an iterator of the loop.
    std::vector<std::function<void(GernalDragAndDropManager&)>> starts;
    for (auto& r : rules())
        if (r->onStart) starts.push_back(r->onStart);
    for (auto& s : starts) s(manager);
}

std::string_view dragControllerClassFor(std::string_view objectName) {
    const DragRule* r = find(objectName);
    // The view points into the rule's own string, so it must not be kept across a new registration
    // for that name.
    return r ? std::string_view(r->controllerClass) : std::string_view();
}

DragControllable* dragControllerOn(SceneNode& node) {
    std::string_view cls = dragControllerClassFor(node.name);
    if (cls.empty()) return nullptr;
    for (auto& c : node.components()) {
        // Skips a component already marked for destruction, so its flag is not switched in place
        // of a live one's.
        if (c->destroyPending()) continue;
        if (auto* d = dynamic_cast<DragControllable*>(c.get());
            d && d->dragControllerClass() == cls)
            return d;
    }
    return nullptr;
}

}  // namespace kk
