#pragma once
// Fits an icon container to the camera each time it becomes active: scaled by the camera's
// orthographic size (half the view's height) and moved to the screen's left edge.
#include "platform/core/component.h"

namespace kk {

class ScaleIcons : public Component {
  public:
    /// Scale per unit of orthographic size (a setting, 180 unless the scene says otherwise).
    float scalePerCameraSize = 180.0f;

    void onEnable() override;

    static const ComponentType& type();
};

}  // namespace kk
