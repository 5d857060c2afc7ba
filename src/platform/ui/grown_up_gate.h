#pragma once
// The grown-up gate: a puzzle without text that stands before every address the game opens (a
// store page, a web page). Four shapes stand in a row above a row of their outlines in a random
// order; a grown-up drags each shape onto its outline, filling the outlines from left to right.
// Any other drop onto an outline fails the gate. Dropping shapes at random passes about once in
// 576 (16 x 9 x 4 x 1 choices of shape and outline). A close control leaves it. While it shows,
// the game's time stands still and nothing under it takes a press; whichever way it ends, the
// time scale goes back to what it was, so the game is where it was left (its pause, its panels,
// the sounds that follow the pause).
#include <array>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_node.h"

namespace kk {

class Engine;
class GrownUpGate;

/// Opens `url` once a grown-up has passed the gate: shows the gate now, and opens the address in
/// the frame the last shape lands on its outline. With the gate switched off
/// (OsServices::gateRequired false) the address opens at once, as does the error of an address
/// the OS layer refuses, with no gate shown. A request while a gate already shows is logged and
/// dropped. `onPassed` runs once, right after the address was handed on (at once without a gate),
/// and never when the gate fails, is left or is torn down. Returns the gate shown, or null.
GrownUpGate* openThroughGate(Engine& engine, std::string url,
                             std::function<void()> onPassed = {});

class GrownUpGate : public Component {
  public:
    static constexpr int kShapes = 4;
    /// The shapes, in the order of their row: their node names and their pictures'
    /// ("art/ui/gate_<name>.png", the outline "art/ui/gate_<name>_outline.png").
    static constexpr std::array<const char*, kShapes> kShapeNames{"star", "heart", "moon", "drop"};
    /// Drawn above everything else, the ads' canvas included.
    static constexpr int kSortingOrder = 30000;
    /// Name of the gate's root node in the active scene; its parts are "panel/close",
    /// "panel/<shape>" and "panel/<shape>Outline".
    static constexpr const char* kNodeName = "grownUpGate";

    enum class State { Showing, Passed, Failed, Abandoned };

    /// The gate showing in the active scene, or null.
    static GrownUpGate* showing(Engine& engine);

    const std::string& url() const { return url_; }
    State state() const { return state_; }
    /// The shape (an index of kShapeNames) whose outline stands at `slot`, 0 the leftmost.
    int outlineAt(int slot) const { return order_[slot]; }
    /// How many outlines, from the left, hold their shape.
    int filled() const { return filled_; }
    /// Ends the gate as left by its close control: nothing opens, the time scale is restored.
    /// Does nothing once the gate has ended.
    void abandon();

    void update() override;
    void onDestroy() override;

  private:
    friend GrownUpGate* openThroughGate(Engine& engine, std::string url,
                                        std::function<void()> onPassed);
    void build(std::string url);
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    void drop(int shape, Vec2 screen);
    void finish(State how);
    void followCamera();
    Vec3 home(int shape) const;

    std::string url_;
    std::function<void()> onPassed_;
    State state_ = State::Showing;
    float timeScaleBefore_ = 1.0f;
    uint64_t shownFrame_ = 0;
    std::array<int, kShapes> order_{0, 1, 2, 3};
    int filled_ = 0;
    std::array<NodeRef, kShapes> shapes_;
    std::array<NodeRef, kShapes> outlines_;  // by slot, left to right
    int dragged_ = -1;
    Vec3 grabOffset_{};
};

}  // namespace kk
