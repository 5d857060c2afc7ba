/*
 * Narrows an image's rectangle hit test to its visible pixels. On start the component registers
 * itself as a hit filter on its node's image and keeps the sprite's alpha plane; each hit test
 * then turns the screen point into texture coordinates, samples the alpha there and compares it
 * with the threshold. The filter comes off again when the component is destroyed.
 */
#include "interaction/alpha_button_click_mask.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_node.h"
#include "platform/scene_data/fields.h"

namespace kk {

namespace {
constexpr const char* kNeedsReadable = "needs an image with a readable texture";
}

const ComponentType& AlphaButtonClickMask::type() {
    static const ComponentType t =
        TypeBuilder<AlphaButtonClickMask>("AlphaButtonClickMask").build();
    return t;
}

void AlphaButtonClickMask::start() {
    UiImage* img = node().getComponent<UiImage>();
    _image = img;
    const std::string who = "AlphaButtonClickMask on " + node().path() + " ";
    if (!img) {
        engine().log().error(who + kNeedsReadable);
        return;
    }
    // Registered before the pixels are checked: if a check below fails, pixels_ stays null and the
    // filter accepts each point the rectangle accepts.
    img->addHitFilter(*this, this);
    SpriteAsset* s = img->sprite.get();
    if (!s || s->width <= 0 || s->height <= 0) {
        engine().log().error(who + kNeedsReadable);
        return;
    }
    const size_t want = static_cast<size_t>(s->width) * static_cast<size_t>(s->height);
    if (s->alpha().size() != want) {
        engine().log().error("the pixels of " + logQuote(s->name, 120) + " cannot be read");
        engine().log().error(who + kNeedsReadable);
        return;
    }
    // alpha_ points into the sprite's own data, so pixels_ must hold that same sprite for as long
    // as alpha_ is read.
    pixels_ = img->sprite;
    alpha_ = &s->alpha();
}

void AlphaButtonClickMask::onDestroy() {
    if (UiImage* img = _image.get()) img->removeHitFilter(*this);
}

float AlphaButtonClickMask::sampleAlpha(float u, float v) const {
    if (!pixels_) return 1.0f;
    const SpriteAsset* s = pixels_.get();
    const std::vector<uint8_t>& alpha = *alpha_;
    const int w = s->width, h = s->height;
    // Pixel centres sit at half-pixel offsets; outside the picture the edge pixels repeat.
    // Rows are stored top first, texture coordinates count from the bottom.
    const float fx = u * static_cast<float>(w) - 0.5f;
    // With a height of 4, v = 1 gives fy = -0.5: both rows clamp to row 0, the top one. v = 0.5
    // gives 1.5, an equal mix of rows 1 and 2.
    const float fy = (1.0f - v) * static_cast<float>(h) - 0.5f;
    // Casting a NaN to int below would be undefined, and clamp lets NaN through; such a point
    // counts as transparent.
    if (!std::isfinite(fx) || !std::isfinite(fy)) return 0.0f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float ax = fx - x0f, ay = fy - y0f;
    auto alphaAt = [&](float xf, float yf) {
        const int x = static_cast<int>(std::clamp(xf, 0.0f, static_cast<float>(w - 1)));
        const int y = static_cast<int>(std::clamp(yf, 0.0f, static_cast<float>(h - 1)));
        return alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] /
               255.0f;
    };
    const float top = alphaAt(x0f, y0f) * (1 - ax) + alphaAt(x0f + 1, y0f) * ax;
    const float bottom = alphaAt(x0f, y0f + 1) * (1 - ax) + alphaAt(x0f + 1, y0f + 1) * ax;
    return top * (1 - ay) + bottom * ay;
}

bool AlphaButtonClickMask::isRaycastLocationValid(Vec2 screen, const Camera& camera) {
    UiImage* img = _image.get();
    if (!img || !pixels_ || !isActiveAndEnabled()) return true;  // the rectangle test stands
    const RectData r = img->node().rectData().value_or(RectData{});
    if (!(r.size.x > 0) || !(r.size.y > 0)) return false;
    const Vec2 local = img->screenToLocal(screen, camera);
    // Adding the pivot moves the origin to the rectangle's corner: width 200, pivot 0.5 and local
    // x = -50 give u = 0.25.
    const float u = local.x / r.size.x + r.pivot.x;
    const float v = local.y / r.size.y + r.pivot.y;
    // The sprite covers its whole texture, so the rectangle's 0..1 maps straight onto it.
    return sampleAlpha(u, v) > kAlphaThreshold;
}

}  // namespace kk
