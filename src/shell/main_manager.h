#pragma once
// The main menu's start-up (music once per run, banner, stove sound, the button layer after 1 s,
// the breathing character) and the run-wide state of the scene flow.
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/time/step_table.h"

namespace kk {

class MainManager : public Component {
public:
    /// The scene the loading screen opens when its wait is over; empty until a button chose one.
    static std::string selectedSceneName;
    /// A button asked for "0MainScene" through the loading screen; consumed by GenericFunctions.
    static bool showAdNow;
    /// The menu has started the background music in this run.
    static bool isInstentitated;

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
