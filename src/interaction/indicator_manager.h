#pragma once
// The hint of a draggable object: while enabled, its first child (the hint pointer) shows and
// slides to `finalPos` over and over; disabling hides it and puts it back on the object.
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/tween/tween.h"

namespace kk {

class IndicatorManager : public Component {
  public:
    /// The point the hint pointer travels to.
    NodeRef finalPos;

    /// The hint pointer (the first child), or nullptr.
    SceneNode* pointer() const { return node().child(0); }

    void onEnable() override;
    void onDisable() override;
    static const ComponentType& type();

    static constexpr float kPassSeconds = 1.5f;

  private:
    TweenHandle move_;
};

}  // namespace kk
