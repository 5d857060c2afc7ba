/*
 * Plans a gesture as a list of timed key points and plays it back against the frames' lengths. The
 * constructor, moveTo and hold only append keys; feed then advances the elapsed time and queues
 * what the pointer does there, reading the place from positionAt.
 */
#include "app/drivers/pointer_gesture.h"

#include <algorithm>

#include "platform/ui/input.h"

namespace kk {

PointerGesture::PointerGesture(Vec2 pressAt, int finger) : finger_(finger) {
    keys_.push_back({0, pressAt});
}

PointerGesture PointerGesture::tap(Vec2 at, double holdSeconds) {
    PointerGesture g(at);
    g.hold(holdSeconds);
    return g;
}

// Key times add up, so the last one is the whole duration; clamping negative seconds to 0 keeps
// them from going back.
PointerGesture& PointerGesture::moveTo(Vec2 to, double seconds) {
    keys_.push_back({keys_.back().time + std::max(0.0, seconds), to});
    return *this;
}

PointerGesture& PointerGesture::hold(double seconds) { return moveTo(keys_.back().at, seconds); }

Vec2 PointerGesture::positionAt(double t) const {
    if (t <= keys_.front().time) return keys_.front().at;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const Key& a = keys_[i - 1];
        const Key& b = keys_[i];
        if (t > b.time) continue;
        const double span = b.time - a.time;
        const float u = span > 0 ? static_cast<float>((t - a.time) / span) : 1.0f;
        return a.at + (b.at - a.at) * u;
    }
    return keys_.back().at;
}

bool PointerGesture::feed(Input& input, double dt) {
    if (finished_) return false;
    if (!started_) {
        // The press is time 0, so this frame's dt is not added.
        started_ = true;
        input.queue({InputEvent::PointerDown, keys_.front().at, finger_});
        if (duration() <= 0) {
            finished_ = true;
            input.queue({InputEvent::PointerUp, keys_.back().at, finger_});
        }
        return true;
    }
    elapsed_ += dt;
    // A small tolerance: durations summed from 1/60 s frames land on their end exactly.
    if (elapsed_ + 1e-9 >= duration()) {
        elapsed_ = duration();
        finished_ = true;
        input.queue({InputEvent::PointerUp, keys_.back().at, finger_});
        return true;
    }
    input.queue({InputEvent::PointerMove, position(), finger_});
    return true;
}

void PointerGesture::releaseNow(Input& input) {
    if (finished_) return;
    finished_ = true;
    // A gesture never fed has pressed nothing, so it ends without a release.
    if (started_) input.queue({InputEvent::PointerUp, position(), finger_});
}

}  // namespace kk
