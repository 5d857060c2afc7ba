#pragma once
// What a dish tells the drag manager about its draggable objects: for an object name, the
// ingredient controller on the object whose `StartWorking` flag a grab switches on and a release
// off, and any rule of the dish's own to run at those moments. Each dish registers its rules
// from its own folder when its components are registered; the kit knows no dish.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kk {

class ComponentRegistry;
class DragControllable;
class Engine;
class GernalDragAndDropManager;
class SceneNode;

struct DragRule {
    /// The grabbed object's name, matched exactly.
    std::string objectName;
    /// The controller's class as DragControllable::dragControllerClass names it; empty: the
    /// object is only dragged and put back.
    std::string controllerClass;
    /// Runs at the grab and again at the release of such an object, after its controller's flag
    /// is switched.
    std::function<void(GernalDragAndDropManager&, SceneNode& element)> onSwitch;
    /// Runs when a drag manager starts (its scene has loaded), e.g. to find the dish's manager.
    std::function<void(GernalDragAndDropManager&)> onStart;
};

/// The drag rules of a component registry (one of its extras).
class DragRules {
  public:
    /// Adds `rule`, in place of a rule added before for the same object name.
    void add(DragRule rule);
    /// The rule for objects of this name, or nullptr. The pointer stays valid as long as the
    /// rules (a later rule for the name changes the rule it points to).
    const DragRule* find(std::string_view objectName) const;
    const std::vector<std::unique_ptr<DragRule>>& all() const { return rules_; }

  private:
    // Each rule on the heap, so the pointers handed out survive later registrations.
    std::vector<std::unique_ptr<DragRule>> rules_;
};

/// Adds `rule` to the rules of `registry`, in place of a rule registered before for the same
/// object name: registering a dish again adds nothing.
void registerDragRule(ComponentRegistry& registry, DragRule rule);

/// The rule for objects of this name among those registered with the registry whose scenes
/// `engine` runs, or nullptr.
const DragRule* dragRuleFor(const Engine& engine, std::string_view objectName);

/// Runs every rule's `onStart` for `manager`, in registration order.
void startDragRules(GernalDragAndDropManager& manager);

/// The controller class whose flag is switched for a grabbed object of this name, or an empty
/// view when no rule names one (the object is then only dragged and put back).
std::string_view dragControllerClassFor(const Engine& engine, std::string_view objectName);

/// The controller on `node` itself that the rule for the node's name selects, or nullptr (no
/// rule for the name, or that controller is not on the node).
DragControllable* dragControllerOn(SceneNode& node);

}  // namespace kk
