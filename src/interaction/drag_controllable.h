#pragma once
// The one thing the drag manager knows of an ingredient controller: its `StartWorking` flag,
// switched on when the player grabs the controller's object and off when it is let go. Each of
// the ingredient controller classes derives from this and names its class for the drag
// manager's object-name table.
#include <string_view>

namespace kk {

class SceneNode;

class DragControllable {
  public:
    virtual ~DragControllable() = default;

    /// True while the player holds this controller's object (set by the drag manager; cleared
    /// by the controller itself when it takes a drop over).
    bool StartWorking = false;

    /// The controller's class name as the object-name table spells it, e.g.
    /// "WaterAdditionController".
    virtual std::string_view dragControllerClass() const = 0;
};

/// The controller class whose flag is switched for a grabbed object of this name, or an empty
/// view when the name selects none (the object is then only dragged and put back).
std::string_view dragControllerClassFor(std::string_view objectName);

/// The controller on `node` itself that the object-name table selects for the node's name, or
/// nullptr (no name in the table, or that controller is not on the node).
DragControllable* dragControllerOn(SceneNode& node);

}  // namespace kk
