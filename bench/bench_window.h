#pragma once
// The window the drawing benchmarks measure: 1280 x 720 without vsync (the work, not the
// display's refresh), and the loop that draws and presents one engine frame per iteration.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/core/engine.h"

namespace kk::bench {

/// Opens the 1280 x 720 window for `e`; without one (no display: run under `xvfb-run -a`) the
/// benchmark is skipped with an error and the answer is empty.
inline std::unique_ptr<SdlWindow> openWindow(benchmark::State& state, Engine& e) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // SDL would turn SIGINT and SIGTERM into a quit event that no benchmark reads: left alone,
    // they end the run as they end any program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    auto window = SdlWindow::open(e, {1280, 720});
    if (!window) {
        state.SkipWithError("no window (run under xvfb-run -a)");
        return nullptr;
    }
    state.SetLabel(window->driverName());
    return window;
}

/// Each iteration: one engine frame of `dt` seconds of game time (which draws) and the present.
inline void drawFrames(benchmark::State& state, Engine& e, SdlWindow& window, double dt) {
    for (auto _ : state) {
        e.frame(dt);
        SDL_RenderPresent(window.renderer().target());
    }
}

}  // namespace kk::bench
