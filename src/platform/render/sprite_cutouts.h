#pragma once
// Bites out of a picture: circles in the node's local units (the UI rectangle's coordinates, or
// the SpriteRenderer's, pivot at 0) where its sprite is see-through. The renderer draws a masked
// copy of the sprite, made once per change with anti-aliased edges, so whatever lies behind shows
// through the bite; while on a node with a UiImage, taps on a bitten part miss the image. The food
// can show its inside along the bitten edge (a band of `inside` colour), and a copy can keep only
// a piece (what lies inside `keepOnly`), as the bite that flies away.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/assets.h"
#include "platform/ui/ui_components.h"

namespace kk {

class SpriteCutouts : public Component, public HitTestFilter {
  public:
    /// Each bite: x and y of its centre and its radius, in local units.
    std::vector<Vec3> bites;
    /// When not empty, only what lies inside one of these circles (same units) is kept.
    std::vector<Vec3> keepOnly;
    /// The colour shown along a bitten edge, `insideWidth` local units deep into what is left;
    /// its alpha is how strongly it covers the picture there (0: no inside shows).
    Rgba inside{0, 0, 0, 0};
    float insideWidth = 0;

    void addBite(Vec2 center, float radius) { bites.push_back({center.x, center.y, radius}); }
    void clear() { bites.clear(); }
    /// True when a local point lies inside a bite.
    bool covers(Vec2 local) const;

    /// What to draw for `source` stretched over a rectangle of `size` with `pivot`: `source` when
    /// there are no bites or no readable pixels, otherwise a masked copy kept until the bites, the
    /// source or the rectangle change.
    SpriteRef masked(const SpriteRef& source, Vec2 size, Vec2 pivot);

    /// False where a screen point falls inside a bite of the node's image.
    bool isRaycastLocationValid(Vec2 screen, const Camera& camera) override;
    /// Becomes the hit filter of the node's UiImage, unless it already has one.
    void awake() override;
    /// Takes itself off the image again, so the image never points at a dead filter.
    void onDestroy() override;
    static const ComponentType& type();

  private:
    SpriteRef cached_;
    SpriteRef cachedSource_;
    std::vector<Vec3> cachedBites_, cachedKeep_;
    Rgba cachedInside_{0, 0, 0, 0};
    float cachedInsideWidth_ = 0;
    Vec2 cachedSize_, cachedPivot_;
};

}  // namespace kk
