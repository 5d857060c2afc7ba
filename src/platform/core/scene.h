#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_node.h"

namespace kk {

/// A loaded scene: its name and its root nodes in order. The engine keeps the active scene and
/// one persistent scene for the objects that survive scene loads.
class Scene {
public:
    explicit Scene(std::string n) : name(std::move(n)) {}
    std::string name;
    std::string sourcePath;
    std::vector<std::unique_ptr<SceneNode>> roots;
    /// While a scene is being built its components get no lifecycle calls.
    bool building = false;

    SceneNode* find(std::string_view path) const;
};

}  // namespace kk
