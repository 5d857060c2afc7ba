// One drawn frame of a busy scene at 1280 x 720: a background, 300 rotated and tinted sprites of
// 40-120 px from five pictures, and 3 particle effects of 200 particles each. Measured on the
// window's renderer (run under `xvfb-run -a`: OpenGL on Mesa's software rasterizer) and on SDL's
// software renderer over a surface. A frame is the engine's frame (which draws) plus present.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_window.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/render/render_components.h"
#include "platform/ui/camera.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

// Sets up the scene that both drawing benchmarks time: a canvas with the background and 300
// sprites, and three emitters on nodes outside the canvas.
void buildBusyScene(Engine& e) {
    installSpriteLoader(e.assets(), {std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR});
    const char* art[] = {"art/demo/wheel.png", "art/demo/star.png", "art/demo/button.png",
                         "art/demo/spoke.png", "art/fx/soft_dot.png"};
    Camera& cam = e.camera();
    cam.screenWidth = 1280;
    cam.screenHeight = 720;
    // Taken once the screen size is set, and used to turn pixel sizes into scene units: at 72
    // pixels per unit, a 90 px sprite would be 1.25 units wide.
    const float ppu = cam.pixelsPerUnit();
    SceneNode& canvas = e.createNode("canvas");
    canvas.addComponent<Canvas>();
    SceneNode& bg = e.createNode("background", &canvas);
    bg.rect().size = {17.8f, 10};
    bg.addComponent<UiImage>().sprite = e.assets().sprite("art/demo/background.png");
    Random& rnd = e.random();
    for (int i = 0; i < 300; ++i) {
        SceneNode& n = e.createNode("s" + std::to_string(i), &canvas);
        // One draw serves both sides, so every sprite is square.
        float px = rnd.range(40.0f, 120.0f);
        n.rect().size = {px / ppu, px / ppu};
        n.setLocalPosition({rnd.range(-8.5f, 8.5f), rnd.range(-4.5f, 4.5f), 0});
        n.setLocalEuler({0, 0, rnd.range(0.0f, 360.0f)});
        auto& img = n.addComponent<UiImage>();
        // Cycles through the five pictures: sprites 0, 5 and 10 share the first one. Each picture
        // gets 60 sprites, and no two sprites made in a row share one.
        img.sprite = e.assets().sprite(art[i % 5]);
        img.color = {rnd.range(0.5f, 1.0f), rnd.range(0.5f, 1.0f), rnd.range(0.5f, 1.0f),
                     rnd.range(0.7f, 1.0f)};
    }
    for (int i = 0; i < 3; ++i) {
        SceneNode& n = e.createNode("fx" + std::to_string(i));
        // Spreads the effects along x at -5, 0 and 5.
        n.setLocalPosition({-5.0f + 5.0f * i, 0, 0});
        auto& p = n.addComponent<ParticleEffect>();
        p.settings.maxParticles = 200;
        p.settings.burst = 200;
        // 400 a second living 2 seconds would make 800 particles, four times the limit of 200, so
        // emission can keep up with the particles that die.
        p.settings.rate = 400;
        p.settings.lifetime = 2;
        p.settings.duration = 0;
        p.settings.speed = 1.5f;
        p.settings.startColor = {1, 0.9f, 0.5f, 1};
        p.settings.endColor = {1, 0.4f, 0.3f, 0};
        p.playOnAwake = true;
    }
    e.runFrames(30);  // starts run, emitters fill up
}

// The quad and batch counts come from the last frame drawn, not from an average, and the particles
// are counted as they stand after the loop. Call it while the renderer still exists.
void report(benchmark::State& state, Engine& e, SdlRenderer& r) {
    size_t particles = 0;
    for (auto* p : e.findAll<ParticleEffect>()) particles += p->particles().size();
    state.counters["quads"] = r.lastStats().quads;
    state.counters["batches"] = r.lastStats().batches;
    state.counters["particles"] = static_cast<double>(particles);
}

void BM_DrawWindow(benchmark::State& state) {
    Engine e;
    auto window = bench::openWindow(state, e);
    // openWindow has already put the error on the state, so returning is enough.
    if (!window) return;
    {
        // The block ends before the timing so that the renderer is back on the engine; otherwise
        // the timed frames would present without drawing the scene.
        bench::UndrawnSetUp undrawn(e, *window);
        buildBusyScene(e);
    }
    bench::warmUp(e, *window);
    bench::drawFrames(state, e, *window, 1.0 / 60);
    report(state, e, window->renderer());
}
BENCHMARK(BM_DrawWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor under BM_DrawWindow: clearing and presenting an empty 1280 x 720 frame.
void BM_PresentEmptyWindow(benchmark::State& state) {
    Engine e;
    auto window = bench::openWindow(state, e);
    if (!window) return;
    bench::drawFrames(state, e, *window, 1.0 / 60);
}
BENCHMARK(BM_PresentEmptyWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_DrawSoftware(benchmark::State& state) {
    Engine e;
    buildBusyScene(e);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sw = SDL_CreateSoftwareRenderer(surface);
    {
        SdlRenderer r(sw, e.log());
        // Attached only after the scene is built, so the set-up's frames do not go through this
        // renderer.
        e.setRenderer(&r);
        state.SetLabel("software");
        for (auto _ : state) {
            e.frame(1.0 / 60);
            SDL_RenderPresent(sw);
        }
        report(state, e, r);
        // The engine outlives r, so it must let go of the pointer before the block destroys r.
        e.setRenderer(nullptr);
    }
    // Teardown runs from user to used: r went with its block, then the SDL renderer goes, and last
    // the surface it draws into.
    SDL_DestroyRenderer(sw);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace kk
