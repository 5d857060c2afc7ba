#pragma once
// A data-driven tween player for UI elements: each `TweenProperties` record of the scene moves,
// turns or scales the element after a start delay. Records marked `OnStartPlay` play whenever
// the element is enabled; others are played by index through `PlayTween`.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/tween/ease.h"

namespace kk {

enum class TweenType { position = 0, rotation = 1, scale = 2 };

struct TweenProperties {
    TweenType tweenType = TweenType::position;
    Vec3 initialVector;
    Vec3 finalVector;
    float waitInStart = 0;
    float time = 1;
    Ease animationType = Ease::InOutBack;
    bool OnStartPlay = false;
    /// Position and rotation only: jump to `initialVector` before tweening.
    bool SuddenMove = false;
};

class UIAnimator : public Component {
  public:
    std::vector<TweenProperties> tweenProperties;
    /// The element's own UI rectangle, looked up each time the component is enabled.
    NodeRef rectTransform;

    void onEnable() override;
    /// Plays `tweenProperties[i]`; an index outside the list is logged and ignored.
    void PlayTween(int i);
    static const ComponentType& type();

  private:
    Routine PositionTween(TweenProperties p);
    Routine RotationTween(TweenProperties p);
    Routine ScaleTween(TweenProperties p);
};

}  // namespace kk
