#pragma once
// A hook for the knife's animation or a control: plays the knife cut once.
#include "platform/core/component.h"
#include "platform/time/step_table.h"

namespace kk {

class KnifeCuttingSoundPlayer : public Component {
  public:
    void PlayKnifeCuttingSound();
    static const StepTable<KnifeCuttingSoundPlayer>& steps();
    static const ComponentType& type();
};

}  // namespace kk
