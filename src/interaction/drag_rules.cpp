/*
 * Keeps the dishes' drag rules by object name and answers the drag manager's questions about them.
 * Rules live in an extra of the component registry, and the engine gives them back at run time.
 * From a node's name the lookup finds a rule, from the rule a controller class, and from that the
 * matching component on the node.
 */
#include "interaction/drag_rules.h"

#include <memory>
#include <vector>

#include "interaction/drag_controllable.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_node.h"

namespace kk {

void DragRules::add(DragRule rule) {
    for (auto& r : rules_)
        if (r->objectName == rule.objectName) {
            *r = std::move(rule);
            return;
        }
    rules_.push_back(std::make_unique<DragRule>(std::move(rule)));
}

const DragRule* DragRules::find(std::string_view objectName) const {
    for (auto& r : rules_)
        if (r->objectName == objectName) return r.get();
    return nullptr;
}

void registerDragRule(ComponentRegistry& registry, DragRule rule) {
    registry.extra<DragRules>().add(std::move(rule));
}

const DragRule* dragRuleFor(const Engine& engine, std::string_view objectName) {
    const DragRules* rules = engine.registered<DragRules>();
    return rules ? rules->find(objectName) : nullptr;
}

void startDragRules(GernalDragAndDropManager& manager) {
    const DragRules* rules = manager.engine().registered<DragRules>();
    if (!rules) return;
    // Taken first: a start may register more.
    std::vector<std::function<void(GernalDragAndDropManager&)>> starts;
    for (auto& r : rules->all())
        if (r->onStart) starts.push_back(r->onStart);
    for (auto& s : starts) s(manager);
}

std::string_view dragControllerClassFor(const Engine& engine, std::string_view objectName) {
    const DragRule* r = dragRuleFor(engine, objectName);
    // The view looks into the rule's own string, so it must not be kept past a change of that
    // rule.
    return r ? std::string_view(r->controllerClass) : std::string_view();
}

DragControllable* dragControllerOn(SceneNode& node) {
    std::string_view cls = dragControllerClassFor(node.engine(), node.name);
    if (cls.empty()) return nullptr;
    for (auto& c : node.components()) {
        if (c->destroyPending()) continue;
        // Components share no controller base, hence the cast; the class name then picks the right
        // one if a node carries several.
        if (auto* d = dynamic_cast<DragControllable*>(c.get());
            d && d->dragControllerClass() == cls)
            return d;
    }
    return nullptr;
}

}  // namespace kk
