#pragma once
// A hit test for irregular picture buttons: a tap counts only where the picture is not
// transparent (sampled alpha above 0.1). Without readable pixels it logs why and the plain
// rectangle test applies.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_components.h"

namespace kk {

class AlphaButtonClickMask : public Component, public HitTestFilter {
  public:
    /// The element's own image, looked up when the component starts.
    Ref<UiImage> _image;

    static constexpr float kAlphaThreshold = 0.1f;

    void start() override;
    void onDestroy() override;
    bool isRaycastLocationValid(Vec2 screen, const Camera& camera) override;
    /// Bilinear alpha (0..1) of the picture at texture coordinates (u, v), v = 0 at the bottom.
    float sampleAlpha(float u, float v) const;
    bool hasPixels() const { return pixels_ != nullptr; }
    static const ComponentType& type();

  private:
    SpriteRef pixels_;                             // the picture whose alpha was read at start
    const std::vector<uint8_t>* alpha_ = nullptr;  // its alpha plane, kept by the picture
};

}  // namespace kk
