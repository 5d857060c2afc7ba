#pragma once
// The menu's five dish buttons: they breathe in step, and a button can open a scene directly.
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/time/step_table.h"

namespace kk {

class SelectionManger : public Component {
  public:
    NodeRef dish1, dish2, dish3, dish4, dish5;

    void start() override;
    /// Loads `sceneName` at once: no loading screen, no sound, no stored name.
    void loadSelectionScene(const std::string& sceneName);

    static const StepTable<SelectionManger>& steps();
    static const ComponentType& type();
};

}  // namespace kk
