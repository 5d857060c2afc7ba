/*
 * Draws a node above the scenery while it is moved, by switching a SortingGroup on and off. The
 * lift and land functions count trips in a CarriedObject on the node, and liftFor records an end
 * time; apply turns either one into the group's state. The component's own update ends a timed
 * lift once no trip is left.
 */
#include "interaction/carry.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_node.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/ui_components.h"

namespace kk {

const ComponentType& CarriedObject::type() {
    static const ComponentType t = TypeBuilder<CarriedObject>("CarriedObject").build();
    return t;
}

void CarriedObject::apply() {
    const bool up = trips > 0 || engine().clock().time() < liftedUntil;
    // Held between calls (this runs every frame of a landed object's life): looked up again
    // only once the one held is gone or going.
    SortingGroup* g = group_.get();
    if (!g || g->destroyPending()) {
        g = node().getComponent<SortingGroup>();
        group_ = g;
    }
    // A node that is down and has no group needs none, so one is created just when a lift first
    // asks for it.
    if (!g && !up) return;
    if (!g) group_ = g = &node().addComponent<SortingGroup>();
    g->sortingOrder = carry::kCarriedOrder;
    g->setEnabled(up);
}

void CarriedObject::update() {
    // With trips open the group is already on, and the land that ends the last one calls apply
    // itself; what is left to watch here is the clock.
    if (trips == 0) apply();
}

namespace carry {

namespace {
CarriedObject& bookOf(SceneNode& n) {
    if (auto* c = n.getComponent<CarriedObject>()) return *c;
    return n.addComponent<CarriedObject>();
}
}  // namespace

void lift(SceneNode* n) {
    if (!n) return;
    CarriedObject& c = bookOf(*n);
    ++c.trips;
    c.apply();
}

void land(SceneNode* n) {
    if (!n) return;
    auto* c = n->getComponent<CarriedObject>();
    if (!c || c->trips == 0) return;
    --c->trips;
    c->apply();
}

void liftFor(SceneNode* n, float seconds) {
    if (!n) return;
    CarriedObject& c = bookOf(*n);
    // The later end wins, so a 0.2 s lift asked for during a 1 s one does not cut it short.
    c.liftedUntil = std::max(c.liftedUntil, c.engine().clock().time() + double(seconds));
    c.apply();
}

bool lifted(const SceneNode* n) {
    if (!n) return false;
    auto* g = n->getComponent<SortingGroup>();
    return g && g->enabled() && n->getComponent<CarriedObject>();
}

}  // namespace carry
}  // namespace kk
