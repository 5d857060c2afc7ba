#pragma once
// A consent panel and a privacy panel a scene can carry: either answer is stored and starts the
// ads; a stored answer starts them at once.
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/time/step_table.h"

namespace kk {

class ConcentAndPolicy : public Component {
  public:
    NodeRef consentPanel;
    NodeRef privacyPanel;

    void start() override;
    void Accept();
    void Decline();
    void ShowPrivacy();
    void PrivacyOkay();

    static const StepTable<ConcentAndPolicy>& steps();
    static const ComponentType& type();

  private:
    void answer(int value);
};

}  // namespace kk
