#pragma once
// The main menu's start-up (music once per run, banner, stove sound, the button layer after 1 s,
// the breathing character) and the run-wide state of the scene flow.
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/time/step_table.h"
#include "run/run_state.h"

namespace kk {

class MainManager : public Component {
  public:
    /// The scene choice, start-up mark and music mark of the run that `e` runs (see RunState).
    static std::string& selectedSceneName(Engine& e) { return runState(e).selectedSceneName; }
    static bool& showAdNow(Engine& e) { return runState(e).showAdNow; }
    static bool& isInstentitated(Engine& e) { return runState(e).isInstentitated; }

    NodeRef character2;
    NodeRef uiCanvas;
    NodeRef privacyPolicyPanal;

    void start() override;
    void PlayFirePs();
    void EnableUICanvas();
    void ShowAds();

    static const StepTable<MainManager>& steps();
    static const ComponentType& type();
};

}  // namespace kk
