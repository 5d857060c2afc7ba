// The Biryani kitchen in its busiest stage (stove lit, flame and steam, the pot full of pieces, the
// stirring spoon out): the cost of one frame's update headless, and of one frame drawn at 1280 x
// 720 through the window's renderer (run under `xvfb-run -a`).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/autoplay.h"
#include "game/registry.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/ui/camera.h"
#include "recipes/baryani/baryani_mixing_controller.h"

namespace kk {
namespace {

struct Kitchen {
    ComponentRegistry registry;
    std::unique_ptr<SceneLoader> loader;
};

// Plays the dish with the follow-the-hints player until the stirring spoon comes out.
bool reachBusiestStage(Engine& e, Kitchen& k) {
    registerPlatformComponents(k.registry);
    registerGameComponents(k.registry);
    k.loader =
        std::make_unique<SceneLoader>(k.registry, std::string(KK_SOURCE_DIR) + "/assets/scenes");
    k.loader->install(e);
    installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR});
    e.camera().screenWidth = 1280;
    e.camera().screenHeight = 720;
    if (!e.loadSceneNow("6Baryani")) return false;
    Autoplay player(e, [](const std::string&) {});
    for (int i = 0; i < 60 * 600 && !player.finished(); ++i) {
        if (e.findFirst<BaryaniMixingController>()) return true;
        player.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
    }
    return false;
}

void BM_BaryaniBusiestUpdate(benchmark::State& state) {
    Engine e;
    Kitchen k;
    if (!reachBusiestStage(e, k)) {
        state.SkipWithError("the stirring stage was not reached");
        return;
    }
    for (auto _ : state) e.frame(Engine::kHeadlessFrame);
}
BENCHMARK(BM_BaryaniBusiestUpdate)->Unit(benchmark::kMicrosecond);

void BM_BaryaniBusiestDrawWindow(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    Engine e;
    auto window = SdlWindow::open(e, {1280, 720});
    if (!window) {
        state.SkipWithError("no window (run under xvfb-run -a)");
        return;
    }
    Kitchen k;
    if (!reachBusiestStage(e, k)) {
        state.SkipWithError("the stirring stage was not reached");
        return;
    }
    state.SetLabel(window->driverName());
    for (auto _ : state) {
        e.frame(Engine::kHeadlessFrame);
        SDL_RenderPresent(window->renderer().target());
    }
    state.counters["quads"] = window->renderer().lastStats().quads;
    state.counters["batches"] = window->renderer().lastStats().batches;
}
BENCHMARK(BM_BaryaniBusiestDrawWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace kk
