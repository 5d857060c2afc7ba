#pragma once
// Draws the loaded scenes with an SDL_Renderer: UI images, sprite renderers and particles as
// textured quads through SDL_RenderGeometry, in draw order (sorting order, then hierarchy order).
// Works the same on a window's renderer and on a software renderer over a surface.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/assets.h"
#include "platform/render/renderer.h"

namespace kk {

class Component;
class Scene;
class Log;
class ParticleEffect;
class SceneNode;
class SpriteRenderer;
class UiImage;

class SdlRenderer final : public Renderer {
  public:
    /// Draws onto `target`, which must outlive this renderer. Textures are made from sprite
    /// pixels on first use, one set per sprite shared by everything that draws it, and are
    /// destroyed with this renderer (or when their sprite is released).
    SdlRenderer(SDL_Renderer* target, Log& log);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears the target to `background` and draws every active, enabled drawable of the loaded
    /// scenes, mapped through the engine's camera onto the target's full output size. Does not
    /// present. Keys: a UI image uses its canvas's sorting order, a sprite renderer and a particle
    /// effect their own; ties go by hierarchy order (pre-order over the scenes, active first).
    void draw(Engine& engine) override;

    Rgba background{1.0f, 0.96f, 0.88f, 1.0f};
    /// When on, a scene drawn for the first time first gets the textures of all its pictures,
    /// shown or not yet (a stage still hidden, a component not yet enabled), at the size each
    /// would show at full scale, and their decoded pixels go at once: later stages then appear
    /// without decoding anything, and only the textures stay in memory. For a window; a
    /// one-picture renderer (a screenshot) leaves it off.
    bool prepareScenes = false;

    struct Stats {
        int quads = 0;
        int batches = 0;   // SDL_RenderGeometry calls
        int textures = 0;  // live textures of single pictures
        int atlasPages = 0;
    };
    /// Counts of the last draw.
    const Stats& lastStats() const { return stats_; }
    SDL_Renderer* target() const { return target_; }

  private:
    struct Item {
        int layer;  // an enclosing SortingGroup's order, else `order`
        int order;
        int index;
        int kind;
        Component* component;
    };
    /// Where one mip level of a sprite lives: a texture of its own or a rectangle of an atlas page.
    struct Slot {
        SDL_Texture* texture = nullptr;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        int page = -1;        // atlas page, -1 for a texture of its own
        bool opaque = false;  // own texture with no see-through pixel: drawn without blending
        int firstWanted = -1, lastWanted = -1;  // draws that asked for it while it was missing
    };
    struct TextureSet {
        std::weak_ptr<SpriteAsset> owner;
        int width = 0, height = 0;
        std::vector<Slot> levels;  // level k is (width >> k) x (height >> k); empty slot until used
        int madeAt = 0;            // the draw that last made a level
    };
    /// An atlas page: small pictures share it, so consecutive quads batch into one draw call.
    /// Filled shelf by shelf; dropped when none of its pictures is alive.
    struct Page {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, shelf = 0;  // next free spot and the current shelf's height
        int live = 0;                 // slots of living sprites on it
    };

    void collect(const SceneNode& n, int canvasOrder, std::optional<int> group);
    void drawImage(UiImage& img);
    void drawSprite(SpriteRenderer& sr);
    void drawParticles(ParticleEffect& pe);
    /// Texture for `sprite` for a quad of about `screenW` x `screenH` pixels: the mip level
    /// nearest that size, so neither filtering nor nearest sampling minifies more than 2x.
    /// When that level is missing and the picture's pixels are not decoded, a level already made
    /// stands in until the size has been asked for kSettleDraws draws in a row (a scale tween
    /// passes through many levels; decoding for each would stall its frames). `preparing`: made
    /// at once, and pixels decoded only for it are let go at once.
    Slot textureFor(const SpriteRef& sprite, float screenW, float screenH, bool preparing = false);
    /// Textures of every picture under `n` (see prepareScenes); `parent` is the parent's world
    /// matrix with scales of about zero taken as one.
    void prepare(const SceneNode& n, const Affine& parent);
    /// What prepare makes under `n`: each picture with its size on screen at full scale.
    struct PictureUse {
        SpriteRef sprite;
        float w, h;
        bool shown;  // its node active in the hierarchy
    };
    void picturesUnder(const SceneNode& n, const Affine& parent, std::vector<PictureUse>& out);

  public:
    void warmScene(Engine& engine, const std::string& name) override;

  private:
    /// Builds the scene asked for by warmScene (apart, in an engine of its own) and lists its
    /// pictures by name and size; then, each draw, makes textures for some for kWarmMsPerDraw.
    void warmSome(Engine& engine);
    static constexpr double kWarmMsPerDraw = 3.0;
    static constexpr int kWarmAfterDraws = 20;  // the loading screen's own first frames first
    struct WarmPicture {
        std::string sprite;
        float w, h;
    };
    std::string warmName_;  // the scene to warm, until it is built
    int warmAskedAt_ = 0;
    uint64_t warmFrom_ = 0;  // the active scene's load when asked: its end ends the warm-up
    std::vector<WarmPicture> warmQueue_;
    size_t warmNext_ = 0;
    std::vector<SpriteRef> warmHeld_;  // kept alive, with their textures, until the scene loads
    // The hidden pictures of the scenes prepared so far (later stages, panels), made after the
    // warm-up's ones, kWarmMsPerDraw a draw: a scene's first draw makes only what it shows.
    std::vector<PictureUse> later_;
    size_t laterNext_ = 0;
    /// Level `level` of `s` uploaded: into an atlas page when small, else a texture of its own;
    /// `crisp` (the placeholder's checker) gets its own texture sampled nearest.
    Slot makeLevel(SpriteAsset& s, int level, bool crisp);
    /// The texture of `pixels` (w x h RGBA) halved `halvings` times.
    Slot makeLevel(const std::vector<uint8_t>& pixels, int w, int h, int halvings,
                   const std::string& name, bool crisp);
    bool placeInAtlas(int w, int h, const std::vector<uint8_t>& px, Slot& out);
    void releaseSlot(const Slot& slot);
    void quad(const Slot& tex, const Vec2 corners[4], SDL_Color color);
    void flush();
    /// Every 60 draws: textures and atlas slots of sprites nobody holds any more are destroyed,
    /// the decoded pixels of pictures whose textures are all made (none new for
    /// kKeepPixelsDraws draws) are let go, and the freed memory handed back to the system.
    void purge();
    static constexpr int kKeepPixelsDraws = 60;
    static constexpr int kSettleDraws = 30;
    Vec2 toScreen(Vec3 world) const;

    SDL_Renderer* target_;
    Log& log_;
    int maxTexture_ = 4096;
    Engine* engine_ = nullptr;
    float scaleX_ = 1, scaleY_ = 1;
    int frames_ = 0;
    bool drawFailed_ = false;
    std::vector<Item> items_;
    int nextIndex_ = 0;
    std::unordered_map<const SpriteAsset*, TextureSet> textures_;
    std::vector<const Scene*> prepared_;  // the loaded scenes at the last draw
    std::vector<const Scene*> seen_;      // those of this draw (kept to spare an allocation)
    std::vector<Page> pages_;
    int pageSize_ = 1024;
    SpriteRef placeholder_;  // for sprites without readable pixels
    SpriteRef dot_;          // particles without a sprite
    SDL_Texture* batchTexture_ = nullptr;
    bool batchOpaque_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Stats stats_;
};

/// A soft round white dot (alpha falling off smoothly to the rim), 64 x 64, for particles.
SpriteRef makeSoftDotSprite();

}  // namespace kk
