#pragma once
// A planned gesture of the primary pointer (press, straight moves, holds, release), fed into
// the engine's input one frame at a time: the same path a real finger takes.
#include <vector>

#include "platform/core/math.h"

namespace kk {

class Input;

class PointerGesture {
  public:
    /// A gesture that presses at `pressAt` (screen pixels, origin top-left), with the primary
    /// pointer or another finger.
    explicit PointerGesture(Vec2 pressAt, int finger = 0);
    /// A press and a release at one point, `holdSeconds` apart; at 0 both come in one frame.
    static PointerGesture tap(Vec2 at, double holdSeconds = 0.1);

    /// Then moves in a straight line to `to` over `seconds`.
    PointerGesture& moveTo(Vec2 to, double seconds);
    /// Then stays where it is for `seconds`.
    PointerGesture& hold(double seconds);

    /// Queues the events of the frame about to run, which lasts `dt` seconds: the press on the
    /// first call, a move on each later one, and the release once the plan has run out (on the
    /// first call too, for a gesture of no length).
    /// Returns false, queuing nothing, once the gesture is over.
    bool feed(Input& input, double dt);
    /// Releases at once where the pointer is now.
    void releaseNow(Input& input);

    bool pressed() const { return started_; }
    bool finished() const { return finished_; }
    double duration() const { return keys_.back().time; }
    /// Seconds since the press.
    double elapsed() const { return elapsed_; }
    /// Where the pointer is at `seconds` after the press.
    Vec2 positionAt(double seconds) const;
    Vec2 position() const { return positionAt(elapsed_); }

  private:
    struct Key {
        double time;
        Vec2 at;
    };
    std::vector<Key> keys_;
    double elapsed_ = 0;
    bool started_ = false;
    bool finished_ = false;
    int finger_ = 0;
};

}  // namespace kk
