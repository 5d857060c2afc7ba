#pragma once
// The demo scene's one behaviour: a button starts a spin, a routine pulses a star, and a timed
// call brings the button back.
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/time/step_table.h"

namespace kk {

class DemoSpinner : public Component {
  public:
    NodeRef wheel;
    NodeRef star;
    float spinSeconds = 1.0f;
    int spins = 0;

    void start() override;
    void Spin();
    void EnableSpin();

    static const StepTable<DemoSpinner>& steps();
    static const ComponentType& type();

  private:
    Routine Pulse();
};

}  // namespace kk
