/*
 * Filters pointer events as they are queued, then turns the queue into one frame's event list,
 * flags and position.
 */
#include "platform/ui/input.h"

namespace kk {

void Input::queue(const InputEvent& e) {
    if (e.kind == InputEvent::Back) {
        queued_.push_back(e);
        return;
    }
    // The first finger down owns the pointer until its own release; other fingers' events are
    // dropped here and never reach a frame.
    if (!multiTouchEnabled) {
        if (e.kind == InputEvent::PointerDown) {
            if (primaryFinger_ != -1) return;
            primaryFinger_ = e.finger;
        } else if (e.finger != primaryFinger_) {
            return;
        } else if (e.kind == InputEvent::PointerUp) {
            primaryFinger_ = -1;
        }
    }
    queued_.push_back(e);
}

void Input::beginFrame() {
    frame_.swap(queued_);
    queued_.clear();
    // Only held_ and position_ carry over between frames. A tap within one frame sets both
    // pressed_ and released_ and leaves held_ false.
    pressed_ = released_ = back_ = false;
    for (auto& e : frame_) {
        switch (e.kind) {
            case InputEvent::PointerDown:
                pressed_ = true;
                held_ = true;
                position_ = e.screen;
                break;
            case InputEvent::PointerMove:
                position_ = e.screen;
                break;
            case InputEvent::PointerUp:
                released_ = true;
                held_ = false;
                position_ = e.screen;
                break;
            case InputEvent::Back:
                back_ = true;
                break;
        }
    }
}

}  // namespace kk
