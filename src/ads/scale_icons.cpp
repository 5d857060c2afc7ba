/*
 * Fits a node to the camera once per enable; later camera changes wait for the next one.
 */
#include "ads/scale_icons.h"

#include "platform/scene_data/fields.h"
#include "platform/ui/camera.h"

namespace kk {

const ComponentType& ScaleIcons::type() {
    static const ComponentType t = TypeBuilder<ScaleIcons>("ScaleIcons")
                                       .field("scalePerCameraSize", &ScaleIcons::scalePerCameraSize)
                                       .build();
    return t;
}

void ScaleIcons::onEnable() {
    const Camera& camera = engine().camera();
    // With the default 180 and a half height of 5, the scale is 900.
    const float s = scalePerCameraSize * camera.halfHeight;
    node().setLocalScale({s, s, 1});
    // Only x is replaced; y and z stay.
    Vec3 w = node().worldPosition();
    w.x = camera.screenToWorld({0, 0}).x;
    node().setWorldPosition(w);
}

}  // namespace kk
