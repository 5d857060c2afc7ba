#pragma once
#include <optional>
// Canvases, images and buttons of the UI.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/assets.h"

namespace kk {

class Camera;

/// Draw and hit-test order of everything below it: higher sorting orders are on top.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    static const ComponentType& type();
};

/// Draws the node and everything under it as one layer at `sortingOrder`: against the rest of
/// the scene the whole subtree sorts by this order, inside it each drawable keeps its own
/// order. Hit tests follow the same order. The outermost enabled group of a subtree wins.
class SortingGroup : public Component {
  public:
    int sortingOrder = 0;
    static const ComponentType& type();
};

/// The order of the outermost enabled SortingGroup at or above the node, if any.
std::optional<int> sortingGroupOrderOf(const SceneNode& n);

/// A custom hit test for an image, e.g. one that ignores transparent pixels.
class HitTestFilter {
  public:
    virtual ~HitTestFilter() = default;
    virtual bool isRaycastLocationValid(Vec2 screen, const Camera& camera) = 0;
};

class UiImage : public Component {
  public:
    SpriteRef sprite;
    Rgba color;
    bool raycastTarget = true;
    /// Adds `filter` to the refinements of the rectangle test (components on the same node add
    /// themselves: a picture's alpha, bites taken out of it). A point hits only where every
    /// filter accepts it. Adding a filter already there does nothing. With an `owner`, the filter
    /// counts only while the owner lives, so one whose component is gone is never asked.
    void addHitFilter(HitTestFilter& filter, Component* owner = nullptr);
    /// Takes `filter` out; the others stay.
    void removeHitFilter(const HitTestFilter& filter);
    bool hasHitFilter(const HitTestFilter& filter) const;

    /// True when the screen point lies inside the node's rectangle and passes every filter.
    bool hitTest(Vec2 screen, const Camera& camera) const;
    /// Maps a screen point to the rectangle's local coordinates (pivot at 0).
    Vec2 screenToLocal(Vec2 screen, const Camera& camera) const;
    static const ComponentType& type();

  private:
    struct Filter {
        HitTestFilter* filter;
        Ref<Component> owner;
    };
    std::vector<Filter> filters_;
};

class Button : public Component {
  public:
    bool interactable = true;
    /// A listener added by a scene binding, kept for diagnostics.
    struct Binding {
        std::string target;
        std::string component;
        std::string step;
        std::string arg;
    };
    std::vector<Binding> bindings;

    void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void clearListeners() { listeners_.clear(); }
    /// Runs the click listeners (the event system calls this on a completed tap).
    void click();
    static const ComponentType& type();

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace kk
