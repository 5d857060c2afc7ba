#pragma once
// The one orthographic camera. The view is `2 * halfHeight` world units tall (10 by design);
// the width follows the screen's aspect. Screen points are pixels, origin top-left, y down.
#include "platform/core/math.h"

namespace kk {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera {
public:
    Vec3 position{0, 0, -10};
    float halfHeight = 5.0f;
    int screenWidth = 1280;
    int screenHeight = 720;

    float aspect() const { return screenHeight > 0 ? float(screenWidth) / float(screenHeight) : 1.0f; }
    float halfWidth() const { return halfHeight * aspect(); }
    float pixelsPerUnit() const { return screenHeight / (2.0f * halfHeight); }

    Vec2 worldToScreen(Vec3 w) const {
        float ppu = pixelsPerUnit();
        return {(w.x - position.x) * ppu + screenWidth * 0.5f, screenHeight * 0.5f - (w.y - position.y) * ppu};
    }
    Vec3 screenToWorld(Vec2 s, float z = 0) const {
        float ppu = pixelsPerUnit();
        return {(s.x - screenWidth * 0.5f) / ppu + position.x, (screenHeight * 0.5f - s.y) / ppu + position.y, z};
    }
    /// A ray from the camera's plane through a screen point, along +z.
    Ray screenPointToRay(Vec2 s) const {
        Vec3 w = screenToWorld(s, position.z);
        return {w, {0, 0, 1}};
    }
};

}  // namespace kk
