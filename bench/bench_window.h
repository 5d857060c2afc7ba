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

/// Opens the 1280 x 720 window for `e`, trying three times (a display under load may refuse
/// one); without one (no display: run under `xvfb-run -a`) the benchmark ends with an error,
/// which the speed record reports as a figure not taken, and the answer is empty.
inline std::unique_ptr<SdlWindow> openWindow(benchmark::State& state, Engine& e) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // SDL would turn SIGINT and SIGTERM into a quit event that no benchmark reads: left alone,
    // they end the run as they end any program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::unique_ptr<SdlWindow> window;
    for (int attempt = 0; attempt < 3 && !window; ++attempt)
        window = SdlWindow::open(e, {1280, 720});
    if (!window) {
        state.SkipWithError("no window (run under xvfb-run -a)");
        return nullptr;
    }
    state.SetLabel(window->driverName());
    return window;
}

/// Takes the window's renderer off `e` while a benchmark sets its scene up, so the set-up's
/// frames are not drawn, and puts it back when it goes.
class UndrawnSetUp {
  public:
    UndrawnSetUp(Engine& e, SdlWindow& window) : e_(e), window_(window) { e_.setRenderer(nullptr); }
    ~UndrawnSetUp() { e_.setRenderer(&window_.renderer()); }
    UndrawnSetUp(const UndrawnSetUp&) = delete;
    UndrawnSetUp& operator=(const UndrawnSetUp&) = delete;

  private:
    Engine& e_;
    SdlWindow& window_;
};

/// Draws the scene as it stands `n` times without running a frame, so the timed frames find
/// the textures of what they draw made (a picture's level is made once it has been asked for
/// at one size for 30 draws in a row).
inline void warmUp(Engine& e, SdlWindow& window, int n = 31) {
    for (int i = 0; i < n; ++i) {
        window.renderer().draw(e);
        SDL_RenderPresent(window.renderer().target());
    }
}

/// Each iteration: one engine frame of `dt` seconds of game time (which draws) and the present.
inline void drawFrames(benchmark::State& state, Engine& e, SdlWindow& window, double dt) {
    for (auto _ : state) {
        e.frame(dt);
        SDL_RenderPresent(window.renderer().target());
    }
}

}  // namespace kk::bench
