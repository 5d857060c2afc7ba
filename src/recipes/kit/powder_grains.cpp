#include "recipes/kit/powder_grains.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/render_components.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_components.h"

namespace kk {

namespace {

constexpr const char* kGrainSprite = "art/fx/grain.png";
constexpr const char* kGrainName = "powderGrain";

// A drawn picture with its place in the drawing order (as the renderer sorts them).
struct Drawn {
    UiImage* image;
    int layer, order, index;
    bool over(const Drawn& o) const {
        if (layer != o.layer) return layer > o.layer;
        return order != o.order ? order > o.order : index > o.index;
    }
};

bool endsWith(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}
bool isWall(std::string_view name) {
    return endsWith(name, "back") || endsWith(name, "front") || endsWith(name, "flame");
}

void collect(SceneNode& n, int canvasOrder, std::optional<int> group, int& next,
             const SceneNode* except, std::vector<Drawn>& out) {
    if (!n.activeSelf() || n.destroyPending()) return;
    const int index = next++;
    if (auto* cv = n.getComponent<Canvas>()) canvasOrder = cv->sortingOrder;
    if (auto* g = n.getComponent<SortingGroup>(); g && g->enabled() && !group)
        group = g->sortingOrder;
    // Hands, hints, the grains themselves, the walls of pots, pans and bowls (their "...Back"
    // and "...Front" pictures) and a stove's flame are not what powder lands on.
    const bool skip = &n == except || n.name == "hand" || n.name == "hint" ||
                      n.name == kGrainName || isWall(n.name);
    if (skip && &n == except) return;
    if (!skip)
        if (auto* img = n.getComponent<UiImage>();
            img && img->enabled() && img->sprite && img->color.a > 0.2f)
            out.push_back({img, group.value_or(canvasOrder), canvasOrder, index});
    for (auto& ch : n.children()) collect(*ch, canvasOrder, group, next, except, out);
}

// The alpha (0..1) of `d`'s picture at world point `p`, 0 outside its rectangle.
float alphaAt(const Drawn& d, Vec3 p) {
    const SceneNode& n = d.image->node();
    const RectData r = n.rectData().value_or(RectData{});
    if (r.size.x <= 0 || r.size.y <= 0) return 0;
    const Vec3 l = n.worldMatrix().inverse().apply(p);
    const float u = (l.x + r.pivot.x * r.size.x) / r.size.x;
    const float v = 1 - (l.y + r.pivot.y * r.size.y) / r.size.y;
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return 0;
    SpriteAsset* s = d.image->sprite.get();
    const std::vector<uint8_t>& a = s->alpha();
    if (a.empty() || s->width <= 0 || s->height <= 0) return 1;  // no pixels: the whole rectangle
    const int x = std::clamp(static_cast<int>(u * s->width), 0, s->width - 1);
    const int y = std::clamp(static_cast<int>(v * s->height), 0, s->height - 1);
    return a[static_cast<size_t>(y) * static_cast<size_t>(s->width) + static_cast<size_t>(x)] /
           255.0f;
}

// The picture drawn on top at `p` (its pixels there mostly opaque), or none.
const Drawn* topAt(const std::vector<Drawn>& all, Vec3 p) {
    const Drawn* top = nullptr;
    for (const Drawn& d : all)
        if ((!top || d.over(*top)) && alphaAt(d, p) > 0.5f) top = &d;
    return top;
}

std::vector<Drawn> drawnPictures(Engine& e, const SceneNode* except) {
    std::vector<Drawn> all;
    int next = 0;
    for (Scene* s : e.loadedScenes()) {
        if (!s || s->building) continue;
        for (auto& root : s->roots) collect(*root, 0, std::nullopt, next, except, all);
    }
    return all;
}

}  // namespace

Landing powderLanding(Engine& e, const ParticleEffect& pour, const SceneNode* except) {
    const auto& st = pour.settings;
    // Where a particle of average speed ends its fall.
    const float a = st.directionDegrees * 3.14159265f / 180.0f;
    const float t = st.lifetime * 0.85f, v = st.speed * 0.8f;
    const Vec3 o = pour.node().worldPosition();
    const Vec3 end{o.x + std::cos(a) * v * t + 0.5f * st.gravity.x * t * t,
                   o.y + std::sin(a) * v * t + 0.5f * st.gravity.y * t * t, 0};
    const std::vector<Drawn> all = drawnPictures(e, except);
    // From above the end of the fall (the grains may fly past the food), straight down: the first
    // picture met that is drawn over what was on top before it (the milk over the pot's inner
    // wall); failing that, what is on top where the fall ends.
    Vec3 p{end.x, std::min(o.y, end.y + 0.6f), 0};
    const Drawn* before = topAt(all, p);
    for (int k = 0; k < 50; ++k, p.y -= 0.05f) {
        const Drawn* d = topAt(all, p);
        if (d && d != before && (!before || d->over(*before))) return {&d->image->node(), p};
        before = d;
    }
    if (const Drawn* d = topAt(all, end)) return {&d->image->node(), end};
    return {};
}

int scatterGrains(Engine& e, const Landing& l, Rgba colour, int count, float firstAfter,
                  float overSeconds) {
    if (!l.on || count <= 0) return 0;
    SpriteRef sprite = e.assets().sprite(kGrainSprite);
    const std::vector<Drawn> all = drawnPictures(e, nullptr);
    const Drawn* on = nullptr;
    for (const Drawn& d : all)
        if (&d.image->node() == l.on) on = &d;
    if (!on) return 0;
    // The same grains for the same landing, whatever else the run has drawn: their own numbers.
    Random rnd(static_cast<uint64_t>(std::fabs(l.at.x * 1000 + l.at.y * 7919)) + 17);
    const Affine toLocal = l.on->worldMatrix().inverse();
    const Vec3 one = toLocal.applyLinear({1, 0, 0});
    const float perUnit = std::max(1e-3f, std::hypot(one.x, one.y));  // local units a world unit
    int placed = 0;
    for (int tries = 0; tries < count * 8 && placed < count; ++tries) {
        const Vec3 p{l.at.x + rnd.range(-0.45f, 0.45f), l.at.y - rnd.range(0.02f, 0.3f), 0};
        if (alphaAt(*on, p) < 0.8f || topAt(all, p) != on) continue;  // off it, or hidden
        SceneNode& s = e.createNode(kGrainName, l.on);
        s.setWorldPosition(p);
        s.setLocalEuler({0, 0, rnd.range(0.0f, 360.0f)});
        const float size = rnd.range(0.1f, 0.17f) * perUnit;
        s.rect().size = {size, size};
        auto& img = s.addComponent<UiImage>();
        img.sprite = sprite;
        img.color = {colour.r, colour.g, colour.b, 1};
        img.raycastTarget = false;
        s.setLocalScale({0, 0, 1});
        // Half of them land at once, as the first grains arrive; the rest over the pour.
        const int half = std::max(1, count / 2);
        const float delay = placed < half ? firstAfter + 0.02f * static_cast<float>(placed)
                                          : firstAfter + 0.15f +
                                                overSeconds * static_cast<float>(placed - half) /
                                                    static_cast<float>(half);
        if (Tween* g = e.tweens().get(e.tweens().scaleTo(&s, {1, 1, 1}, 0.12f))) g->setDelay(delay);
        ++placed;
    }
    return placed;
}

}  // namespace kk
