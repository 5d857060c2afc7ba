#pragma once
// A clumsy child: for the first part of a run it does everything wrong through the same input
// path as a real finger: random taps, quick taps (press and release in one frame), long
// presses, drags across the screen and onto wrong targets, drags let go half way, two fingers
// at once, the same thing tapped again and again. What it touches it picks from what is on
// screen at that moment (buttons, colliders, draggable things), so it also taps during fades and
// pours. It never presses back or a kitchen's home button: both leave the kitchen, and a child
// who leaves is another test. A seed gives the same mischief on every run.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/drivers/pointer_gesture.h"
#include "platform/core/math.h"

namespace kk {

class Engine;
class SceneNode;

struct ClumsyOptions {
    unsigned long long seed = 1;
    /// Game seconds of mischief; the player takes over after them.
    double seconds = 40;
};

class ClumsyChild {
  public:
    /// `print` receives one line per piece of mischief.
    ClumsyChild(Engine& engine, ClumsyOptions options,
                std::function<void(const std::string&)> print);
    /// Queues the pointer events of the frame about to run, `dt` s long.
    void beforeFrame(double dt);
    /// Its time is up and every finger is lifted.
    bool finished() const { return done_; }

  private:
    void startNext();
    /// Somewhere a child would touch: a random shown button, collider or draggable thing, or a
    /// random point; in screen pixels.
    Vec2 somewhere();
    Vec2 somethingTouchable(SceneNode** picked = nullptr);
    Vec2 randomPoint();
    double uniform(double lo, double hi);
    int below(int n);

    Engine& engine_;
    ClumsyOptions opt_;
    std::function<void(const std::string&)> print_;
    std::mt19937_64 rng_;
    double elapsed_ = 0;
    double pause_ = 0;
    std::vector<PointerGesture> fingers_;  // running gestures; a second finger is finger 1
    std::vector<Vec2> repeatAt_;           // taps still to come on one spot
    bool done_ = false;
};

}  // namespace kk
