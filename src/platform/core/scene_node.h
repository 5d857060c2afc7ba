#pragma once
// A node of the scene graph: name, tag, layer, active flag, transform, optional UI rectangle,
// ordered children and components. Parents own children; a node owns its components.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace kk {

class Component;
class Engine;
class Scene;

/// UI rectangle in world units. The anchor is a point of the parent's rectangle (0..1 on each
/// axis); the anchored position is the pivot's offset from that point.
struct RectData {
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchor{0.5f, 0.5f};
};

class SceneNode final : public Object {
    // What a frame reads of most nodes, kept together at the front: each update asks the chain
    // of parents whether the node is active, and a tween writes the local position.
    SceneNode* parent_ = nullptr;
    Vec3 localPos_{};
    bool activeSelf_ = true;
    bool destroyPending_ = false;

  public:
    SceneNode(Engine& engine, std::string name);
    ~SceneNode() override;

    Engine& engine() const { return *engine_; }
    Scene* scene() const;

    std::string name;
    std::string tag;

    int layer() const { return layer_; }
    void setLayer(int layer);

    // --- activation ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activates or deactivates the node; components below get enabled or disabled at once.
    void setActive(bool active);
    /// Sets the flag without lifecycle calls (scene building, before the scene goes live).
    void setActiveSilently(bool active) { activeSelf_ = active; }
    bool destroyPending() const { return destroyPending_; }

    // --- hierarchy ---
    SceneNode* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index, nullptr when out of range.
    SceneNode* child(int index) const;
    const std::vector<std::unique_ptr<SceneNode>>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    /// Reparents the node (nullptr: a root of its scene), keeping its world position by default.
    void setParent(SceneNode* newParent, bool keepWorld = true);
    /// Finds a descendant by a path of names separated by '/', nullptr when absent.
    SceneNode* find(std::string_view path) const;
    /// Path of names from the scene root, e.g. "uiCanvas/dish1".
    std::string path() const;
    SceneNode& root();

    // --- transform ---
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; }
    Vec3 localEuler() const { return localEuler_; }
    void setLocalEuler(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Affine localMatrix() const { return Affine::trs(localPos_, localEuler_, localScale_); }
    Affine worldMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    /// World Euler angles: the sum of the chain's angles (exact for rotations about z, as in 2D).
    Vec3 worldEuler() const;
    void setWorldEuler(Vec3 e);
    Vec3 lossyScale() const;

    // --- UI rectangle ---
    bool hasRect() const { return rect_.has_value(); }
    RectData& rect();  // creates a default rectangle when absent
    const std::optional<RectData>& rectData() const { return rect_; }
    /// Pivot offset from the anchor point in the parent's rectangle; z is the local z.
    Vec3 anchoredPosition() const;
    void setAnchoredPosition(Vec3 p);

    // --- components ---
    template <class T, class... A>
    T& addComponent(A&&... args);
    /// Adds an already created component (used by the scene loader).
    Component& addComponent(std::unique_ptr<Component> c);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Scene;
    Vec3 anchorOffset() const;
    void attachComponent(Component& c);

    Vec3 localEuler_{};
    Vec3 localScale_ = Vec3::one();
    std::optional<RectData> rect_;
    int layer_ = 0;
    Engine* engine_;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

using NodeRef = Ref<SceneNode>;

}  // namespace kk

#include "platform/core/component.h"

namespace kk {

template <class T, class... A>
T& SceneNode::addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    if constexpr (requires { T::type(); }) c->setType(&T::type());
    addComponent(std::move(c));
    return ref;
}

template <class T>
T* SceneNode::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
}

template <class T>
T* SceneNode::getComponentInParent() const {
    for (const SceneNode* n = this; n; n = n->parent_)
        if (auto* t = n->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* SceneNode::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace kk
