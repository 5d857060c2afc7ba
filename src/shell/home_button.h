#pragma once
// A kitchen's way home: its home button and the back key both go to the menu through the
// loading screen, as the next button does, with no dish finished. Back does nothing while
// something covers the kitchen (the grown-up gate, the ad panel, a panel of the scene, a fade
// between stages) or the game is paused, and one trip is all a kitchen makes: a second press,
// of either, or a scene change already asked for, is ignored.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/time/step_table.h"

namespace kk {

class HomeButton : public Component {
  public:
    /// Panels of the scene under which back does nothing (a settings panel, say); may be empty.
    std::vector<NodeRef> blockingPanels;

    void update() override;
    /// Goes to the menu through the loading screen, once. Bound to the button's click.
    void GoHome();
    /// True once this kitchen's trip home has been asked for.
    bool leaving() const { return leaving_; }

    static const StepTable<HomeButton>& steps();
    static const ComponentType& type();

  private:
    bool backBlocked() const;
    bool leaving_ = false;
};

}  // namespace kk
