#pragma once
// The primary pointer and the back key. Backends and input scripts queue events; at the start of
// each frame they become that frame's events and flags.
#include <vector>

#include "platform/core/math.h"

namespace kk {

struct InputEvent {
    enum Kind { PointerDown, PointerMove, PointerUp, Back };
    Kind kind = PointerMove;
    Vec2 screen;  // pixels, origin top-left
    int finger = 0;
};

class Input {
  public:
    /// Off: only the first finger down counts until it is lifted.
    bool multiTouchEnabled = false;

    void queue(const InputEvent& e);
    /// Takes the queued events as this frame's events.
    void beginFrame();

    const std::vector<InputEvent>& frameEvents() const { return frame_; }
    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerReleasedThisFrame() const { return released_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    bool backPressedThisFrame() const { return back_; }

  private:
    std::vector<InputEvent> queued_, frame_;
    bool pressed_ = false, released_ = false, held_ = false, back_ = false;
    int primaryFinger_ = -1;
    Vec2 position_;
};

}  // namespace kk
