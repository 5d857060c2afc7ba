#pragma once
// The run context that the shell and the ads share: the values that last for the whole run and
// that both read (the shell's scene choice, the ad manager's start-up mark) live here, below
// both, so neither includes the other. The engine keeps one per run (`Engine::run`); the shell's
// classes expose them under their own names (`MainManager::selectedSceneName(engine)`,
// `LoadingManager::PreviousScene(engine)`).
#include <string>

#include "platform/core/engine.h"

namespace kk {

struct RunState {
    /// The scene the loading screen opens when its wait is over; empty until a button chose one.
    std::string selectedSceneName;
    /// A button asked for "0MainScene" through the loading screen; consumed by the shell.
    bool showAdNow = false;
    /// The menu has started the background music in this run.
    bool isInstentitated = false;
    /// "0MainScene" while the player has just been brought to the menu by the ad manager's
    /// start-up; cleared by the next loading screen when it opens its scene.
    std::string PreviousScene;
};

/// The run state of the run that `e` runs.
inline RunState& runState(Engine& e) { return e.run<RunState>(); }

}  // namespace kk
