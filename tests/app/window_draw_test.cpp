// The window's renderer lives as long as the game, makes every texture of a scene when it first
// draws it and then lets the decoded pixels go, and while a size changes draws from a level it
// already has. What it shows must still be what a renderer drawing the screen from scratch shows
// (a screenshot), at actions all through a whole dish.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/drivers/autoplay.h"
#include "app/shipped_game.h"
#include "game/registry.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/sdl_screenshot.h"
#include "platform/core/engine.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/ui/camera.h"

namespace kk {
namespace {

constexpr int kWidth = 320, kHeight = 180;

struct Difference {
    double mean = 0;      // over every channel of every pixel, in levels
    double shareOff = 0;  // of the pixels, those with a channel more than 24 levels off
};

Difference compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    uint64_t sum = 0;
    size_t off = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            auto at = [&](SDL_Surface* s) {
                const uint32_t v = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
                uint8_t c[3];
                SDL_GetRGB(v, s->format, &c[0], &c[1], &c[2]);
                return std::array<int, 3>{c[0], c[1], c[2]};
            };
            const auto pa = at(a), pb = at(b);
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(pa[c] - pb[c]);
                sum += uint64_t(diff);
                worst = std::max(worst, diff);
            }
            off += worst > 24;
        }
    d.mean = double(sum) / double(kWidth * kHeight * 3);
    d.shareOff = double(off) / double(kWidth * kHeight);
    return d;
}

class WindowDraw : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowDraw, ShowsWhatAFreshDrawShowsAllThroughTheDish) {
    const std::string scene = GetParam();
    test::ShippedGame game(kWidth, kHeight);
    Engine& e = game.e;
    ASSERT_TRUE(e.loadSceneNow(scene));

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sw = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sw, nullptr);
    auto window = std::make_unique<SdlRenderer>(sw, e.log());
    window->prepareScenes = true;
    auto draw = [&] {
        window->draw(e);
        SDL_RenderFlush(sw);
    };

    int compared = 0;
    AutoplayOptions opt;
    opt.onStage = [&](int index, const char* moment) {
        // The screen the child acts on, at every third action: a fresh draw decodes every
        // picture on the screen again, the slow part of this test.
        if (std::string(moment) != "before" || index % 3 != 0) return;
        draw();
        SDL_Surface* fresh = drawToSurface(e);
        ASSERT_NE(fresh, nullptr);
        const Difference d = compare(surface, fresh);
        SDL_FreeSurface(fresh);
        ++compared;
        // Mostly the same to the level. A picture still drawn from another of its levels as it
        // changes size shows on its edges (measured: at most 0.1 levels on average, 0.3% of the
        // pixels); pictures left on a stand-in level once their size has settled double that,
        // and a wrong, missing or broken texture changes whole areas.
        EXPECT_LE(d.mean, 0.15) << scene << " action " << index << " " << moment;
        EXPECT_LE(d.shareOff, 0.004) << scene << " action " << index << " " << moment;
    };
    Autoplay player(
        e, [](const std::string&) {}, opt);
    for (int i = 0; i < 60 * 600 && !player.finished(); ++i) {
        player.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
        if (i % 3 == 0) draw();  // the window's draws, every third frame to keep the test quick
    }
    EXPECT_TRUE(player.finished()) << scene;
    EXPECT_EQ(player.exitCode(), 0) << scene;
    EXPECT_GT(compared, 5) << scene << ": the player's actions were not seen";
    EXPECT_FALSE(e.log().containsError("art/")) << scene << ": a picture was missing or broken";
    window.reset();
    SDL_DestroyRenderer(sw);
    SDL_FreeSurface(surface);
}

// Two kitchens, each with stages that open hidden and pictures that pop in; the renderer has no
// code of its own for any kitchen.
INSTANTIATE_TEST_SUITE_P(Kitchens, WindowDraw, ::testing::Values("2CholayBathuray", "4Dosa"));

}  // namespace
}  // namespace kk
