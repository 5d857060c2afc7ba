#pragma once
// The browser build's frame loop: the browser calls it once per animation frame
// (emscripten_set_main_loop), so nothing ever blocks the page.
#include <functional>
#include <optional>

namespace kk {

class Engine;
class SdlWindow;

struct BrowserLoopOptions {
    /// Game frames of a fixed 1/60 s, as many as fit in a part of each animation frame, instead
    /// of one frame of real time: the follow-the-hints player and the timed runs of the tests
    /// play the same frames as headless, only as fast as the page can draw them.
    bool fixedStep = false;
    /// The run ends after this much run time (of the fixed frames when `fixedStep`).
    std::optional<double> seconds;
    /// Called once when the run ends (quit asked, or its time up); returns the exit code, which
    /// the page is told ("run ended: exit N" on the console, Module.kkExitCode).
    std::function<int()> onEnd;
};

/// Hands the frame loop to the browser and never returns; `window` and `engine` must stay
/// alive (they do: the caller's frame is not unwound). While the page is hidden the window is
/// paused (the game and its sounds wait) and no frame runs.
[[noreturn]] void runInBrowser(Engine& engine, SdlWindow& window, BrowserLoopOptions options);

}  // namespace kk
