#pragma once
// The kitchen's drag-and-drop manager: grabs a "SelectAble" UI element when the pointer goes
// down on it, makes it follow the pointer with a soft lag while its shadow follows below, and
// puts both back on release. Whether a drop is valid is the business of the element's ingredient
// controller, whose `StartWorking` flag this manager switches (by the drag rules the dishes
// register, drag_rules.h) and which may take the element over mid-drag by clearing
// `SelectedReference`. The manager also turns on the pending hint of `indicatorObject` after
// 2 s and holds the scene's celebration particle effects.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/render/render_components.h"

namespace kk {

class DragControllable;

class GernalDragAndDropManager : public Component {
  public:
    /// The element being dragged; empty when idle.
    NodeRef SelectedReference;
    /// World position of the element when it was grabbed.
    Vec3 initialPos;
    /// World position of its shadow when it was grabbed (elements with a shadow only).
    Vec3 shadowInitalPos;
    /// Scaled seconds counted towards the pending hint. Summed in double precision so that the
    /// hint comes on exactly 2 s (120 frames of 1/60 s) after the count began.
    double handAimCounter = 0;
    /// The object whose hint comes on when `handAimCounter` reaches 2 s.
    NodeRef indicatorObject;
    /// Their world y bound the y of a dragged shadow.
    NodeRef shadowMiniPosY;
    NodeRef shadowMaxPosY;
    std::vector<Ref<ParticleEffect>> effectParticles;
    Ref<ParticleEffect> finalPs;
    Ref<ParticleEffect> smallStars;
    /// The scene's Vada Pau manager, if there is one: found when this manager starts, by the
    /// drag rule that dish registers (the kit itself never reads it).
    Ref<Component> vadaPauManager;

    static constexpr const char* kSelectableTag = "SelectAble";
    static constexpr int kHintSecond = 2;
    static constexpr float kLagRate = 10.0f;
    static constexpr float kShadowDrop = 2.0f;
    static constexpr int kDraggedOrder = 51, kDraggedShadowOrder = 50;
    static constexpr int kReleasedOrder = 20, kReleasedShadowOrder = -4;
    static constexpr float kDraggedShadowAlpha = 0.5f;

    void start() override;
    void update() override;
    static const ComponentType& type();

  private:
    void hintTimer();
    void grab(SceneNode& element);
    void drag(SceneNode& element);
    void release(SceneNode& element);
    void switchController(SceneNode& element, bool on);
};

}  // namespace kk
