#include "platform/render/sprite_cutouts.h"

#include <algorithm>
#include <cmath>

#include "platform/scene_data/fields.h"

namespace kk {

const ComponentType& SpriteCutouts::type() {
    static const ComponentType t =
        TypeBuilder<SpriteCutouts>("SpriteCutouts").field("bites", &SpriteCutouts::bites).build();
    return t;
}

void SpriteCutouts::awake() {
    if (auto* img = node().getComponent<UiImage>()) img->addHitFilter(*this, this);
}

void SpriteCutouts::onDestroy() {
    if (auto* img = node().getComponent<UiImage>()) img->removeHitFilter(*this);
}

bool SpriteCutouts::covers(Vec2 p) const {
    return std::any_of(bites.begin(), bites.end(), [&](const Vec3& b) {
        float dx = p.x - b.x, dy = p.y - b.y;
        return dx * dx + dy * dy < b.z * b.z;
    });
}

bool SpriteCutouts::isRaycastLocationValid(Vec2 screen, const Camera& camera) {
    auto* img = node().getComponent<UiImage>();
    return !img || !covers(img->screenToLocal(screen, camera));
}

SpriteRef SpriteCutouts::masked(const SpriteRef& source, Vec2 size, Vec2 pivot) {
    if (bites.empty() || !source || !source->readable() || size.x <= 0 || size.y <= 0)
        return source;
    if (cached_ && cachedSource_ == source && cachedBites_ == bites && cachedSize_ == size &&
        cachedPivot_ == pivot)
        return cached_;
    const int w = source->width, h = source->height;
    // A copy of its own that cannot be decoded again: its pixels are the bitten ones.
    auto out = std::make_shared<SpriteAsset>();
    out->name = source->name;
    out->width = w;
    out->height = h;
    out->placeholder = source->placeholder;
    out->rgba = source->pixels();
    if (out->rgba.size() != static_cast<size_t>(w) * h * 4) return source;
    const float pxPerUnitX = w / size.x, pxPerUnitY = h / size.y;
    const float x0 = -pivot.x * size.x, y1 = (1 - pivot.y) * size.y;
    for (const Vec3& b : bites) {
        if (b.z <= 0) continue;
        // Only the pixels near the circle can change; the edge is one pixel of soft coverage.
        int px0 = std::max(0, static_cast<int>(std::floor((b.x - b.z - x0) * pxPerUnitX)) - 1);
        int px1 = std::min(w - 1, static_cast<int>(std::ceil((b.x + b.z - x0) * pxPerUnitX)) + 1);
        int py0 = std::max(0, static_cast<int>(std::floor((y1 - (b.y + b.z)) * pxPerUnitY)) - 1);
        int py1 = std::min(h - 1, static_cast<int>(std::ceil((y1 - (b.y - b.z)) * pxPerUnitY)) + 1);
        const float pxPerUnit = 0.5f * (pxPerUnitX + pxPerUnitY);
        for (int y = py0; y <= py1; ++y)
            for (int x = px0; x <= px1; ++x) {
                float lx = x0 + (x + 0.5f) / pxPerUnitX, ly = y1 - (y + 0.5f) / pxPerUnitY;
                float d = (std::sqrt((lx - b.x) * (lx - b.x) + (ly - b.y) * (ly - b.y)) - b.z) *
                          pxPerUnit;
                float keep = std::clamp(0.5f + d, 0.0f, 1.0f);
                if (keep >= 1) continue;
                uint8_t& a = out->rgba[(static_cast<size_t>(y) * w + x) * 4 + 3];
                a = static_cast<uint8_t>(std::lround(a * keep));
            }
    }
    cached_ = out;
    cachedSource_ = source;
    cachedBites_ = bites;
    cachedSize_ = size;
    cachedPivot_ = pivot;
    return cached_;
}

}  // namespace kk
