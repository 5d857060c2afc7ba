#pragma once
#include <cstdint>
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
    /// Which of its engine's loads made this scene: numbered from 1, so no two scenes of one
    /// engine share one (their addresses may: compare scenes by this). 0 before the first load.
    uint64_t generation = 0;

    SceneNode* find(std::string_view path) const;
};

}  // namespace kk
