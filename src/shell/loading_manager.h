#pragma once
// The loading screen between the menu and a kitchen: banner, breathing title, every kitchen loop
// stopped (the music plays on), an interstitial asked for at 1.5 s and the chosen scene at 4 s.
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/render/assets.h"
#include "run/run_state.h"

namespace kk {

class LoadingManager : public Component {
  public:
    /// "0MainScene" while the player has just been brought to the menu by the ad manager's
    /// start-up; cleared by the next loading screen at 4 s (see RunState).
    static std::string& PreviousScene(Engine& e) { return runState(e).PreviousScene; }

    NodeRef loadingPanel;
    SpriteRef loadingSp;
    NodeRef title;

    void start() override;
    static const ComponentType& type();

  private:
    Routine ShowAds();
    Routine NextSceneShow();
};

}  // namespace kk
