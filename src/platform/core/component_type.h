#pragma once
// What the engine knows of a component class: its name, how to create it, its steps and the
// fields a scene file may set. Classes are registered explicitly, once, in a ComponentRegistry.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/typed_store.h"

namespace kk {

class Component;
class Scene;
class StepTableBase;
struct LoadContext;

/// Assigns one field from its scene-file value; returns an error text, empty on success.
using FieldAssign = std::function<std::string(Component&, const nlohmann::json&, LoadContext&)>;

struct FieldSpec {
    std::string name;
    FieldAssign assign;
    bool required = false;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    const StepTableBase* steps = nullptr;
    std::vector<FieldSpec> fields;
    /// Children by index that the code needs on the component's node (checked when loading).
    std::vector<int> requiredChildren;
    /// Checks a component once its scene is built (fields set, references and button bindings
    /// made); each text is one fault and refuses the scene.
    std::function<std::vector<std::string>(const Component&, const Scene&)> validate;

    const FieldSpec* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class ComponentRegistry {
  public:
    void add(const ComponentType& t) { types_[t.name] = &t; }
    const ComponentType* find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, _] : types_) out.push_back(n);
        return out;
    }
    /// What the registered classes tell the layers below them besides their type (drag rules,
    /// bites): one object of class T, made on first use. Filled while classes register; an
    /// engine whose scenes this registry builds reads it (Engine::registered).
    template <class T>
    T& extra() {
        return extras_->get<T>();
    }
    /// The extras, shared with the engines that use them (they outlive whichever ends first).
    std::shared_ptr<const TypedStore> extras() const { return extras_; }

  private:
    std::map<std::string, const ComponentType*> types_;
    std::shared_ptr<TypedStore> extras_ = std::make_shared<TypedStore>();
};

}  // namespace kk
