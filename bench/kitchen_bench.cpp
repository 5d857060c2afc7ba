// Every kitchen in its busiest stage: the cost of one frame's update headless
// (BM_<Kitchen>BusiestUpdate), and of one frame drawn at 1280 x 720 through the window's renderer
// (BM_<Kitchen>BusiestDrawWindow, run under `xvfb-run -a`). The follow-the-hints player plays the
// dish from its start until the stage is on screen; those frames are not drawn, and the stage is
// drawn a few times before the timing so that its textures are made.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "app/drivers/autoplay.h"
#include "bench_window.h"
#include "game/registry.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/ui/camera.h"
#include "recipes/baryani/baryani_mixing_controller.h"
#include "recipes/cholay/drag1.h"
#include "recipes/kit/mixer_tools.h"
#include "recipes/samosas/samosas_manager.h"

namespace kk {
namespace {

struct BusiestStage {
    const char* name;   // the kitchen in the benchmarks' names
    const char* scene;  // its scene
    const char* stage;  // what is not reached when the player never gets there
    std::function<bool(Engine&)> reached;
};

bool samosasFrying(Engine& e) {
    SamosasManager* m = e.findFirst<SamosasManager>();
    SceneNode* oil = m ? m->oilLayerInPot.get() : nullptr;
    SceneNode* frying = oil && oil->parent() ? oil->parent()->child(0) : nullptr;
    return frying && frying->childCount() == 3;
}

template <class Tool>
bool toolOut(Engine& e) {
    return e.findFirst<Tool>() != nullptr;
}

const BusiestStage kStages[] = {
    // Stove lit, steam, the pan full, the stirring spoon out.
    {"Cholay", "2CholayBathuray", "the stirring stage", toolOut<Drag1>},
    // Stove lit, flame and steam, three samosas bobbing in the oil, the filling bowl and the
    // plates out.
    {"Samosas", "3Samosay", "the frying stage", samosasFrying},
    // The first stove lit, steam, the filling pan full of pieces, the clay pot on the shelf, the
    // filling mixer out.
    {"Dosa", "4Dosa", "the mixing stage", toolOut<DoughMixerController>},
    // First stove lit, steam, the filling in the pan, the masher out.
    {"VadaPau", "5VadaPau", "the mixing stage", toolOut<DoughMixerController>},
    // Stove lit, flame and steam, the pot full of pieces, the stirring spoon out.
    {"Baryani", "6Baryani", "the stirring stage", toolOut<BaryaniMixingController>},
};

struct Kitchen {
    ComponentRegistry registry;
    std::unique_ptr<SceneLoader> loader;
};

// Loads the kitchen on a 1280 x 720 screen with its real pictures and plays it until its busiest
// stage is on screen (at most ten minutes of game time); false if it never is.
bool reachBusiestStage(Engine& e, Kitchen& k, const BusiestStage& s) {
    registerPlatformComponents(k.registry);
    registerGameComponents(k.registry);
    k.loader =
        std::make_unique<SceneLoader>(k.registry, std::string(KK_SOURCE_DIR) + "/assets/scenes");
    k.loader->install(e);
    installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR});
    e.camera().screenWidth = 1280;
    e.camera().screenHeight = 720;
    if (!e.loadSceneNow(s.scene)) return false;
    Autoplay player(e, [](const std::string&) {});
    for (int i = 0; i < 60 * 600 && !player.finished(); ++i) {
        if (s.reached(e)) return true;
        player.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
    }
    return false;
}

void busiestUpdate(benchmark::State& state, const BusiestStage& s) {
    Engine e;
    Kitchen k;
    if (!reachBusiestStage(e, k, s)) {
        state.SkipWithError((std::string(s.stage) + " was not reached").c_str());
        return;
    }
    for (auto _ : state) e.frame(Engine::kHeadlessFrame);
}

void busiestDrawWindow(benchmark::State& state, const BusiestStage& s) {
    Engine e;
    auto window = bench::openWindow(state, e);
    if (!window) return;
    Kitchen k;
    bool reached;
    {
        bench::UndrawnSetUp undrawn(e, *window);
        reached = reachBusiestStage(e, k, s);
    }
    if (!reached) {
        state.SkipWithError((std::string(s.stage) + " was not reached").c_str());
        return;
    }
    bench::warmUp(e, *window);
    bench::drawFrames(state, e, *window, Engine::kHeadlessFrame);
    state.counters["quads"] = window->renderer().lastStats().quads;
    state.counters["batches"] = window->renderer().lastStats().batches;
}

const bool registered = [] {
    for (const BusiestStage& s : kStages) {
        const std::string name = std::string("BM_") + s.name + "Busiest";
        benchmark::RegisterBenchmark((name + "Update").c_str(), busiestUpdate, s)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "DrawWindow").c_str(), busiestDrawWindow, s)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
    return true;
}();

}  // namespace
}  // namespace kk
