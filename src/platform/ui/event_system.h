#pragma once
// Routes this frame's pointer events: UI first (the top-most hit-testable image by canvas sorting
// order, then hierarchy order), then colliders where no UI element took the press.
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_node.h"

namespace kk {

class Engine;
class Button;
class UiImage;
class BoxCollider;

struct PointerEvent {
    Vec2 screen;
    Vec3 world;
};

class EventSystem {
  public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    /// The node of the interactable button that took the last press, or null.
    SceneNode* currentSelected() const { return selected_.get(); }
    void setSelected(SceneNode* n) { selected_ = n; }

    /// Keeps presses from reaching anything for as long as it (or a copy of it) lives.
    using PressBlock = std::shared_ptr<const void>;
    /// Blocks presses until the returned handle is dropped: from the next press routed, a press
    /// reaches no UI element and no collider and clears the selection, as a press on empty
    /// space does, and a button pressed before the block is not clicked by its release.
    /// Releases still reach the colliders pressed before. Blocks may overlap; the handle may
    /// outlive the event system.
    [[nodiscard]] PressBlock blockPresses();
    /// True while any block from blockPresses is held.
    bool pressesBlocked() const;

    /// Reads this frame's input and dispatches it (phase 1 of the frame).
    void processInput();
    /// The top-most image under a screen point that takes hits, or null (always off the
    /// camera's play area).
    UiImage* uiHit(Vec2 screen) const;
    void clear();

  private:
    void pointerDown(Vec2 screen);
    void pointerUp(Vec2 screen);

    Engine& engine_;
    NodeRef selected_;
    Ref<Button> pressedButton_;
    Ref<BoxCollider> pressedCollider_;
    std::vector<std::weak_ptr<const void>> blocks_;
};

/// Order of drawing and hit testing: the layer (the sorting order of an enclosing SortingGroup,
/// else the drawable's own), then the drawable's own sorting order, then position in the
/// hierarchy.
struct DrawKey {
    int layer;
    int sortingOrder;
    int hierarchyIndex;
    friend bool operator<(DrawKey a, DrawKey b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.hierarchyIndex < b.hierarchyIndex;
    }
};
/// The key of a drawable on `n` whose own sorting order is `order`.
DrawKey drawKeyOf(const SceneNode& n, int order, int hierarchyIndex);
/// Sorting order of the nearest canvas at or above the node (0 without one).
int sortingOrderOf(const SceneNode& n);

}  // namespace kk
