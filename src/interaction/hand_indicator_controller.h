#pragma once
// A pointing hand that bobs between `miniPos` and `maxPos` for as long as its object is active:
// 0.5 s move, 0.5 s rest at each end. Hiding it stops the bobbing and puts it back where it was
// created.
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/tween/tween.h"

namespace kk {

class handIndicatorController : public Component {
  public:
    NodeRef miniPos;
    NodeRef maxPos;
    /// World position of the hand when the component was created.
    Vec3 objIntialPos;
    RoutineHandle handAnim;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static const ComponentType& type();

    static constexpr float kMoveSeconds = 0.5f;
    static constexpr double kLegSeconds = 1.0;

  private:
    Routine HandAnimation();
    void moveTo(const NodeRef& to);
    TweenHandle move_;
};

}  // namespace kk
