#include "platform/backends/web/web_loop.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backends/sdl/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/time/clock.h"

// page/library.js: brings in the helpers SDL's browser code calls.
extern "C" void kk_web_sdl_helpers();

namespace kk {

namespace {

struct BrowserLoop {
    Engine* engine;
    SdlWindow* window;
    BrowserLoopOptions options;
    double end = 0;
    double last = 0;
    bool ended = false;
    bool drawn = false;
};

// A fixed-step animation frame runs game frames for about this long, so the page stays
// responsive; only its last game frame is drawn.
constexpr double kFixedBudgetMs = 12;
constexpr int kMaxFixedFrames = 600;

// clang-format off
EM_JS(void, kkDrawnFrame, (double ms), {
    (Module.kkFrameMs = Module.kkFrameMs || []).push(ms);
    (Module.kkFrameAt = Module.kkFrameAt || []).push(performance.now());
});
EM_JS(void, kkFirstFrame, (), {
    Module.kkFirstFrameMs = performance.now();
});
EM_JS(void, kkRunEnded, (int code), {
    Module.kkExitCode = code;
    console.log("run ended: exit " + code);
    if (Module.kkOnRunEnded) Module.kkOnRunEnded(code);
});
// clang-format on

bool over(const BrowserLoop& l) {
    return l.engine->quitRequested() || (l.options.seconds && l.engine->clock().reachedReal(l.end));
}

void finish(BrowserLoop& l) {
    l.ended = true;
    emscripten_cancel_main_loop();
    const int code = l.options.onEnd ? l.options.onEnd() : l.engine->exitCode();
    l.window->redraw();  // the canvas keeps the run's last moment, also after undrawn frames
    std::fflush(stdout);
    std::fflush(stderr);
    kkRunEnded(code);
}

void frame(void* arg) {
    BrowserLoop& l = *static_cast<BrowserLoop*>(arg);
    if (l.ended) return;
    const double now = emscripten_get_now();
    if (l.window->paused()) {
        // Hidden: only the events that may bring the page back; the time away does not count.
        l.window->pumpEvents();
        l.last = now;
        return;
    }
    if (l.options.fixedStep) {
        Renderer* renderer = l.engine->renderer();
        for (int i = 1; i < kMaxFixedFrames && emscripten_get_now() - now < kFixedBudgetMs; ++i) {
            l.window->pumpEvents();
            if (l.window->paused() || l.engine->quitRequested()) break;
            l.engine->setRenderer(nullptr);
            l.engine->frame(Engine::kHeadlessFrame);
            l.engine->setRenderer(renderer);
            if (over(l)) return finish(l);
        }
        if (!l.window->paused()) {
            // What a drawn frame costs here (its update, draw and present): the page's figures.
            const double began = emscripten_get_now();
            l.window->step(Engine::kHeadlessFrame);
            kkDrawnFrame(emscripten_get_now() - began);
        }
        if (over(l)) finish(l);
        return;
    }
    const double seconds = std::min(SdlWindow::kMaxFrameSeconds, (now - l.last) / 1000.0);
    l.last = now;
    l.window->step(seconds);
    kkDrawnFrame(emscripten_get_now() - now);
    if (over(l)) finish(l);
    if (!l.drawn) {
        l.drawn = true;
        kkFirstFrame();
    }
}

}  // namespace

void runInBrowser(Engine& engine, SdlWindow& window, BrowserLoopOptions options) {
    // Lives as long as the page: the loop has no end the caller could wait for.
    kk_web_sdl_helpers();
    auto* l = new BrowserLoop{&engine, &window, std::move(options)};
    if (l->options.seconds) l->end = engine.clock().realTime() + *l->options.seconds;
    l->last = emscripten_get_now();
    engine.log().info("frame loop handed to the browser");
    emscripten_set_main_loop_arg(frame, l, 0, 1);
    std::abort();  // not reached: the call above leaves through the browser
}

}  // namespace kk
