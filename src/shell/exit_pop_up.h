#pragma once
// The exit question on the back key, asked only while no panel blocks it.
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/time/step_table.h"

namespace kk {

class ExitPopUp : public Component {
  public:
    NodeRef ExitPopBg;
    NodeRef blackTexture;
    NodeRef playOfMainPage;  // hidden while the question shows; may be unassigned
    NodeRef rateOfMainPage;  // likewise
    NodeRef privacyPolicyPanel;
    NodeRef settingsPanel;
    /// Left unassigned, the ad manager's panel (which lives in another scene) blocks instead.
    NodeRef adsPanel;

    void start() override;
    void update() override;
    void YesButton();
    void NoButton();

    static const StepTable<ExitPopUp>& steps();
    static const ComponentType& type();

  private:
    bool blocked() const;
};

}  // namespace kk
