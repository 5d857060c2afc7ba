#pragma once
// A recipe manager's reference to a kit tool (recipes/kit/kitchen_tools.h) on a node of its
// kitchen.
#include <string>
#include <utility>

#include "platform/core/ref.h"
#include "platform/core/scene_node.h"

namespace kk {

/// A kit tool on a node of the kitchen, held by a recipe manager: the scene names the node, and
/// the tool on it is found as the scene loads. The manager's check (ManagerType::tool) names a
/// node without the tool, or no node, with the dish and the field; the node is kept either way,
/// so the checks of its children name only their own faults.
template <class T>
class ToolRef {
  public:
    ToolRef() = default;
    /// Holds `t` and its node (a hand-built kitchen).
    ToolRef(T* t) : tool_(t), node_(t ? &t->node() : nullptr) {}
    T* get() const { return tool_.get(); }
    /// The tool; an empty or dead one throws, as a Ref does.
    T* operator->() const { return tool_.operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    /// The node the scene names, with or without its tool.
    SceneNode* node() const { return node_.get(); }
    /// The path the scene gave, empty when it gave none.
    const std::string& path() const { return path_; }
    /// As the scene load sets it: the node at `path` (or none) and the tool on it.
    void resolve(std::string path, SceneNode* n) {
        path_ = std::move(path);
        node_ = n;
        tool_ = n ? n->getComponent<T>() : nullptr;
    }
    void reset() { *this = ToolRef(); }

  private:
    Ref<T> tool_;
    NodeRef node_;
    std::string path_;
};

}  // namespace kk
