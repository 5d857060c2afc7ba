#pragma once
// The breathing tap-to-eat label: from the scene's start it scales between its authored size
// and 0.9, one second each way, without end. It breathes only while shown: hidden, its tween
// stops and the label rests at its authored size, so a finished stage's markers leave no endless
// tween behind; shown again, it takes up the breath where it would be had it never stopped.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace kk {

class TapToEatTextScalingEffect : public Component {
  public:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    static const ComponentType& type();

  private:
    void breathe();
    bool started_ = false;
    double startedAt_ = 0;  // scaled time of the first breath
    Vec3 authored_{1, 1, 1};
    TweenHandle tween_;
};

}  // namespace kk
