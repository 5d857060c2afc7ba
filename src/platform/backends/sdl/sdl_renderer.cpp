/*
 * Draws the loaded scenes of an engine through an SDL renderer. Each draw walks the node trees
 * into a list of drawables, sorts it, turns every drawable into textured quads and sends
 * neighbouring quads that share a texture to SDL in one call. Textures are made on demand by
 * textureFor in halved sizes near the drawn size, small ones packed into shared atlas pages, and
 * are kept per sprite until purge finds the sprite gone. After the quads are out, a few more
 * pictures are made within a time budget, for hidden nodes and for a scene expected next. engine_
 * is set only during draw, so toScreen and whatever uses it work only inside it.
 */
#include "platform/backends/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/backends/sdl/sdl_assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/picture_levels.h"
#include "platform/render/render_components.h"
#include "platform/render/sprite_cutouts.h"
#include "platform/ui/camera.h"
#include "platform/ui/ui_components.h"

namespace kk {

namespace {

// Says which type an item's component has. collect sets it right after the matching dynamic_cast,
// and draw relies on it for its static_cast.
enum Kind { kImage, kSprite, kParticles };

// Clamps each channel to 0..1 before scaling, so a colour out of range cannot wrap around in a
// byte. 0.5 gives 127.5, which rounds to 128.
SDL_Color toColor(Rgba c) {
    auto ch = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Rgba mix(Rgba a, Rgba b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A placeholder keeps its own magenta and white, whatever the tint, so it is never mistaken for
// art.
SDL_Color tintFor(const SpriteRef& sprite, Rgba color) {
    SDL_Color c = toColor(color);
    // The alpha is left alone, so a placeholder still fades with its node.
    if (sprite && (sprite->placeholder || !sprite->readable())) c.r = c.g = c.b = 255;
    return c;
}

}  // namespace

// The picture for particles without a sprite of their own: white, so the particle's colour shows
// unchanged, with the shape in the alpha alone. The alpha is full up to half the radius and then
// falls smoothly to 0 at the rim; at 0.75 of the radius t is 0.5 and the alpha about half.
SpriteRef makeSoftDotSprite() {
    constexpr int n = 64;
    auto s = std::make_shared<SpriteAsset>();
    s->name = "(soft dot)";
    s->width = s->height = n;
    s->rgba.resize(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured at pixel centres to keep the dot symmetric: x 0 gives about -0.984 and x 63
            // about 0.984.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float t = std::clamp((1.0f - r) / 0.5f, 0.0f, 1.0f);  // solid core, soft rim
            float a = t * t * (3 - 2 * t);
            uint8_t* p = &s->rgba[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return s;
}

SdlRenderer::SdlRenderer(SDL_Renderer* target, Log& log)
    : target_(target),
      log_(log),
      placeholder_(makePlaceholderSprite("(no pixels)")),
      dot_(makeSoftDotSprite()) {
    // A renderer may report 0 for its limits; maxTexture_ then keeps its initial value. The
    // smaller of the two sides is used because textureFor holds both sides to one number.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(target_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

// The SDL renderer must still exist here, since destroying it takes its textures along. Slots in
// an atlas only borrow their page's texture, so they are skipped and each page is destroyed once.
SdlRenderer::~SdlRenderer() {
    for (auto& [_, set] : textures_)
        for (const Slot& sl : set.levels)
            if (sl.texture && sl.page < 0) SDL_DestroyTexture(sl.texture);
    for (Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

// The camera counts in its own screen pixels; the scales set at the start of draw turn these into
// pixels of the output.
Vec2 SdlRenderer::toScreen(Vec3 w) const {
    Vec2 s = engine_->camera().worldToScreen(w);
    return {s.x * scaleX_, s.y * scaleY_};
}

void SdlRenderer::draw(Engine& engine) {
    engine_ = &engine;
    stats_ = {};
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(target_, &outW, &outH);
    const Camera& cam = engine.camera();
    // The output can have more pixels than the camera's screen, as on a high-density display: 2160
    // over 1080 gives a scale of 2. A camera without a size yet counts as 1:1.
    scaleX_ = cam.screenWidth > 0 ? float(outW) / float(cam.screenWidth) : 1.0f;
    scaleY_ = cam.screenHeight > 0 ? float(outH) / float(cam.screenHeight) : 1.0f;

    SDL_Color bg = toColor(background);
    SDL_SetRenderDrawColor(target_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(target_);

    // A scene met for the first time gets its visible pictures made before it is drawn, so their
    // levels do not have to be made one by one as the drawing asks for them. Scenes still being
    // built are left for a later draw.
    if (prepareScenes) {
        seen_.clear();
        for (const Scene* s : engine.loadedScenes()) {
            if (s->building) continue;
            if (std::find(prepared_.begin(), prepared_.end(), s) == prepared_.end())
                for (auto& root : s->roots) prepare(*root, Affine{});
            seen_.push_back(s);
        }
        // The list now holds just the scenes loaded at this draw, so a scene that has gone is
        // forgotten, and one loaded later is prepared afresh.
        prepared_.swap(seen_);
    }
    // A scene loaded since the warm-up was asked for holds its own pictures now (and the first
    // draw above found their textures made): the warm-up lets go of them.
    if ((!warmHeld_.empty() || !warmQueue_.empty() || !warmName_.empty()) &&
        engine.activeSceneGeneration() != warmFrom_) {
        warmHeld_.clear();
        warmQueue_.clear();
        warmNext_ = 0;
        warmName_.clear();
    }

    items_.clear();
    // Numbers the nodes in tree order across all scenes; between equal layers and orders, the
    // later node is drawn on top.
    nextIndex_ = 0;
    for (Scene* s : engine.loadedScenes()) {
        if (s->building) continue;
        for (auto& root : s->roots) collect(*root, 0, std::nullopt);
    }
    // Stable: several drawables on one node keep their component order.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // The layer places a whole sorting group among the other drawables, the order places the
        // members within it. In a group of order 5, sprites of order 1 and 9 both lie between
        // outside sprites of 4 and 6, with 1 below 9.
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (const Item& it : items_) {
        switch (it.kind) {
            case kImage:
                drawImage(*static_cast<UiImage*>(it.component));
                break;
            case kSprite:
                drawSprite(*static_cast<SpriteRenderer*>(it.component));
                break;
            case kParticles:
                drawParticles(*static_cast<ParticleEffect*>(it.component));
                break;
        }
    }
    // The last batch is still waiting. It has to go out before warmSome and purge, which may
    // release textures.
    flush();
    // Must run before engine_ is cleared below, as it measures pictures through toScreen.
    warmSome(engine);
    if (++frames_ % 60 == 0) purge();
    // Slots in an atlas are left out here, as their textures are counted by the page below.
    for (auto& [_, set] : textures_)
        for (const Slot& sl : set.levels) stats_.textures += sl.texture && sl.page < 0;
    for (const Page& p : pages_) stats_.atlasPages += p.texture != nullptr;
    engine_ = nullptr;
}

// Adds a node's drawables and then those of its children. An inactive or dying node returns before
// its children, which hides the whole subtree. canvasOrder and group are passed by value, so what
// a node changes reaches its descendants but not its siblings.
void SdlRenderer::collect(const SceneNode& n, int canvasOrder, std::optional<int> group) {
    if (!n.activeSelf() || n.destroyPending()) return;
    const int index = nextIndex_++;
    // The nearest canvas above an image decides its order; an inner one replaces the outer one's.
    if (auto* cv = n.getComponent<Canvas>()) canvasOrder = cv->sortingOrder;
    // The opposite of the canvas rule: once a group is set it stays, so the outermost enabled
    // group rules and nested ones change nothing.
    if (auto* g = n.getComponent<SortingGroup>(); g && g->enabled() && !group)
        group = g->sortingOrder;
    for (auto& c : n.components()) {
        if (!c->enabled() || c->destroyPending()) continue;
        Component* p = c.get();
        if (dynamic_cast<UiImage*>(p)) {
            items_.push_back({group.value_or(canvasOrder), canvasOrder, index, kImage, p});
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(p)) {
            items_.push_back(
                {group.value_or(sr->sortingOrder), sr->sortingOrder, index, kSprite, p});
        } else if (auto* pe = dynamic_cast<ParticleEffect*>(p)) {
            // An effect with no live particles would add nothing but an entry to sort.
            if (!pe->particles().empty())
                items_.push_back({group.value_or(pe->settings.sortingOrder),
                                  pe->settings.sortingOrder, index, kParticles, p});
        }
    }
    for (auto& ch : n.children()) collect(*ch, canvasOrder, group);
}

// Draws the node's rectangle with its sprite, or in the plain colour when it has none: the empty
// slot has no texture, and SDL then fills the quad with the vertex colour.
void SdlRenderer::drawImage(UiImage& img) {
    const SceneNode& n = img.node();
    const RectData r = n.rectData().value_or(RectData{});
    SpriteRef sprite = img.sprite;
    if (auto* cut = n.getComponent<SpriteCutouts>(); cut && cut->enabled())
        sprite = cut->masked(sprite, r.size, r.pivot);
    const Affine m = n.worldMatrix();
    // The node's origin lies at the pivot: a size of 200 by 100 with the pivot at 0.5, 0.5 spans
    // -100..100 and -50..50.
    const float x0 = -r.pivot.x * r.size.x, y0 = -r.pivot.y * r.size.y;
    const float x1 = x0 + r.size.x, y1 = y0 + r.size.y;
    // Corners: top-left, top-right, bottom-right, bottom-left (texture rows run top-down).
    Vec2 c[4] = {toScreen(m.apply({x0, y1, 0})), toScreen(m.apply({x1, y1, 0})),
                 toScreen(m.apply({x1, y0, 0})), toScreen(m.apply({x0, y0, 0}))};
    // The drawn size is measured along two edges after the transform, so a turned picture gets the
    // same level as an upright one.
    Slot tex = sprite ? textureFor(sprite, length(c[1] - c[0]), length(c[3] - c[0])) : Slot{};
    quad(tex, c, tintFor(sprite, img.color));
}

// Works like drawImage, but the sprite is centred on its node, so the cutouts get a fixed pivot of
// 0.5, 0.5.
void SdlRenderer::drawSprite(SpriteRenderer& sr) {
    const SceneNode& n = sr.node();
    SpriteRef sprite = sr.sprite;
    if (auto* cut = n.getComponent<SpriteCutouts>(); cut && cut->enabled())
        sprite = cut->masked(sprite, sr.size, {0.5f, 0.5f});
    const Affine m = n.worldMatrix();
    const float hx = sr.size.x * 0.5f, hy = sr.size.y * 0.5f;
    Vec2 c[4] = {toScreen(m.apply({-hx, hy, 0})), toScreen(m.apply({hx, hy, 0})),
                 toScreen(m.apply({hx, -hy, 0})), toScreen(m.apply({-hx, -hy, 0}))};
    Slot tex = sprite ? textureFor(sprite, length(c[1] - c[0]), length(c[3] - c[0])) : Slot{};
    quad(tex, c, tintFor(sprite, sr.color));
}

// Draws each particle as an upright square around its position, whatever the node's rotation, with
// size and colour blended by the share of its life that has passed.
void SdlRenderer::drawParticles(ParticleEffect& pe) {
    const auto& s = pe.settings;
    const SpriteRef& sprite = s.sprite ? s.sprite : dot_;
    const float ppu = engine_->camera().pixelsPerUnit() * scaleY_;
    for (const auto& p : pe.particles()) {
        // A particle without a lifetime takes its end size and end colour, which also avoids
        // dividing by zero.
        float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        // A blend that goes below zero would give a mirrored quad; it becomes a size of 0. A start
        // of 1 and an end of 0 give 0.25 here at half life.
        float half = std::max(0.0f, lerp(s.startSize, s.endSize, t)) * 0.5f;
        Vec2 ctr = toScreen(p.pos);
        // ppu already holds the vertical scale, so the width swaps it for the horizontal one.
        float hx = half * ppu * (scaleX_ / scaleY_), hy = half * ppu;
        Vec2 c[4] = {{ctr.x - hx, ctr.y - hy},
                     {ctr.x + hx, ctr.y - hy},
                     {ctr.x + hx, ctr.y + hy},
                     {ctr.x - hx, ctr.y + hy}};
        quad(textureFor(sprite, 2 * hx, 2 * hy), c, toColor(mix(s.startColor, s.endColor, t)));
    }
}

// Makes the textures for what shows now and queues the rest in later_, which warmSome works
// through over the following draws.
void SdlRenderer::prepare(const SceneNode& n, const Affine& parent) {
    std::vector<PictureUse> uses;
    picturesUnder(n, parent, uses);
    for (PictureUse& u : uses) {
        if (!u.sprite->readable()) continue;
        if (u.shown)
            textureFor(u.sprite, u.w, u.h, true);
        else
            later_.push_back(std::move(u));
    }
}

// Lists the sprites under a node with the size each would have on screen, and makes no textures
// itself. Inactive nodes are walked too and only marked as not shown, unlike in collect, so their
// pictures can be made before they appear.
void SdlRenderer::picturesUnder(const SceneNode& n, const Affine& parent,
                                std::vector<PictureUse>& out) {
    if (n.destroyPending()) return;
    // Pictures that pop in grow from a scale of about zero: prepared at their full size.
    auto full = [](float v) { return std::abs(v) < 0.05f ? 1.0f : v; };
    // A scale of 0.01 counts as 1 here, while 0.5 stays 0.5.
    const Vec3 sc = n.localScale();
    // Built from the local values instead of worldMatrix, so that a replaced scale carries on to
    // the children as well.
    const Affine m = parent * Affine::trs(n.localPosition(), n.localEuler(),
                                          {full(sc.x), full(sc.y), full(sc.z)});
    for (auto& c : n.components()) {
        if (c->destroyPending()) continue;
        Vec3 lo{}, hi{};
        SpriteRef sprite;
        if (auto* img = dynamic_cast<UiImage*>(c.get())) {
            const RectData r = n.rectData().value_or(RectData{});
            lo = {-r.pivot.x * r.size.x, -r.pivot.y * r.size.y, 0};
            hi = {lo.x + r.size.x, lo.y + r.size.y, 0};
            sprite = img->sprite;
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get())) {
            lo = {-sr->size.x * 0.5f, -sr->size.y * 0.5f, 0};
            hi = {sr->size.x * 0.5f, sr->size.y * 0.5f, 0};
            sprite = sr->sprite;
        }
        if (!sprite) continue;
        // Three corners are enough: the top edge gives the width and the left edge the height.
        const Vec2 tl = toScreen(m.apply({lo.x, hi.y, 0})), tr = toScreen(m.apply({hi.x, hi.y, 0})),
                   bl = toScreen(m.apply({lo.x, lo.y, 0}));
        out.push_back({sprite, length(tr - tl), length(bl - tl), n.activeInHierarchy()});
    }
    for (auto& ch : n.children()) picturesUnder(*ch, m, out);
}

// Only notes the request; warmSome does the work later. A new request replaces the one before and
// lets go of the pictures held for it.
void SdlRenderer::warmScene(Engine& engine, const std::string& name) {
    warmQueue_.clear();
    warmNext_ = 0;
    warmHeld_.clear();
    warmName_ = name;
    warmAskedAt_ = frames_;
    // draw compares this with the current generation to notice that another scene has become
    // active and the warm-up is over.
    warmFrom_ = engine.activeSceneGeneration();
}

// Does a small share of the pending texture work after each draw. Once a requested scene has
// waited long enough, it is built once to learn its picture names and sizes. Then the hidden
// pictures in later_ are made, and after them the queued ones, until the time is up.
void SdlRenderer::warmSome(Engine& engine) {
    if (!warmName_.empty() && frames_ - warmAskedAt_ >= kWarmAfterDraws) {
        // Built apart: an engine of its own, whose pictures are only names (it has no loader),
        // seen through this screen's camera.
        Engine apart;
        apart.camera() = engine.camera();
        apart.setSceneSource(engine.sceneSource());
        Scene built(warmName_);
        std::string error;
        if (apart.buildDetached(warmName_, built, error)) {
            std::vector<PictureUse> uses;
            for (auto& root : built.roots) picturesUnder(*root, Affine{}, uses);
            // Only names and sizes are kept, because the scene built here is discarded below. The
            // pixels come later from the running engine's assets.
            for (const PictureUse& u : uses)
                if (isPictureName(u.sprite->name)) warmQueue_.push_back({u.sprite->name, u.w, u.h});
            apart.discardScene(built);
        }
        // Cleared whether or not the build worked, so a scene that cannot be built is not tried
        // again at each draw.
        warmName_.clear();
    }
    if (warmNext_ >= warmQueue_.size() && laterNext_ >= later_.size()) return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    // The budget in counter ticks: at 10 million ticks a second, each millisecond is 10000.
    const uint64_t until =
        SDL_GetPerformanceCounter() + uint64_t(double(freq) * kWarmMsPerDraw / 1000.0);
    while (laterNext_ < later_.size()) {
        const PictureUse& u = later_[laterNext_++];
        if (u.sprite->readable()) textureFor(u.sprite, u.w, u.h, true);
        // Tested after the picture, so each draw makes progress even when a single picture takes
        // longer than the whole budget.
        if (SDL_GetPerformanceCounter() >= until) break;
    }
    // The list is read by index and emptied only at its end, which spares moving the remaining
    // entries at each step.
    if (laterNext_ >= later_.size()) {
        later_.clear();
        laterNext_ = 0;
    }
    if (warmNext_ >= warmQueue_.size() || SDL_GetPerformanceCounter() >= until) return;
    do {
        const WarmPicture& w = warmQueue_[warmNext_++];
        SpriteRef s = engine.assets().sprite(w.sprite);
        // In a do-while, continue goes to the condition, so a run of missing pictures still
        // respects the time limit.
        if (!s || !s->readable()) continue;
        textureFor(s, w.w, w.h, true);
        // textures_ does not keep a sprite alive. Without this reference the sprite could go right
        // away, and purge would then release the texture just made.
        warmHeld_.push_back(std::move(s));
    } while (warmNext_ < warmQueue_.size() && SDL_GetPerformanceCounter() < until);
}

// Gives the texture for a sprite at about the given size in pixels, making it if needed. While
// drawing, a size that is still changing may get a neighbouring level instead; with preparing set,
// the level asked for is made at once.
SdlRenderer::Slot SdlRenderer::textureFor(const SpriteRef& sprite, float screenW, float screenH,
                                          bool preparing) {
    // An unreadable sprite is drawn as the placeholder but is stored under its own address, so it
    // has a set like any other.
    SpriteAsset* src = sprite->readable() ? sprite.get() : placeholder_.get();
    TextureSet& set = textures_[sprite.get()];
    // The key is a bare address, which proves nothing by itself; the owner tells whether it is
    // still the same sprite.
    if (set.owner.expired() || set.owner.lock() != sprite) {
        // New, or the address of a released sprite reused: start over.
        for (const Slot& sl : set.levels) releaseSlot(sl);
        set = {};
        set.owner = sprite;
        set.width = src->width;
        set.height = src->height;
    }
    if (set.width <= 0 || set.height <= 0) return {};
    // Smallest level still at least 3/4 of the drawn size (at most 1.33x magnified), and never
    // larger than the renderer allows.
    int level = 0;
    auto w = [&](int k) { return std::max(1, set.width >> k); };
    auto h = [&](int k) { return std::max(1, set.height >> k); };
    // For a 1024 pixel square drawn at 300, the limit is 225: 512 and 256 pass and 128 does not,
    // so level 2 is used. The test against 1 ends the loop for tiny sizes, where halving no longer
    // changes anything. The last two tests go on halving past the wanted size until the renderer
    // can hold the texture.
    while ((w(level + 1) >= 0.75f * screenW && h(level + 1) >= 0.75f * screenH &&
            (w(level) > 1 || h(level) > 1)) ||
           w(level) > maxTexture_ || h(level) > maxTexture_)
        ++level;
    if (static_cast<int>(set.levels.size()) <= level)
        set.levels.resize(static_cast<size_t>(level) + 1);
    Slot& slot = set.levels[static_cast<size_t>(level)];
    if (slot.texture) return slot;
    // Only a level that would need a fresh decode waits; when the pixels are at hand it is made
    // straight away.
    if (!preparing && src->rgba.empty()) {
        // A gap of a draw starts the count again: at draw 100, a level last wanted at 99 keeps its
        // count and one last wanted at 98 starts over. A size passed through by a tween therefore
        // seldom costs a decode, while one that stays gets its own level after kSettleDraws.
        if (slot.lastWanted < frames_ - 1) slot.firstWanted = frames_;
        slot.lastWanted = frames_;
        if (frames_ - slot.firstWanted < kSettleDraws) {
            // The made level nearest the one asked for, the finer one on a tie.
            const Slot* stand = nullptr;
            int best = 0;
            for (int k = 0; k < static_cast<int>(set.levels.size()); ++k) {
                // With level 2 wanted and levels 1 and 3 made, the distances are 2 and 3, so level
                // 1 is taken.
                const int d = std::abs(k - level) * 2 + (k > level);
                if (set.levels[static_cast<size_t>(k)].texture && (!stand || d < best)) {
                    stand = &set.levels[static_cast<size_t>(k)];
                    best = d;
                }
            }
            // With no level made yet, the code goes on to make one now, so a new picture does not
            // wait to settle.
            if (stand) return *stand;
        }
    }
    // Noted before pixels() can fill the buffer, so that only what this call decoded is released
    // at the end.
    const bool wasHeld = !src->rgba.empty();
    if (!wasHeld && level > 0 && src->decodeLevel) {
        // A level the build prepared (or one finer, halved the rest of the way): the same pixels
        // as halving the picture, without decoding it.
        for (int k = std::min(level, kPreparedLevels); k >= 1; --k) {
            std::vector<uint8_t> px;
            if (!src->decodeLevel(k, px)) continue;
            slot = makeLevel(std::move(px), levelSide(set.width, k), levelSide(set.height, k),
                             level - k, src->name, false);
            set.madeAt = frames_;
            return slot;
        }
    }
    if (src->pixels().empty()) {
        log_.fault("image " + logQuote(sprite->name, 120) +
                   ": cannot decode its pixels; drawing a placeholder");
        // The placeholder goes into this level's slot, so the failed decode is not repeated and
        // logged again at every draw.
        src = placeholder_.get();
    }
    slot = makeLevel(*src, level, src->placeholder);
    // purge counts from here before it drops the decoded pixels.
    set.madeAt = frames_;
    // While preparing, many pictures are made in a row; releasing each one's pixels keeps them
    // from all being in memory together.
    if (preparing && !wasHeld) src->releasePixels();
    return slot;
}

SdlRenderer::Slot SdlRenderer::makeLevel(SpriteAsset& s, int level, bool crisp) {
    return makeLevel(s.pixels(), s.width, s.height, level, s.name, crisp);
}

// Halves the pixels the given number of times, then puts them in an atlas page or, when that is
// not possible, in a texture of their own.
SdlRenderer::Slot SdlRenderer::makeLevel(const std::vector<uint8_t>& pixels, int w, int h,
                                         int halvings, const std::string& name, bool crisp) {
    std::vector<uint8_t> scratch;
    const std::vector<uint8_t>* px = &pixels;
    for (int k = 0; k < halvings; ++k) {
        int nw, nh;
        // px may point at scratch itself. That works because the halved picture is complete before
        // it is assigned over the old one.
        scratch = halvePicture(*px, w, h, nw, nh);
        px = &scratch;
        w = nw;
        h = nh;
    }
    Slot slot;
    // A crisp picture wants nearest-pixel scaling, while the pages are filtered smoothly, so it
    // gets its own texture.
    if (!crisp && placeInAtlas(w, h, *px, slot)) return slot;
    slot.texture =
        SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!slot.texture) {
        log_.fault("texture for " + logQuote(name, 120) + ": " + SDL_GetError());
        return {};
    }
    SDL_UpdateTexture(slot.texture, nullptr, px->data(), w * 4);
    slot.opaque = true;
    // Starts at the first alpha byte and stops at the first one below 255. quad uses the result to
    // draw without blending.
    for (size_t i = 3; i < px->size() && slot.opaque; i += 4) slot.opaque = (*px)[i] == 255;
    // Blending is the resting state of each texture; flush switches it off for an opaque batch and
    // then back on.
    SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(slot.texture, crisp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return slot;
}

// Packs the picture into a page in rows: x and y are the next free corner, and shelf is the height
// of the tallest picture in the current row. On a 1024 page, pictures of 300 by 200 take 304 by
// 204 with their padding; three reach x 912, and the fourth starts a new row at y 204. Returns
// false when the picture needs a texture of its own.
bool SdlRenderer::placeInAtlas(int w, int h, const std::vector<uint8_t>& px, Slot& out) {
    constexpr int kPad = 2;  // edge pixels repeated around each picture: filtering stays inside
    constexpr int kLargest = 512;    // larger pictures get textures of their own
    constexpr size_t kMaxPages = 8;  // then pictures get textures of their own
    if (w > kLargest || h > kLargest) return false;
    const int pw = w + 2 * kPad, ph = h + 2 * kPad;
    const int size = std::min(pageSize_, maxTexture_);
    // Also moves the page on to a new row when the current one is too narrow, and this stays even
    // if the answer is then no.
    auto fits = [&](Page& p) {
        if (p.x + pw > size) {
            p.x = 0;
            p.y += p.shelf;
            p.shelf = 0;
        }
        return p.y + ph <= size;
    };
    Page* page = nullptr;
    for (auto& p : pages_)
        if (p.texture && fits(p)) {
            page = &p;
            break;
        }
    if (!page) {
        // Slots refer to pages by index, so an emptied page is never removed from the list; its
        // place is filled again before a new one is added.
        auto unused =
            std::find_if(pages_.begin(), pages_.end(), [](const Page& p) { return !p.texture; });
        if (unused == pages_.end() && pages_.size() >= kMaxPages) return false;
        if (unused == pages_.end()) unused = pages_.insert(pages_.end(), Page{});
        *unused = {};
        unused->texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STATIC, size, size);
        if (!unused->texture) return false;
        SDL_SetTextureBlendMode(unused->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(unused->texture, SDL_ScaleModeLinear);
        // Taken after the insert, which may move the pages in memory.
        page = &*unused;
    }
    std::vector<uint8_t> padded(static_cast<size_t>(pw) * ph * 4);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            // With a padding of 2, columns 0 to 2 all copy source column 0 and column 3 copies
            // column 1; the far edges repeat in the same way.
            int sx = std::clamp(x - kPad, 0, w - 1), sy = std::clamp(y - kPad, 0, h - 1);
            std::memcpy(&padded[(static_cast<size_t>(y) * pw + x) * 4],
                        &px[(static_cast<size_t>(sy) * w + sx) * 4], 4);
        }
    SDL_Rect r{page->x, page->y, pw, ph};
    // A failed upload leaves before the free corner moves, so it takes up no room in the page.
    if (SDL_UpdateTexture(page->texture, &r, padded.data(), pw * 4) != 0) return false;
    out.texture = page->texture;
    out.page = static_cast<int>(page - pages_.data());
    // The coordinates leave out the padding: a picture 100 wide at the left edge of a 1024 page
    // runs from 2/1024 to 102/1024.
    out.u0 = float(page->x + kPad) / size;
    out.v0 = float(page->y + kPad) / size;
    out.u1 = float(page->x + kPad + w) / size;
    out.v1 = float(page->y + kPad + h) / size;
    page->x += pw;
    page->shelf = std::max(page->shelf, ph);
    ++page->live;
    return true;
}

// Gives up one slot's hold on its texture. The caller has to drop the slot afterwards, as the
// texture may be gone. Room in a page is not reused picture by picture: the page goes as a whole
// once its last picture is released.
void SdlRenderer::releaseSlot(const Slot& slot) {
    if (!slot.texture) return;
    if (slot.page < 0) {
        SDL_DestroyTexture(slot.texture);
        return;
    }
    Page& p = pages_[static_cast<size_t>(slot.page)];
    if (--p.live > 0) return;
    // textureFor can get here in the middle of drawing, with quads on this page still waiting;
    // they are sent before the texture goes.
    if (slot.texture == batchTexture_) flush();
    SDL_DestroyTexture(p.texture);
    // An empty entry without a texture marks the page as free for placeInAtlas.
    p = {};
}

// Adds one quad to the current batch. The corners must come as top-left, top-right, bottom-right,
// bottom-left, to match the texture coordinates below.
void SdlRenderer::quad(const Slot& tex, const Vec2 c[4], SDL_Color color) {
    if (color.a == 0) return;
    // An opaque picture at full alpha (a background) needs no blending: much less fill work.
    const bool opaque = tex.opaque && color.a == 255;
    // A batch has a single texture and blend mode, so a change of either sends off what has
    // gathered. The order of drawing is kept, since quads are not moved between batches.
    if (tex.texture != batchTexture_ || opaque != batchOpaque_) {
        flush();
        batchTexture_ = tex.texture;
        batchOpaque_ = opaque;
    }
    const float u[4] = {tex.u0, tex.u1, tex.u1, tex.u0}, v[4] = {tex.v0, tex.v0, tex.v1, tex.v1};
    // Indices count from the start of the batch: the second quad has base 4 and gives the
    // triangles 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({{c[i].x, c[i].y}, color, {u[i], v[i]}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    ++stats_.quads;
}

void SdlRenderer::flush() {
    if (!vertices_.empty()) {
        // The blend mode is taken when the draw is queued, so it can be put back at once.
        if (batchOpaque_) SDL_SetTextureBlendMode(batchTexture_, SDL_BLENDMODE_NONE);
        if (SDL_RenderGeometry(target_, batchTexture_, vertices_.data(),
                               static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size())) != 0 &&
            !drawFailed_) {
            drawFailed_ = true;  // once: a failing target would fail every frame
            log_.fault(std::string("draw failed: ") + SDL_GetError());
        }
        if (batchOpaque_) SDL_SetTextureBlendMode(batchTexture_, SDL_BLENDMODE_BLEND);
        ++stats_.batches;
    }
    // Emptied after a failed draw too, so its quads are not sent again with the next batch.
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    batchOpaque_ = false;
}

// Releases the textures of sprites nobody holds any more, and the decoded pixels of pictures that
// have needed no new level lately. draw calls it after its last flush, so no waiting quad uses a
// texture that goes here.
void SdlRenderer::purge() {
    bool released = false;
    for (auto it = textures_.begin(); it != textures_.end();) {
        TextureSet& set = it->second;
        if (set.owner.expired()) {
            for (const Slot& sl : set.levels) releaseSlot(sl);
            // erase returns the next entry, so the loop must skip its own step forward.
            it = textures_.erase(it);
            released = true;
            continue;
        }
        // A picture's decoded pixels go once no new level of it was needed for a while (a scale
        // tween asks for several levels in a row; one decoding serves them all).
        if (frames_ - set.madeAt >= kKeepPixelsDraws)
            if (SpriteRef s = set.owner.lock(); s && s->releasePixels()) released = true;
        ++it;
    }
#ifdef __GLIBC__
    // A closed scene's pictures and textures were large blocks; without this the C library keeps
    // most of them mapped for later allocations, and the game stays as large as at its peak.
    if (released) malloc_trim(0);
#else
    (void)released;
#endif
}

}  // namespace kk
