#pragma once
// The values that last for the whole run and that more than one subsystem reads: the shell's
// scene choice and the ad manager's start-up mark live here, below both, so neither includes the
// other. The shell's classes expose them under their own names (`MainManager::selectedSceneName`,
// `LoadingManager::PreviousScene`).
#include <string>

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

/// The one run state of the process.
inline RunState runState;

}  // namespace kk
