/*
 * Each frame is spent in one of two states: with no target held, idle time adds up towards
 * `delay`; with one held, shown time adds up towards `cycleSeconds`. Both end in pointAtNext(),
 * which searches the targets as a ring. A press or a fruitless search goes through hide(), which
 * zeroes both counters but keeps `next_`, so the next hint carries on down the list.
 */
#include "interaction/idle_hint.h"

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"

namespace kk {

const ComponentType& IdleHint::type() {
    static const ComponentType t = TypeBuilder<IdleHint>("IdleHint")
                                       .field("hand", &IdleHint::hand)
                                       .field("targets", &IdleHint::targets)
                                       .field("delay", &IdleHint::delay)
                                       .field("cycleSeconds", &IdleHint::cycleSeconds)
                                       .field("offset", &IdleHint::offset)
                                       .build();
    return t;
}

// A button, when present, decides alone: the collider of such a node is not looked at.
bool IdleHint::takesTaps(const SceneNode& n) {
    if (!n.activeInHierarchy()) return false;
    if (auto* b = n.getComponent<Button>()) return b->interactable && b->enabled();
    if (auto* c = n.getComponent<BoxCollider>()) return c->enabled();
    return false;
}

void IdleHint::start() { hide(); }

void IdleHint::onDisable() { hide(); }

void IdleHint::hide() {
    current_.reset();
    idle_ = 0;
    shownFor_ = 0;
    if (SceneNode* h = hand.get()) h->setActive(false);
}

void IdleHint::pointAtNext() {
    const size_t n = targets.size();
    // With 3 targets and `next_` 2 the order is 2, 0, 1; if 0 is the first to take taps, `i` is 1
    // and `next_` becomes (2 + 1 + 1) % 3 = 1. An empty list never reaches the modulo.
    for (size_t i = 0; i < n; ++i) {
        SceneNode* t = targets[(next_ + i) % n].get();
        if (!t || !takesTaps(*t)) continue;
        next_ = (next_ + i + 1) % n;
        current_ = t;
        shownFor_ = 0;
        if (SceneNode* h = hand.get()) {
            h->setActive(true);
            h->setWorldPosition(t->worldPosition() + offset);
        }
        return;
    }
    hide();
}

void IdleHint::update() {
    if (engine().input().pointerPressedThisFrame()) {
        hide();
        return;
    }
    const double dt = engine().clock().deltaTime();
    if (SceneNode* t = current_.get(); current_.assigned() && (!t || !takesTaps(*t))) {
        pointAtNext();  // its target was taken or went away
        return;
    }
    if (!current_.assigned()) {
        idle_ += dt;
        if (idle_ >= delay) pointAtNext();
        return;
    }
    shownFor_ += dt;
    if (shownFor_ >= cycleSeconds) pointAtNext();
}

}  // namespace kk
