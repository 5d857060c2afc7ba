// The SDL renderer drawn by SDL's software renderer onto a small surface: draw order, transforms,
// tint, particles, bites and the placeholder for a broken picture, checked pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/backends/sdl/sdl_assets.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/sdl_screenshot.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/picture_levels.h"
#include "platform/render/render_components.h"
#include "platform/render/sprite_cutouts.h"
#include "platform/ui/camera.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

namespace fs = std::filesystem;

// Channels run from 0 to 255 and are ints rather than bytes, so expectNear can subtract them
// without wrapping round. Tints are Rgba floats from 0 to 1, so kRed is drawn as pxRed.
struct Px {
    int r, g, b;
};

// 100 x 100 pixels: 10 pixels per world unit, world (0,0) at pixel (50,50).
class SoftwareDraw : public ::testing::Test {
  public:
    // Builds the chain bottom up: surface, then the software renderer that paints into it, then
    // the SdlRenderer on top. Each ASSERT leaves SetUp when a step gives null, before the next one
    // uses the pointer.
    void SetUp() override {
        e.camera().screenWidth = 100;
        e.camera().screenHeight = 100;
        white = solid(8, 8, {255, 255, 255, 255});
        surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        sw = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sw, nullptr);
        renderer = std::make_unique<SdlRenderer>(sw, e.log());
        // Opaque black, so a probe that no drawable covers reads 0,0,0, and half transparent
        // colours blend to plain fractions of themselves.
        renderer->background = {0, 0, 0, 1};
    }
    void TearDown() override {
        // Torn down in the reverse order of SetUp: SdlRenderer draws through sw, and sw paints
        // into surface. The null checks matter because gtest runs TearDown even when an ASSERT
        // stopped SetUp half way.
        renderer.reset();
        if (sw) SDL_DestroyRenderer(sw);
        if (surface) SDL_FreeSurface(surface);
    }
    // Makes a sprite purely in memory by appending the same four RGBA bytes w * h times, so 8 x 8
    // gives 256 bytes. It has no file behind it, and the caller holds the only reference.
    static SpriteRef solid(int w, int h, std::array<uint8_t, 4> c) {
        auto s = std::make_shared<SpriteAsset>();
        s->name = "solid";
        s->width = w;
        s->height = h;
        for (int i = 0; i < w * h; ++i) s->rgba.insert(s->rgba.end(), c.begin(), c.end());
        return s;
    }
    // A UI image of `size` units at `pos`, optionally with its own canvas.
    SceneNode& image(const std::string& name, SceneNode* parent, Vec2 size, Vec3 pos, Rgba color,
                     std::optional<int> canvas = std::nullopt) {
        // With a null parent the node is created without one. The size goes on the rect, in world
        // units, and the 8 x 8 white sprite is stretched over it, so the colour passed in is the
        // colour seen. Tests that need another picture replace the sprite before the first render.
        SceneNode& n = e.createNode(name, parent);
        n.rect().size = size;
        n.setLocalPosition(pos);
        // Without a canvas of its own the image sorts with the canvas above it, or at order 0 when
        // there is none.
        if (canvas) n.addComponent<Canvas>().sortingOrder = *canvas;
        auto& img = n.addComponent<UiImage>();
        img.sprite = white;
        img.color = color;
        return n;
    }
    void render() {
        // The frame comes before the draw so that components added or changed since the last one
        // are up to date. It also moves time on, which the particle test has to allow for.
        e.runFrames(1);
        renderer->draw(e);
        // SDL queues draw commands. Without the flush the surface could still hold the previous
        // picture when at() reads it.
        SDL_RenderFlush(sw);
    }
    // The pixel at world point (x, y).
    Px at(float x, float y) {
        // World x = 2.5 lands on column 50 + 25 = 75. Nothing here checks bounds, so probes must
        // stay inside the view, which reaches 5 units from the origin on each side.
        Vec2 s = e.camera().worldToScreen({x, y, 0});
        int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
        // The pitch is in bytes and may include padding, so it is divided by 4 to step through
        // rows of 32-bit pixels instead of using the width.
        uint32_t v = static_cast<const uint32_t*>(surface->pixels)[py * (surface->pitch / 4) + px];
        uint8_t r, g, b;
        // The surface's own format unpacks the value, which keeps the channels right whatever
        // their order in memory.
        SDL_GetRGB(v, surface->format, &r, &g, &b);
        return {r, g, b};
    }
    // Compares channel by channel with a small tolerance, since tinting and blending round: a half
    // tint may come out as 127 or 128. It uses EXPECT, so one wrong probe doesn't hide the ones
    // after it.
    static void expectNear(Px got, Px want, const std::string& where, int tol = 6) {
        EXPECT_TRUE(std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
                    std::abs(got.b - want.b) <= tol)
            << where << ": got " << got.r << "," << got.g << "," << got.b << " want " << want.r
            << "," << want.g << "," << want.b;
    }

    // Members are destroyed in reverse order, so the engine, whose log the renderer was given, is
    // the last of these to go.
    Engine e;
    SpriteRef white;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sw = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

constexpr Rgba kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
const Px pxRed{255, 0, 0}, pxGreen{0, 255, 0}, pxBlue{0, 0, 255};

