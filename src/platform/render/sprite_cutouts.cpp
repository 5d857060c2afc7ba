/*
 * Erases circles from a sprite's alpha and makes the same circles miss in hit tests. awake()
 * registers the component as a filter on the node's UiImage, if it has one, and onDestroy()
 * removes it. isRaycastLocationValid() tests the current bites, while masked() paints them into a
 * copy of the pixels. Both work in the same local units, so taps and picture agree on where a bite
 * is.
 */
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
    // Without an image there is nothing to convert the point with, so the hit stands.
    return !img || !covers(img->screenToLocal(screen, camera));
}

// Works in three passes over a private copy: keep circles cut alpha, the inside band tints colour,
// then bites cut alpha. An empty size returns the source early, since the mapping below divides by
// it.
SpriteRef SpriteCutouts::masked(const SpriteRef& source, Vec2 size, Vec2 pivot) {
    if ((bites.empty() && keepOnly.empty()) || !source || !source->readable() || size.x <= 0 ||
        size.y <= 0)
        return source;
    // The lists are public and can change without notice, so every input is compared on each call.
    // A new input that affects the pixels must join this test and the assignments at the end.
    if (cached_ && cachedSource_ == source && cachedBites_ == bites && cachedKeep_ == keepOnly &&
        cachedSize_ == size && cachedPivot_ == pivot && cachedInsideWidth_ == insideWidth &&
        cachedInside_.r == inside.r && cachedInside_.g == inside.g && cachedInside_.b == inside.b &&
        cachedInside_.a == inside.a)
        return cached_;
    const int w = source->width, h = source->height;
    // A copy of its own that cannot be decoded again: its pixels are the bitten ones.
    auto out = std::make_shared<SpriteAsset>();
    out->name = source->name;
    out->width = w;
    out->height = h;
    out->placeholder = source->placeholder;
    out->rgba = source->pixels();
    // The loops below index four bytes a pixel from width and height, so a buffer of another size
    // goes no further.
    if (out->rgba.size() != static_cast<size_t>(w) * h * 4) return source;
    const float pxPerUnitX = w / size.x, pxPerUnitY = h / size.y;
    const float x0 = -pivot.x * size.x, y1 = (1 - pivot.y) * size.y;
    const float pxPerUnitAll = 0.5f * (pxPerUnitX + pxPerUnitY);
    // Maps a pixel's centre to local units, with row 0 at the top and y up: a 100 x 100 picture
    // over size 2 x 2 with pivot 0.5, 0.5 has 50 pixels a unit, x0 = -1 and y1 = 1, so pixel (0,
    // 0) lies at (-0.99, 0.99).
    auto local = [&](int x, int y) {
        return Vec2{x0 + (x + 0.5f) / pxPerUnitX, y1 - (y + 0.5f) / pxPerUnitY};
    };
    // A piece: what lies outside every kept circle goes, with the same soft edge.
    if (!keepOnly.empty())
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Vec2 l = local(x, y);
                float keep = 0;
                for (const Vec3& k : keepOnly) {
                    const float d =
                        (std::sqrt((l.x - k.x) * (l.x - k.x) + (l.y - k.y) * (l.y - k.y)) - k.z) *
                        pxPerUnitAll;
                    // Taking the largest coverage joins overlapping circles: a pixel on the rim of
                    // one but deep inside another stays whole.
                    keep = std::max(keep, std::clamp(0.5f - d, 0.0f, 1.0f));
                }
                uint8_t& a = out->rgba[(static_cast<size_t>(y) * w + x) * 4 + 3];
                a = static_cast<uint8_t>(std::lround(a * keep));
            }
    // The inside along the bitten edge: first, so that the bites below cut through it.
    if (inside.a > 0 && insideWidth > 0 && !bites.empty()) {
        float lx0 = 1e9f, lx1 = -1e9f, ly0 = 1e9f, ly1 = -1e9f;
        for (const Vec3& b : bites) {
            lx0 = std::min(lx0, b.x - b.z - insideWidth);
            lx1 = std::max(lx1, b.x + b.z + insideWidth);
            ly0 = std::min(ly0, b.y - b.z - insideWidth);
            ly1 = std::max(ly1, b.y + b.z + insideWidth);
        }
        const int px0 = std::max(0, static_cast<int>(std::floor((lx0 - x0) * pxPerUnitX)));
        const int px1 = std::min(w - 1, static_cast<int>(std::ceil((lx1 - x0) * pxPerUnitX)));
        const int py0 = std::max(0, static_cast<int>(std::floor((y1 - ly1) * pxPerUnitY)));
        const int py1 = std::min(h - 1, static_cast<int>(std::ceil((y1 - ly0) * pxPerUnitY)));
        const float in[3] = {inside.r * 255, inside.g * 255, inside.b * 255};
        for (int y = py0; y <= py1; ++y)
            for (int x = px0; x <= px1; ++x) {
                const Vec2 l = local(x, y);
                float nearest = 1e9f;  // how deep into what is left, from the nearest bite
                for (const Vec3& b : bites)
                    nearest = std::min(
                        nearest,
                        std::sqrt((l.x - b.x) * (l.x - b.x) + (l.y - b.y) * (l.y - b.y)) - b.z);
                // With insideWidth 0.2, a pixel 0.1 from the bite gets the full strength inside.a
                // and one at 0.175 gets half of it, as (0.2 - 0.175) / 0.05 = 0.5.
                if (nearest >= insideWidth) continue;
                // Full inside colour most of the way, fading out over the last quarter.
                const float f =
                    inside.a *
                    std::clamp((insideWidth - nearest) / (0.25f * insideWidth), 0.0f, 1.0f);
                uint8_t* px = &out->rgba[(static_cast<size_t>(y) * w + x) * 4];
                for (int c = 0; c < 3; ++c)
                    px[c] = static_cast<uint8_t>(std::lround(px[c] + (in[c] - px[c]) * f));
            }
    }
    for (const Vec3& b : bites) {
        if (b.z <= 0) continue;
        // Only the pixels near the circle can change; the edge is one pixel of soft coverage.
        int px0 = std::max(0, static_cast<int>(std::floor((b.x - b.z - x0) * pxPerUnitX)) - 1);
        int px1 = std::min(w - 1, static_cast<int>(std::ceil((b.x + b.z - x0) * pxPerUnitX)) + 1);
        // Rows count downwards, so the first row comes from the circle's top, b.y + b.z.
        int py0 = std::max(0, static_cast<int>(std::floor((y1 - (b.y + b.z)) * pxPerUnitY)) - 1);
        int py1 = std::min(h - 1, static_cast<int>(std::ceil((y1 - (b.y - b.z)) * pxPerUnitY)) + 1);
        const float pxPerUnit = 0.5f * (pxPerUnitX + pxPerUnitY);
        for (int y = py0; y <= py1; ++y)
            for (int x = px0; x <= px1; ++x) {
                float lx = x0 + (x + 0.5f) / pxPerUnitX, ly = y1 - (y + 0.5f) / pxPerUnitY;
                float d = (std::sqrt((lx - b.x) * (lx - b.x) + (ly - b.y) * (ly - b.y)) - b.z) *
                          pxPerUnit;
                // d is the distance to the rim in pixels, negative inside the bite: half a pixel
                // or more inside clears the alpha, the rim itself halves it (200 becomes 100), and
                // half a pixel outside leaves it.
                float keep = std::clamp(0.5f + d, 0.0f, 1.0f);
                if (keep >= 1) continue;
                uint8_t& a = out->rgba[(static_cast<size_t>(y) * w + x) * 4 + 3];
                a = static_cast<uint8_t>(std::lround(a * keep));
            }
    }
    cached_ = out;
    cachedSource_ = source;
    cachedBites_ = bites;
    cachedKeep_ = keepOnly;
    cachedInside_ = inside;
    cachedInsideWidth_ = insideWidth;
    cachedSize_ = size;
    cachedPivot_ = pivot;
    return cached_;
}

}  // namespace kk
