#pragma once
// Scripted input for tests and demos: one action a line at a time of the run, fed through the
// same input path as a real finger (Engine::input().queue), one frame at a time.
//
//   # comment
//   6.0 tap 0MainScene:uiCanvas/dish1        press and release on a node's centre, 0.1 s apart
//   7.5 tap -3.2,1.5 0                       ... or on a point, in world units; held 0 s: the
//                                            press and the release come in one frame
//   9.0 drag kitchen/salt kitchen/pot 0.8    press on one, move to the other over 0.8 s, release
//   12 back                                  the device's back key
//
// Times are seconds of unscaled run time (the virtual clock in headless runs), so a paused game
// (time scale 0) does not hold the script up. Nodes are named as for Engine::findNode: "path"
// in the active scene or "Scene:path" in any loaded one, looked up when the action starts.
// Actions run in file order; a gesture whose time has come waits for the one before to end.
#include <optional>
#include <string>
#include <vector>

#include "app/drivers/pointer_gesture.h"
#include "platform/core/math.h"

namespace kk {

class Engine;

struct InputTarget {
    std::string node;  // a node path, or empty for a point
    Vec2 point;        // world units, when `node` is empty
};

/// How long a tap is held when the script does not say.
constexpr double kInputTapHoldSeconds = 0.1;

struct InputAction {
    enum Kind { Tap, Drag, Back };
    double time = 0;
    Kind kind = Tap;
    InputTarget from;
    InputTarget to;                             // drags only
    double seconds = 0.5;                       // a drag's move time
    double holdSeconds = kInputTapHoldSeconds;  // a tap's time from press to release
    int line = 0;
};

/// The largest script read, in bytes; a script is typed by hand or generated for a test, never
/// anywhere near this.
constexpr size_t kInputScriptMaxBytes = 1 << 20;
/// The most characters of a script's own text quoted in an error or log line.
constexpr size_t kInputScriptQuoteChars = 80;

/// Parses a script; false with `error` ("line N: ...") on the first bad line. Times must not
/// go back. Words from the script are quoted to at most kInputScriptQuoteChars characters.
bool parseInputScript(const std::string& text, std::vector<InputAction>& out, std::string& error);

/// Reads and parses the script at `path`: it must be a regular file of at most
/// kInputScriptMaxBytes. False with `error` ("cannot open", "not a regular file", "larger than
/// ...", or the parse error) otherwise, and `out` is left as it was.
bool readInputScript(const std::string& path, std::vector<InputAction>& out, std::string& error);

/// Where a target is on the screen now (pixels, origin top-left): a UI node's rectangle centre,
/// another node's world position, or the point. Null when the node is missing or inactive.
std::optional<Vec2> targetOnScreen(Engine& engine, const InputTarget& target);

/// The pointer gesture of a tap or drag, planned from where its targets are now; null, with
/// `error` set, when a target cannot be found.
std::optional<PointerGesture> gestureFor(Engine& engine, const InputAction& action,
                                         std::string& error);

/// Plays a script: call beforeFrame before each frame with that frame's unscaled length.
class InputScriptPlayer {
  public:
    InputScriptPlayer(Engine& engine, std::vector<InputAction> actions);
    /// Queues the input events of the frame about to run, which lasts `dt` seconds and ends at
    /// the clock's real time plus `dt`.
    void beforeFrame(double dt);
    bool finished() const { return next_ >= actions_.size() && !gesture_; }

  private:
    Engine& engine_;
    std::vector<InputAction> actions_;
    size_t next_ = 0;
    std::optional<PointerGesture> gesture_;
};

/// Plays `actions` during the run from a node that survives scene loads, in windowed and
/// headless runs alike (its events reach the frame after the one that queued them).
void installInputScript(Engine& engine, std::vector<InputAction> actions);

}  // namespace kk
