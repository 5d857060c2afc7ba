#pragma once
// The one orthographic camera. The view is `2 * halfHeight` world units tall (10 by design) on
// the play area, whose width follows the screen's aspect from 4:3 to 19.5:9; a screen outside
// that range shows the play area at the nearer limit, centred, with bars beside it (a wider
// screen) or above and below it (a narrower one). Screen points are pixels, origin top-left,
// y down. Every mapping between screen and world goes through the play area.
#include <cmath>

#include "platform/core/math.h"

namespace kk {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

/// A rectangle of the screen in pixels, origin top-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    /// True for points inside it, its left and top edges included.
    bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

class Camera {
  public:
    static constexpr float kNarrowestAspect = 4.0f / 3.0f;
    static constexpr float kWidestAspect = 19.5f / 9.0f;

    Vec3 position{0, 0, -10};
    float halfHeight = 5.0f;
    int screenWidth = 1280;
    int screenHeight = 720;

    /// The play area in whole pixels: the whole screen when its aspect lies between
    /// kNarrowestAspect and kWidestAspect, else the largest centred rectangle at the nearer
    /// limit. Drawing is clipped to it and a press outside it reaches nothing.
    ScreenRect viewport() const {
        const float w = float(screenWidth > 0 ? screenWidth : 1),
                    h = float(screenHeight > 0 ? screenHeight : 1);
        ScreenRect r{0, 0, w, h};
        if (const float widest = std::round(h * kWidestAspect); w > widest) {
            r.width = widest;
            r.x = std::floor((w - widest) / 2);
        } else if (const float tallest = std::round(w / kNarrowestAspect); h > tallest) {
            r.height = tallest;
            r.y = std::floor((h - tallest) / 2);
        }
        return r;
    }
    /// True when screen point `s` lies on the play area, not on a bar.
    bool onPlayArea(Vec2 s) const { return viewport().contains(s); }

    /// Width over height of the play area.
    float aspect() const {
        const ScreenRect v = viewport();
        return v.width / v.height;
    }
    /// Half the play area's width in world units.
    float halfWidth() const { return halfHeight * aspect(); }
    float pixelsPerUnit() const { return viewport().height / (2.0f * halfHeight); }

    Vec2 worldToScreen(Vec3 w) const {
        const ScreenRect v = viewport();
        const float ppu = v.height / (2.0f * halfHeight);
        return {(w.x - position.x) * ppu + v.x + v.width * 0.5f,
                v.y + v.height * 0.5f - (w.y - position.y) * ppu};
    }
    /// The world point under screen point `s` at depth `z`; a point on a bar maps beyond the
    /// play area's edge.
    Vec3 screenToWorld(Vec2 s, float z = 0) const {
        const ScreenRect v = viewport();
        const float ppu = v.height / (2.0f * halfHeight);
        return {(s.x - v.x - v.width * 0.5f) / ppu + position.x,
                (v.y + v.height * 0.5f - s.y) / ppu + position.y, z};
    }
    /// A ray from the camera's plane through a screen point, along +z.
    Ray screenPointToRay(Vec2 s) const {
        Vec3 w = screenToWorld(s, position.z);
        return {w, {0, 0, 1}};
    }
};

}  // namespace kk
