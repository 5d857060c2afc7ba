#pragma once
// The one thing the drag manager knows of an ingredient controller: its `StartWorking` flag,
// switched on when the player grabs the controller's object and off when it is let go. Each of
// the ingredient controller classes derives from this and names its class for the drag rule
// its dish registers (drag_rules.h).
#include <string_view>

namespace kk {

class DragControllable {
  public:
    virtual ~DragControllable() = default;

    /// True while the player holds this controller's object (set by the drag manager; cleared
    /// by the controller itself when it takes a drop over).
    bool StartWorking = false;

    /// The controller's class name as the drag rules spell it, e.g. "WaterAdditionController".
    virtual std::string_view dragControllerClass() const = 0;
};

}  // namespace kk