// Each case stacks drawables over the world origin and looks at that single pixel, so the colour
// found there names the one drawn last.
TEST_F(SoftwareDraw, OverlapsFollowSortingOrderThenHierarchy) {
    struct Case {
        const char* name;
        std::function<void(SoftwareDraw&)> build;
        Px expected;  // at the world origin, where everything overlaps
    };
    // The builders get the fixture as an argument rather than capturing it, so the table can be
    // set up before any scene exists.
    const Case cases[] = {
        {"later sibling on top",
         [](SoftwareDraw& t) {
             SceneNode& c = t.e.createNode("c");
             c.addComponent<Canvas>();
             t.image("a", &c, {4, 4}, {}, kRed);
             t.image("b", &c, {4, 4}, {}, kGreen);
         },
         pxGreen},
        {"higher canvas order beats hierarchy",
         [](SoftwareDraw& t) {
             // The red image comes first in the hierarchy, so hierarchy order alone would leave
             // green on top; only 5 against 0 makes it red.
             t.image("high", nullptr, {4, 4}, {}, kRed, 5);
             t.image("low", nullptr, {4, 4}, {}, kGreen, 0);
         },
         pxRed},
        {"nested canvas overrides its parent's order",
         [](SoftwareDraw& t) {
             SceneNode& c = t.e.createNode("c");
             c.addComponent<Canvas>().sortingOrder = 3;
             t.image("under", &c, {4, 4}, {}, kRed, -1);
             t.image("plain", nullptr, {4, 4}, {}, kGreen);  // order 0, after "under"'s -1
             t.image("over", &c, {2, 2}, {}, kBlue);         // order 3
         },
         pxBlue},
        {"sprite renderer sorts by its own order",
         [](SoftwareDraw& t) {
             // A SpriteRenderer carries its order itself and needs no canvas. Its 10 is compared
             // with the canvas order 5 of the later image, so both kinds of drawable share one
             // ordering.
             SceneNode& s = t.e.createNode("sprite");
             auto& sr = s.addComponent<SpriteRenderer>();
             sr.sprite = t.white;
             sr.color = kRed;
             sr.size = {4, 4};
             sr.sortingOrder = 10;
             t.image("ui", nullptr, {4, 4}, {}, kGreen, 5);
         },
         pxRed},
        {"a sorting group lifts its whole subtree above a higher order",
         [](SoftwareDraw& t) {
             // On their own, orders 1 and 3 would both lie under the shelf's 20. The group moves
             // the pair to 50 against the outside, and inside it 3 still beats 1, so the blue
             // child ends on top.
             SceneNode& carried = t.image("carried", nullptr, {4, 4}, {}, kRed, 1);
             t.image("child", &carried, {2, 2}, {}, kBlue, 3);
             carried.addComponent<SortingGroup>().sortingOrder = 50;
             t.image("shelf", nullptr, {4, 4}, {}, kGreen, 20);
         },
         pxBlue},
        {"inside a group the children keep their own order",
         [](SoftwareDraw& t) {
             // The child has the lower order, 2 against 7, so it is drawn under its own parent.
             // Hierarchy order inside the group would show blue instead.
             SceneNode& carried = t.image("carried", nullptr, {4, 4}, {}, kRed, 7);
             t.image("behind", &carried, {2, 2}, {}, kBlue, 2);
             carried.addComponent<SortingGroup>().sortingOrder = 50;
         },
         pxRed},
        {"a disabled group leaves the drawables' own orders",
         [](SoftwareDraw& t) {
             // Switched off, the group's 50 no longer counts and the image is back at order 1,
             // below the shelf's 20. A group still in force would give red.
             SceneNode& carried = t.image("carried", nullptr, {4, 4}, {}, kRed, 1);
             carried.addComponent<SortingGroup>().sortingOrder = 50;
             carried.getComponent<SortingGroup>()->setEnabled(false);
             t.image("shelf", nullptr, {4, 4}, {}, kGreen, 20);
         },
         pxGreen},
        {"the outermost group wins over an inner one",
         [](SoftwareDraw& t) {
             // Against the shelf only the outer group's 0 counts, and 0 is below 20. If the inner
             // 90 were compared with things outside the outer group, red would win.
             SceneNode& outer = t.e.createNode("outer");
             outer.addComponent<SortingGroup>().sortingOrder = 0;
             SceneNode& inner = t.image("inner", &outer, {4, 4}, {}, kRed, 1);
             inner.addComponent<SortingGroup>().sortingOrder = 90;
             t.image("shelf", nullptr, {4, 4}, {}, kGreen, 20);
         },
         pxGreen},
        {"inactive node and disabled image draw nothing",
         [](SoftwareDraw& t) {
             // The two hidden images come later at the same order, so either would cover the red
             // one if it were drawn.
             t.image("shown", nullptr, {4, 4}, {}, kRed);
             t.image("off", nullptr, {4, 4}, {}, kGreen).setActive(false);
             t.image("disabled", nullptr, {4, 4}, {}, kBlue)
                 .getComponent<UiImage>()
                 ->setEnabled(false);
         },
         pxRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the scenes between cases so that no drawable of one case covers the next. The
        // loop ends only because destroyImmediate takes the root off the list at once, so a
        // delayed destroy wouldn't do here.
        for (Scene* s : e.loadedScenes())
            while (!s->roots.empty()) e.destroyImmediate(*s->roots.back());
        c.build(*this);
        render();
        expectNear(at(0, 0), c.expected, c.name);
    }
}

// One bar, 1 unit wide and 6 high, is changed from case to case, with probes placed where it
// should and should not be. Upright, it covers x from -0.5 to 0.5 and y from -3 to 3.
TEST_F(SoftwareDraw, RotationScaleAndTintMoveAndColourTheQuad) {
    struct Case {
        const char* name;
        Vec3 euler, scale;
        Rgba color;
        std::vector<std::pair<Vec2, Px>> probes;  // world point, expected colour
    };
    const Px black{0, 0, 0};
    const Case cases[] = {
        {"upright bar",
         {},
         Vec3::one(),
         {1, 1, 1, 1},
         {{{0, 2.5f}, {255, 255, 255}}, {{2.5f, 0}, black}}},
        {"quarter turn lies the bar down",
         {0, 0, 90},
         Vec3::one(),
         {1, 1, 1, 1},
         {{{2.5f, 0}, {255, 255, 255}}, {{0, 2.5f}, black}}},
        {"eighth turn puts it on the diagonal",
         {0, 0, 45},
         Vec3::one(),
         {1, 1, 1, 1},
         {{{-1.6f, 1.6f}, {255, 255, 255}}, {{1.6f, 1.6f}, black}}},
        {"scale stretches it",
         {},
         {3, 1, 1},
         {1, 1, 1, 1},
         {{{1.2f, 2.5f}, {255, 255, 255}}, {{2, 0}, black}}},
        {"tint multiplies", {}, Vec3::one(), {1, 0.5f, 0, 1}, {{{0, 1}, {255, 128, 0}}}},
        {"alpha blends over the background",
         {},
         Vec3::one(),
         {0, 0, 1, 0.5f},
         {{{0, 1}, {0, 0, 128}}}},
    };
    SceneNode& bar = image("bar", nullptr, {1, 6}, {}, {1, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three properties are set for every case, so nothing carries over from the case
        // before.
        bar.setLocalEuler(c.euler);
        bar.setLocalScale(c.scale);
        bar.getComponent<UiImage>()->color = c.color;
        render();
        for (auto& [p, want] : c.probes) expectNear(at(p.x, p.y), want, c.name);
    }
}

TEST_F(SoftwareDraw, PivotAndParentTransformPlaceTheRect) {
    SceneNode& parent = e.createNode("parent");
    parent.setLocalPosition({2, 0, 0});
    // A quarter turn takes the child's local point (x, y) to (-y, x). The local square from 0 to 2
    // on both axes thus covers world x from 0 to 2, and its middle (1, 1) lands at world (1, 1).
    parent.setLocalEuler({0, 0, 90});
    SceneNode& child = image("child", &parent, {2, 2}, {}, kRed);
    child.rect().pivot = {0, 0};  // the rect grows right and up from the pivot, before the turn
    render();
    // Rotated a quarter turn about the parent at (2,0): the square lies left and up of it.
    expectNear(at(1, 1), pxRed, "inside");
    expectNear(at(3, 1), {0, 0, 0}, "where it would be unturned");
}

TEST_F(SoftwareDraw, ParticlesDrawAsTintedDotsThatFadeOverLife) {
    SceneNode& n = e.createNode("fx");
    auto& p = n.addComponent<ParticleEffect>();
    // One particle, with no speed, gravity or further emission, stays at the origin, so a single
    // probe can follow it through its life.
    p.settings.burst = 1;
    p.settings.rate = 0;
    p.settings.speed = 0;
    p.settings.gravity = {};
    p.settings.lifetime = 10;
    // Equal start and end sizes keep the dot 3 units across, so only its colour changes. Its
    // radius is 1.5, which puts the probe at 1.45 just inside the rim, where the soft edge has
    // already faded to black.
    p.settings.startSize = 3;
    p.settings.endSize = 3;
    p.settings.startColor = {1, 0, 0, 1};
    p.settings.endColor = {0, 0, 1, 0};
    p.playOnAwake = true;
    render();
    // Fatal on failure, because particles()[0] is read further down.
    ASSERT_EQ(p.particles().size(), 1u);
    Px young = at(0, 0);
    EXPECT_GT(young.r, 230) << "a new particle shows its start colour";
    expectNear(at(1.45f, 0), {0, 0, 0}, "outside the soft dot's rim");
    // Half the wait is worked out from the life this particle really got, not from the setting.
    const float life = p.particles()[0].life;
    // One sixtieth is taken off for the frame that render() runs itself. Half way, an even change
    // gives (0.5, 0, 0.5) at alpha 0.5, which over black is about 64 red and 64 blue, inside both
    // limits below.
    e.runSeconds(life * 0.5f - 1.0f / 60);
    render();
    Px old = at(0, 0);
    EXPECT_LT(old.r, 150) << "half way through its life it has faded";
    EXPECT_GT(old.b, 40) << "towards the end colour";
}

TEST_F(SoftwareDraw, BitesShowWhatLiesBehindAndMissTaps) {
    image("behind", nullptr, {6, 6}, {}, kBlue);
    SceneNode& food = image("food", nullptr, {4, 4}, {}, kRed);
    auto& cut = food.addComponent<SpriteCutouts>();
    // A finer sprite for the food: 64 pixels over 4 units gives 16 per unit, so a bite of radius 1
    // is 16 pixels and has a clear edge. The image behind keeps the 8 x 8 sprite it was given
    // earlier.
    white = solid(64, 64, {255, 255, 255, 255});
    food.getComponent<UiImage>()->sprite = white;
    // Bites are given in the food's own units from its centre, so x = 2 is its right edge. At y =
    // 0 the circle takes x from 1 to 2. The point (1.6, 0) is 0.4 from its centre, while (1.6,
    // 1.5) is about 1.55 away and stays.
    cut.addBite({2, 0}, 1);  // a bite out of the right edge
    render();
    expectNear(at(1.6f, 0), pxBlue, "inside the bite");
    expectNear(at(0, 0), pxRed, "uneaten middle");
    expectNear(at(1.6f, 1.5f), pxRed, "corner beside the bite");
    EXPECT_EQ(white->rgba[3], 255) << "the shared sprite itself is untouched";
    const Camera& cam = e.camera();
    auto* img = food.getComponent<UiImage>();
    // hitTest takes screen coordinates, so the world points are converted first. A tap in the bite
    // must miss the food although it is within the rect.
    EXPECT_FALSE(img->hitTest(cam.worldToScreen({1.6f, 0, 0}), cam));
    EXPECT_TRUE(img->hitTest(cam.worldToScreen({0, 0, 0}), cam));
    cut.clear();
    render();
    expectNear(at(1.6f, 0), pxRed, "bites cleared");
}

TEST_F(SoftwareDraw, ABittenEdgeShowsTheInsideAndAPieceKeepsOnlyItself) {
    const Px pxWhite{255, 255, 255};
    image("behind", nullptr, {10, 10}, {}, kBlue);
    white = solid(64, 64, {255, 255, 255, 255});
    // Untinted, as the foods are (a tint multiplies the inside too).
    SceneNode& food = image("food", nullptr, {4, 4}, {-2.5f, 0, 0}, {1, 1, 1, 1});
    food.getComponent<UiImage>()->sprite = white;
    auto& cut = food.addComponent<SpriteCutouts>();
    // The food's centre is at x = -2.5, so the bite's centre lies at world x = -0.5. The probes
    // below are written as the centre plus a local offset, to be compared with this local (2, 0).
    cut.addBite({2, 0}, 1);  // out of the right edge
    cut.inside = {0, 1, 0, 1};
    // The inside shows in a band this wide beyond the bite's rim, from 1 to 1.6 units from its
    // centre. Local x = 0.75 is 1.25 away and turns green; local x = -1 is 3 away and stays white.
    cut.insideWidth = 0.6f;
    // The bitten piece, drawn apart: only what the bite took.
    SceneNode& piece = image("piece", nullptr, {4, 4}, {2.5f, 0, 0}, kRed);
    piece.getComponent<UiImage>()->sprite = white;
    // The reverse of a bite: each circle is x, y and radius, and only what lies within one stays.
    // The values match the food's bite, so the piece is exactly the part missing there.
    piece.addComponent<SpriteCutouts>().keepOnly = {{2, 0, 1}};
    render();
    expectNear(at(-2.5f + 1.6f, 0), pxBlue, "the bite itself is gone");
    expectNear(at(-2.5f + 0.75f, 0), pxGreen, "the inside shows at the bitten edge");
    expectNear(at(-2.5f - 1.0f, 0), pxWhite, "the outside stays as it was further in");
    expectNear(at(-2.5f - 1.6f, 1.6f), pxWhite, "and at the far corner");
    expectNear(at(2.5f + 1.6f, 0), pxRed, "the piece is what the bite took");
    expectNear(at(2.5f, 0), pxBlue, "and nothing else of the food");
    expectNear(at(2.5f - 1.6f, 1.6f), pxBlue, "not even a corner");
    // Only the colour changes here, no bite, so the renderer must notice this too and rebuild the
    // picture it shows.
    cut.inside.a = 0;
    render();
    expectNear(at(-2.5f + 0.75f, 0), pxWhite, "no inside once its colour is see-through");
}

TEST_F(SoftwareDraw, TexturesOfReleasedSpritesAreDestroyedAndThoseInUseKept) {
    SceneNode& wide = image("wide", nullptr, {6, 1}, {0, 2, 0}, kRed);
    // The scene node holds the only lasting reference to each of these sprites, so destroying the
    // node releases the picture. A copy kept in a local variable would keep its texture alive and
    // break the counts.
    wide.getComponent<UiImage>()->sprite = solid(600, 8, {255, 255, 255, 255});  // own texture
    SceneNode& small = image("small", nullptr, {1, 1}, {-2, 0, 0}, kGreen);
    small.getComponent<UiImage>()->sprite = solid(16, 16, {255, 255, 255, 255});  // atlas
    SceneNode& kept = image("kept", nullptr, {1, 1}, {2, 0, 0}, kBlue);
    kept.getComponent<UiImage>()->sprite = solid(16, 16, {255, 255, 255, 255});  // same page
    render();
    EXPECT_EQ(renderer->lastStats().textures, 1);
    EXPECT_EQ(renderer->lastStats().atlasPages, 1);

    e.destroy(wide);
    e.destroy(small);
    // Cleaning up may take some draws, so the test only asks that it is done within 60.
    for (int i = 0; i < 60; ++i) render();
    EXPECT_EQ(renderer->lastStats().textures, 0) << "the wide picture's own texture";
    EXPECT_EQ(renderer->lastStats().atlasPages, 1) << "the page still holds the kept picture";
    expectNear(at(2, 0), pxBlue, "the kept picture still draws");

    // With the last picture gone the page itself can go. Pages are freed whole, which is why one
    // kept picture held it until now.
    e.destroy(kept);
    for (int i = 0; i < 60; ++i) render();
    EXPECT_EQ(renderer->lastStats().atlasPages, 0) << "a page with no living picture";
}

// Adds a temporary folder tree for tests that load pictures by name: `art` for the source pictures
// and `built` for the prepared ones, both searched by the engine's sprite loader.
class PictureFiles : public SoftwareDraw {
  protected:
    void SetUp() override {
        SoftwareDraw::SetUp();
        // The process id in the name keeps test programs running at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("kk_art_" + std::to_string(::getpid()));
        fs::create_directories(dir / "art");
        fs::create_directories(dir / "built");
        installSpriteLoader(e.assets(), {dir.string(), (dir / "built").string()});
    }
    void TearDown() override {
        // The renderer and surface go first, the files last.
        SoftwareDraw::TearDown();
        fs::remove_all(dir);
    }
    void writePng(const fs::path& file, std::array<uint8_t, 4> c) {
        // RGBA32 means the bytes lie as R, G, B, A in memory on any machine. SDL_FillRect stores
        // the colour without blending, so the given alpha reaches the file as it is.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c[0], c[1], c[2], c[3]));
        ASSERT_EQ(SDL_SaveBMP(s, file.string().c_str()), 0);  // SDL2_image reads BMP as well
        SDL_FreeSurface(s);
    }
    // 64 x 64: the left half red, the right half blue.
    void writeHalves(const fs::path& file) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_Rect right{32, 0, 32, 64};
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        ASSERT_EQ(SDL_SaveBMP(s, file.string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    fs::path dir;
};

// Uses its own Engine and drawToSurface instead of the fixture. The bars are (300 - 217) / 2,
// about 41 pixels each, so columns 10 and 290 fall inside them and column 150 in the middle of the
// play area.
TEST(Screenshot, AScreenWiderThanThePlayAreaGetsBarsAsTheWindowShows) {
    Engine e;
    e.camera().screenWidth = 300;  // 3:1: a 19.5:9 play area of 217 x 100 in the middle
    e.camera().screenHeight = 100;
    SceneNode& n = e.createNode("wall");
    n.rect().size = {100, 100};  // far wider than any screen
    n.addComponent<Canvas>();
    // No sprite is set; the image is then expected to fill its rect with the plain colour.
    auto& img = n.addComponent<UiImage>();
    img.color = {0, 1, 0, 1};
    e.runFrames(1);
    SDL_Surface* s = drawToSurface(e);
    ASSERT_NE(s, nullptr);
    auto green = [&](int x) {
        uint32_t v = static_cast<const uint32_t*>(s->pixels)[50 * (s->pitch / 4) + x];
        uint8_t r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return g > 200 && r < 50;
    };
    EXPECT_FALSE(green(10)) << "left bar";
    EXPECT_TRUE(green(150)) << "the play area";
    EXPECT_FALSE(green(290)) << "right bar";
    // The surface returned by drawToSurface belongs to the caller.
    SDL_FreeSurface(s);
}

TEST_F(PictureFiles, BrokenPicturesGiveTheCheckerAndAnErrorNamingTheFile) {
    std::ofstream(dir / "art" / "corrupt.png") << "not a picture at all";
    for (const char* name : {"art/missing.png", "art/corrupt.png"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the counts below belong to this picture alone.
        e.log().clear();
        SpriteRef s = e.assets().sprite(name);
        EXPECT_TRUE(s->placeholder);
        EXPECT_EQ(s->rgba.size(), size_t(s->width) * s->height * 4) << "the checker has pixels";
        EXPECT_TRUE(e.log().containsError(name)) << "the error names the file";
        EXPECT_EQ(e.log().count(name), 1);
        // The sprite is still held in `s`, so asking again must give the same object and must not
        // try the file a second time.
        EXPECT_EQ(e.assets().sprite(name), s) << "loaded once";
        EXPECT_EQ(e.log().count(name), 1) << "and reported once";
    }
    SceneNode& n =
        image("broken", nullptr, {8, 8}, {}, {0, 0.5f, 0, 1});  // a tint the checker ignores
    n.getComponent<UiImage>()->sprite = e.assets().sprite("art/missing.png");
    render();
    int magenta = 0, white = 0;
    // Fifteen probes across a picture 8 units wide. More than three of each colour proves that
    // both kinds of square appear, without fixing the size of the squares. If the tint applied,
    // magenta would turn black and neither count would rise.
    for (float x = -3.5f; x <= 3.5f; x += 0.5f) {
        Px p = at(x, 0.1f);
        magenta += p.r > 240 && p.g < 15 && p.b > 240;
        white += p.r > 240 && p.g > 240 && p.b > 240;
    }
    EXPECT_GT(magenta, 3);
    EXPECT_GT(white, 3);
}

TEST_F(PictureFiles, APictureWhoseDataFailToDecodeDrawsTheCheckerAndIsReportedOnce) {
    // A true header (the size is read from it at load) over pixel data cut short.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    const fs::path file = dir / "art" / "cut.png";
    ASSERT_EQ(SDL_SaveBMP(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
    // The full pixel data would take 64 * 64 * 4 = 16384 bytes. The 200 left keep the header, so
    // loading succeeds with the right size and the failure comes only when the pixels are needed.
    fs::resize_file(file, 200);
    SpriteRef cut = e.assets().sprite("art/cut.png");
    ASSERT_EQ(cut->width, 64);
    SceneNode& n = image("cut", nullptr, {8, 8}, {}, {0, 0.5f, 0, 1});
    n.getComponent<UiImage>()->sprite = cut;
    // Several draws, because a failed decode must be remembered: trying again on each draw would
    // log the error each time.
    for (int i = 0; i < 3; ++i) render();
    EXPECT_EQ(e.log().count("art/cut.png"), 1);
    EXPECT_FALSE(cut->readable());
    int magenta = 0;
    for (float x = -3.5f; x <= 3.5f; x += 0.5f) {
        Px p = at(x, 0.1f);
        magenta += p.r > 240 && p.g < 15 && p.b > 240;
    }
    EXPECT_GT(magenta, 3) << "the checker, not the tint over nothing";
}

TEST_F(PictureFiles, BuiltArtComesFirstThenTheAssetsFolder) {
    // The same name in both places with different colours shows which one was taken. The loader
    // finds "art/both.png" as both.png directly under `built`, without the art/ part.
    writePng(dir / "built" / "both.png", {0, 255, 0, 255});
    writePng(dir / "art" / "both.png", {255, 0, 0, 255});
    writePng(dir / "art" / "source_only.png", {0, 0, 255, 255});
    SpriteRef both = e.assets().sprite("art/both.png");
    SpriteRef source = e.assets().sprite("art/source_only.png");
    ASSERT_FALSE(both->placeholder);
    ASSERT_FALSE(source->placeholder);
    EXPECT_EQ(both->width, 4);
    // Bytes 0 to 3 are the first pixel's R, G, B and A. Its green byte would be 0 in the red
    // picture from the assets folder.
    EXPECT_EQ(both->pixels()[1], 255) << "green: the built picture";
    EXPECT_EQ(source->pixels()[2], 255) << "blue: from the assets folder";
    EXPECT_EQ(both->pixels()[3], 255) << "pixels are readable RGBA";
}

TEST_F(PictureFiles, DecodedPixelsGoOnceTexturesAreMadeAndComeBackForANewSizeOrABite) {
    writeHalves(dir / "art" / "halves.png");
    image("behind", nullptr, {8, 8}, {}, kGreen);
    SceneNode& pic = image("pic", nullptr, {6, 6}, {}, {1, 1, 1, 1});
    SpriteRef sprite = e.assets().sprite("art/halves.png");
    pic.getComponent<UiImage>()->sprite = sprite;
    // The counterpart without a file: its rgba is the only copy, so it must survive the clean-up
    // that empties the loaded sprite.
    SpriteRef inMemory = solid(64, 64, {255, 255, 255, 255});
    image("made", nullptr, {1, 1}, {-3.5f, 3.5f, 0}, kRed).getComponent<UiImage>()->sprite =
        inMemory;
    EXPECT_TRUE(sprite->rgba.empty()) << "decoded when first drawn, not when loaded";
    render();
    EXPECT_FALSE(sprite->rgba.empty()) << "kept a while: the next draws may ask for other sizes";

    // More draws than the renderer keeps unused pixels for. The picture must go on drawing from
    // its texture alone after that.
    for (int i = 0; i < 120; ++i) render();
    EXPECT_TRUE(sprite->rgba.empty()) << "its texture made, the picture's pixels went";
    EXPECT_TRUE(sprite->readable());
    EXPECT_FALSE(inMemory->rgba.empty()) << "a picture made in memory cannot be decoded again";
    expectNear(at(-2, 0), pxRed, "still drawn from its texture, left");
    expectNear(at(2, 0), pxBlue, "still drawn from its texture, right");

    pic.setLocalScale({0.25f, 0.25f, 1});  // 15 pixels: a smaller level, decoded again
    // The new size has to hold for some draws before the matching level is made. At a quarter
    // scale the picture covers only x from -0.75 to 0.75, so the probe at -2 now sees the green
    // behind.
    for (int i = 0; i < 40; ++i) render();
    expectNear(at(-0.5f, 0), pxRed, "smaller, left");
    expectNear(at(0.5f, 0), pxBlue, "smaller, right");
    expectNear(at(-2, 0), pxGreen, "smaller: what lies behind shows");

    // Waits until the pixels are gone again, so that the bite below starts without them and has to
    // bring them back within a single render.
    for (int i = 0; i < 120; ++i) render();
    ASSERT_TRUE(sprite->rgba.empty());
    pic.setLocalScale({1, 1, 1});
    pic.addComponent<SpriteCutouts>().addBite({2, 0}, 1);
    render();
    expectNear(at(2, 0), pxGreen, "inside the bite");
    expectNear(at(-2, 0), pxRed, "uneaten left");
    expectNear(at(2, 2), pxBlue, "uneaten right");
}

TEST_F(PictureFiles, APreparedSceneShowsItsHiddenPicturesWithoutDecodingThemAgain) {
    writeHalves(dir / "art" / "halves.png");
    image("behind", nullptr, {8, 8}, {}, kGreen);
    SceneNode& later = image("later", nullptr, {6, 6}, {}, {1, 1, 1, 1});
    SpriteRef sprite = e.assets().sprite("art/halves.png");
    int decodes = 0;
    // Wraps the sprite's decoder to count its calls. The capture copies the old function before
    // the assignment replaces it, so the wrapper calls the original and not itself.
    sprite->decode = [&decodes, inner = sprite->decode](std::vector<uint8_t>& out) {
        ++decodes;
        return inner(out);
    };
    later.getComponent<UiImage>()->sprite = sprite;
    // Scale zero on an inactive node gives no size on screen to go by. Preparation has to pick the
    // level from the rect at full scale, 6 units or 60 pixels.
    later.setLocalScale({0, 0, 1});  // it will pop in
    later.setActive(false);          // a later stage
    renderer->prepareScenes = true;
    render();
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(sprite->rgba.empty()) << "its texture made, its pixels went at once";
    expectNear(at(-2, 0), pxGreen, "still hidden");

    later.setActive(true);
    // The width passes from 3 to 60 pixels in 20 draws. Making a level for each size on the way
    // would decode again, so the count below must stay at 1.
    for (int i = 1; i <= 20; ++i) {  // grows from nothing to its full size
        later.setLocalScale({i / 20.0f, i / 20.0f, 1});
        render();
    }
    EXPECT_EQ(decodes, 1) << "the pop-in drew from the prepared texture";
    expectNear(at(-2, 0), pxRed, "shown, left");
    expectNear(at(2, 0), pxBlue, "shown, right");

    // 15 pixels that last are worth a level of their own, and as the pixels were dropped, that
    // costs the second decode.
    later.setLocalScale({0.25f, 0.25f, 1});  // stays small: its own level once the size settles
    for (int i = 0; i < 40; ++i) render();
    EXPECT_EQ(decodes, 2);
    expectNear(at(-0.5f, 0), pxRed, "small, left");
    expectNear(at(0.5f, 0), pxBlue, "small, right");
    expectNear(at(-2, 0), pxGreen, "small: what lies behind shows");
}

// A PNG of w x h, the left half `left` and the right half `right`.
void writeTwoColourPng(const fs::path& file, int w, int h, std::array<uint8_t, 4> left,
                       std::array<uint8_t, 4> right) {
    // Creates folders such as levels/1 on the way, so callers can write to any path under the
    // temporary folder.
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, left[0], left[1], left[2], left[3]));
    // The right part takes w - w / 2 pixels, so an odd width is still covered in full: 5 splits
    // into 2 and 3.
    SDL_Rect r{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right[0], right[1], right[2], right[3]));
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

// The level the build prepared is drawn without decoding the picture; the picture itself is
// decoded only for a level it has no file for, and a prepared file of the wrong size is not
// used. (The prepared level here is green and white, so the test sees which file was drawn.)
TEST_F(PictureFiles, APreparedLevelIsDrawnWithoutDecodingThePicture) {
    writeTwoColourPng(dir / "built" / "pic.png", 64, 64, {255, 0, 0, 255}, {0, 0, 255, 255});
    // Level 1 halves each side, so it must be 32 x 32 for a picture of 64 x 64. The other file
    // below is 30 wide and so doesn't fit its picture.
    writeTwoColourPng(dir / "built" / "levels" / "1" / "pic.png", 32, 32, {0, 255, 0, 255},
                      {255, 255, 255, 255});
    writeTwoColourPng(dir / "built" / "wrong.png", 64, 64, {255, 0, 0, 255}, {0, 0, 255, 255});
    writeTwoColourPng(dir / "built" / "levels" / "1" / "wrong.png", 30, 32, {0, 255, 0, 255},
                      {255, 255, 255, 255});
    int decodes = 0;
    // Both sprites go through this wrapper and add to one counter, so the expected numbers below
    // are totals for the two.
    auto counted = [&decodes](SpriteRef s) {
        s->decode = [&decodes, inner = s->decode](std::vector<uint8_t>& out) {
            ++decodes;
            return inner(out);
        };
        return s;
    };
    // 3 units are 30 pixels: level 1 (32 pixels) is drawn.
    SceneNode& pic = image("pic", nullptr, {3, 3}, {-2, 0, 0}, {1, 1, 1, 1});
    pic.getComponent<UiImage>()->sprite = counted(e.assets().sprite("art/pic.png"));
    render();
    EXPECT_EQ(decodes, 0) << "the prepared level, not the picture";
    expectNear(at(-3, 0), pxGreen, "the prepared level, left");
    expectNear(at(-1, 0), {255, 255, 255}, "the prepared level, right");

    SceneNode& wrong = image("wrong", nullptr, {3, 3}, {2, 0, 0}, {1, 1, 1, 1});
    wrong.getComponent<UiImage>()->sprite = counted(e.assets().sprite("art/wrong.png"));
    render();
    EXPECT_EQ(decodes, 1) << "a prepared file of the wrong size: the picture, halved";
    expectNear(at(1, 0), pxRed, "halved from the picture, left");
    expectNear(at(3, 0), pxBlue, "halved from the picture, right");

    pic.setLocalScale({2, 2, 1});  // 60 pixels: the picture itself, once the size settles
    // At twice the scale 60 pixels are more than level 1 holds, and there is no file for the full
    // size, so the picture itself is decoded and the total goes from 1 to 2.
    for (int i = 0; i < 40; ++i) render();
    EXPECT_EQ(decodes, 2);
    expectNear(at(-4, 0), pxRed, "the picture, left");
    expectNear(at(0, 0), pxBlue, "the picture, right");
}

// A scene warmed while another one stands has its pictures' textures made over the draws before
// it loads: its first draw decodes nothing. Warming starts some draws after it is asked for, and
// lets go of the pictures once a scene has loaded.
TEST_F(PictureFiles, AWarmedSceneDrawsItsFirstFrameWithoutDecoding) {
    writeHalves(dir / "built" / "halves.png");
    // Builds scenes from code. Each gets a root with a canvas, and only "kitchen" adds a picture,
    // so "loading" holds no sprites and can show later that everything was let go.
    e.setSceneSource([](Engine& en, const std::string& name, Scene& into, std::string&) {
        SceneNode& root = en.createRoot(into, "root");
        root.addComponent<Canvas>();
        if (name != "kitchen") return true;
        SceneNode& n = en.createNode("pic", &root);
        n.rect().size = {6, 6};
        n.addComponent<UiImage>().sprite = en.assets().sprite("art/halves.png");
        return true;
    });
    // The unwarmed run goes first as the control: same draws, same prepareScenes, one decode
    // expected. That shows the zero in the warmed run comes from warming.
    for (bool warm : {false, true}) {
        SCOPED_TRACE(warm ? "warmed" : "not warmed");
        ASSERT_TRUE(e.loadSceneNow("loading"));
        renderer->prepareScenes = true;
        if (warm) renderer->warmScene(e, "kitchen");
        for (int i = 0; i < 40; ++i) render();
        int decodes = 0;
        SpriteRef held = e.assets().sprite("art/halves.png");
        // Counting begins only now, after the 40 draws, so decoding done by the warm-up isn't
        // included. In the warmed run the lookup returns the sprite the warm-up still holds.
        held->decode = [&decodes, inner = held->decode](std::vector<uint8_t>& out) {
            ++decodes;
            return inner(out);
        };
        ASSERT_TRUE(e.loadSceneNow("kitchen"));
        render();
        EXPECT_EQ(decodes, warm ? 0 : 1);
        expectNear(at(-2, 0), pxRed, "left");
        expectNear(at(2, 0), pxBlue, "right");
        // Released before the check, or this reference alone would keep the sprite counted as
        // live.
        held.reset();
        ASSERT_TRUE(e.loadSceneNow("loading"));
        render();
        EXPECT_EQ(e.assets().liveSprites(), 0u) << "the warm-up let go of the kitchen's pictures";
    }
}

// A picture's touch mask from the build is its alpha without decoding it; a mask of another
// size, or not a mask at all, is not used and the picture's own alpha is read.
TEST_F(PictureFiles, APreparedMaskIsThePicturesAlphaWithoutDecodingIt) {
    writeTwoColourPng(dir / "built" / "knife.png", 8, 4, {255, 0, 0, 0}, {0, 0, 255, 255});
    // Writes a mask file: the magic, width and height as four bytes each with the low byte first,
    // so 8 becomes 08 00 00 00, then the zlib data of one alpha byte per pixel.
    auto writeMask = [&](const std::string& name, uint32_t w, uint32_t h, std::string payload) {
        std::string bytes(kMaskMagic);
        for (uint32_t v : {w, h})
            for (int i = 0; i < 4; ++i) bytes += char((v >> (8 * i)) & 0xff);
        bytes += payload;
        fs::create_directories(dir / "built" / "masks");
        std::ofstream(dir / "built" / "masks" / (name + ".mask"), std::ios::binary) << bytes;
    };
    std::vector<uint8_t> alpha(32);
    // The largest value is 31 * 7 = 217, so none wraps. The picture's own alpha is only 0 or 255,
    // so a match with this ramp can come only from the mask.
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i * 7);  // not the picture's
    // compressBound gives the most room the packed data can need. compress2 then puts the real
    // length in `size`, and the string is cut to it so no filler bytes reach the file.
    uLongf size = compressBound(uLong(alpha.size()));
    std::string packed(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, alpha.data(),
                        uLong(alpha.size()), 9),
              Z_OK);
    packed.resize(size);
    writeMask("knife", 8, 4, packed);
    SpriteRef knife = e.assets().sprite("art/knife.png");
    int decodes = 0;
    knife->decode = [&decodes, inner = knife->decode](std::vector<uint8_t>& out) {
        ++decodes;
        return inner(out);
    };
    EXPECT_EQ(knife->alpha(), alpha);
    EXPECT_EQ(decodes, 0);

    // One row of the picture's own alpha: the clear left half, then the opaque right half.
    const std::vector<uint8_t> own = {0, 0, 0, 0, 255, 255, 255, 255};
    // Two ways for a mask to be refused: "tall" has valid data but says 8 x 5 for an 8 x 4
    // picture, while "junk" has the right size over data that zlib cannot unpack.
    for (const char* name : {"tall", "junk"}) {
        SCOPED_TRACE(name);
        writeTwoColourPng(dir / "built" / (std::string(name) + ".png"), 8, 4, {255, 0, 0, 0},
                          {0, 0, 255, 255});
        if (std::string(name) == "tall")
            writeMask(name, 8, 5, packed);
        else
            writeMask(name, 8, 4, "not deflated at all");
        SpriteRef s = e.assets().sprite("art/" + std::string(name) + ".png");
        // Fatal on failure, since the next line copies the first 8 bytes.
        ASSERT_EQ(s->alpha().size(), 32u);
        EXPECT_EQ(std::vector<uint8_t>(s->alpha().begin(), s->alpha().begin() + 8), own);
    }
}

// The colouring of see-through pixels as it was first written, four whole passes over every
// pixel: the reference the faster one must match byte for byte.
void bleedByWholePasses(std::vector<uint8_t>& px, int w, int h) {
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    // Any alpha above 0 counts as visible. Those pixels give colour and are never changed.
    for (size_t i = 0; i < known.size(); ++i) known[i] = px[i * 4 + 3] > 0;
    // Pixels coloured in this pass are held back until it ends. Marking them known at once would
    // let colour run on along the scan direction; this way it spreads exactly one pixel per pass,
    // at most four in all.
    std::vector<size_t> fresh;
    for (int pass = 0; pass < 4; ++pass) {
        fresh.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * w + x;
                if (known[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                // Averages the known pixels among the eight neighbours. The centre is in the loop
                // too but drops out, being unknown itself.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        size_t j = static_cast<size_t>(ny) * w + nx;
                        if (!known[j]) continue;
                        r += px[j * 4];
                        g += px[j * 4 + 1];
                        b += px[j * 4 + 2];
                        ++n;
                    }
                // No coloured neighbour yet: a later pass may still reach this pixel, otherwise it
                // keeps its old colour.
                if (!n) continue;
                // Whole-number division drops the remainder, so 255 and 0 average to 127. The
                // faster version has to round the same way to match. Alpha isn't written, so the
                // pixel stays invisible.
                px[i * 4] = static_cast<uint8_t>(r / n);
                px[i * 4 + 1] = static_cast<uint8_t>(g / n);
                px[i * 4 + 2] = static_cast<uint8_t>(b / n);
                fresh.push_back(i);
            }
        // Nothing gained in this pass means nothing can change in the next. That covers pictures
        // fully known as well as those with no visible pixel at all.
        if (fresh.empty()) break;
        for (size_t i : fresh) known[i] = 1;
    }
}

TEST(SpriteFile, SeeThroughPixelsAreColouredAsFourWholePassesColourThem) {
    struct Case {
        const char* name;
        int w, h;
        int visiblePercent;  // of the pixels, in blobs
    };
    const Case cases[] = {
        {"one pixel", 1, 1, 0},      {"one visible pixel", 1, 1, 100},
        {"a row", 37, 1, 10},        {"a column", 1, 29, 10},
        {"sparse", 64, 48, 2},       {"half", 50, 50, 50},
        {"nearly full", 40, 30, 95}, {"none visible", 20, 20, 0},
        {"wide", 300, 7, 5},
    };
    Random rnd;
    // A fixed seed gives the same pictures on every run, so a failure can be repeated.
    rnd.seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> px(size_t(c.w) * c.h * 4);
        // Clear pixels get random colours too, so a pixel wrongly changed, or wrongly left alone,
        // shows up in the comparison.
        for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(rnd.range(256));
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
        // Each blob is 2 x 2, hence the division by 4: 64 x 48 at 2 percent is 61 pixels, or 15
        // blobs. The added one makes up for 1 x 1 at 100 percent, where 1 / 4 would give none.
        // Blobs may overlap, so the share is an upper limit.
        const int blobs = c.w * c.h * c.visiblePercent / 100 / 4 + (c.visiblePercent == 100);
        for (int k = 0; k < blobs; ++k) {
            const int x = rnd.range(c.w), y = rnd.range(c.h);
            // Blobs are cut off at the right and bottom edges. Alpha is 1 plus a random part, so
            // it can't be 0, and faint pixels count as visible too.
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (x + dx < c.w && y + dy < c.h)
                        px[(size_t(y + dy) * c.w + x + dx) * 4 + 3] = uint8_t(1 + rnd.range(255));
        }
        std::vector<uint8_t> want = px, got = px;
        bleedByWholePasses(want, c.w, c.h);
        bleedTransparentColours(got, c.w, c.h);
        EXPECT_EQ(got, want);
    }
}

TEST(SpriteFile, TransparentPixelsTakeTheirNeighboursColour) {
    // A red dot on clear black: after loading, the clear ring around it is red with alpha 0.
    fs::path file = fs::temp_directory_path() / ("kk_bleed_" + std::to_string(::getpid()) + ".bmp");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 5, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_Rect dot{2, 2, 1, 1};
    SDL_FillRect(s, &dot, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    ASSERT_EQ(SDL_SaveBMP(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
    std::string error;
    SpriteRef sp = readSpriteFile(file.string(), "dot", error);
    // Removed before pixels() is called, so the sprite has to hold its pixels by now and cannot go
    // back to the file.
    fs::remove(file);
    ASSERT_TRUE(sp) << error;
    const std::vector<uint8_t>& px = sp->pixels();
    ASSERT_EQ(px.size(), 5u * 5 * 4);
    // Pixel (1, 1) touches the dot at (2, 2) by a corner, so diagonal neighbours must count. The
    // dot is its only visible neighbour, which makes the average exactly 255.
    const uint8_t* ring = &px[(1 * 5 + 1) * 4];
    EXPECT_EQ(ring[0], 255);
    EXPECT_EQ(ring[3], 0);
    EXPECT_EQ(px[(2 * 5 + 2) * 4 + 3], 255);
}

}  // namespace
}  // namespace kk
