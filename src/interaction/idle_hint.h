#pragma once
// A pointing hand for the moments a kitchen's own hand does not cover, such as the menu's dish
// buttons and the bites of the finale: after `delay` seconds of game time without a press, the
// hand shows over the next target that takes taps, and moves on to the next one every
// `cycleSeconds`. A press anywhere hides it and starts the wait again. Targets that are not
// shown, or whose collider or button is switched off, are skipped; with none left the hand hides.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_node.h"

namespace kk {

class IdleHint : public Component {
  public:
    NodeRef hand;
    std::vector<NodeRef> targets;
    float delay = 3.0f;
    float cycleSeconds = 2.0f;
    /// Where the hand's node goes from a target's pivot, world units: the hand picture's
    /// fingertip then rests on the target's middle.
    Vec3 offset{0.25f, -0.25f, 0};

    void start() override;
    void update() override;
    void onDisable() override;
    /// The target the hand shows over now, or null while it is hidden.
    SceneNode* pointingAt() const { return current_.get(); }
    static const ComponentType& type();

  private:
    static bool takesTaps(const SceneNode& n);
    void hide();
    void pointAtNext();

    double idle_ = 0;
    double shownFor_ = 0;
    size_t next_ = 0;
    NodeRef current_;
};

}  // namespace kk
