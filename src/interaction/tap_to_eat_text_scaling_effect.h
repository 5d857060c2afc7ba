#pragma once
// The breathing tap-to-eat label: from the scene's start it scales between its authored size
// and 0.9, one second each way, without end.
#include "platform/core/component.h"

namespace kk {

class TapToEatTextScalingEffect : public Component {
  public:
    void start() override;
    static const ComponentType& type();
};

}  // namespace kk
