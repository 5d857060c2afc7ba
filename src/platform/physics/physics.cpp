/*
 * Keeps the list of enabled box colliders and answers two questions about it: which box a ray hits
 * first, and which pairs began or stopped touching since the last dispatch. Colliders enter and
 * leave the list as they are enabled and disabled. Rays are tested in each box's local space,
 * triggers by upright rectangles in the world's x and y. The contacts of one dispatch are kept for
 * comparison in the next.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/scene_node.h"

namespace kk {

void BoxCollider::onEnable() { engine().physics().add(*this); }
void BoxCollider::onDisable() { engine().physics().remove(*this); }

void Physics::add(BoxCollider& c) {
    for (auto& r : colliders_)
        if (r.get() == &c) return;
    colliders_.emplace_back(&c);
}

void Physics::remove(BoxCollider& c) {
    // Also sweeps out handles whose collider is gone.
    std::erase_if(colliders_, [&](const Ref<BoxCollider>& r) { return !r || r.get() == &c; });
}

namespace {

// Slab test of a ray against an axis-aligned box in the collider's local space.
std::optional<float> hitBox(const Ray& worldRay, const BoxCollider& c) {
    // The local direction is not normalised again, so `t` means the same along the local and the
    // world ray, whatever the node's scale.
    Affine inv = c.node().worldMatrix().inverse();
    Vec3 o = inv.apply(worldRay.origin);
    Vec3 d = inv.applyLinear(worldRay.direction);
    Vec3 lo = c.center - c.size * 0.5f, hi = c.center + c.size * 0.5f;
    float tmin = -std::numeric_limits<float>::infinity(),
          tmax = std::numeric_limits<float>::infinity();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces can't be divided by its direction; it misses unless
        // its origin lies between them.
        if (std::fabs(ds[i]) < 1e-12f) {
            if (os[i] < los[i] || os[i] > his[i]) return std::nullopt;
            continue;
        }
        float t1 = (los[i] - os[i]) / ds[i], t2 = (his[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        // Equal values still hit, so a box of zero depth can be struck from the front.
        if (tmin > tmax) return std::nullopt;
    }
    // The box lies wholly behind the origin. A ray starting inside gets 0: for a box from -1 to 1
    // and an origin at 0, the range is -1 to 1. From -5 it is 4 to 6, giving 4.
    if (tmax < 0) return std::nullopt;
    return std::max(tmin, 0.0f);
}

struct Box2 {
    float x0, y0, x1, y1;
};

// The upright rectangle around the four corners at the box's centre depth. A 2 by 2 box turned by
// 45 degrees about z is therefore taken as about 2.83 wide and high.
Box2 worldBounds(const BoxCollider& c) {
    Affine m = c.node().worldMatrix();
    Box2 b{1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 4; ++i) {
        Vec3 corner = c.center +
                      Vec3{(i & 1 ? 0.5f : -0.5f) * c.size.x, (i & 2 ? 0.5f : -0.5f) * c.size.y, 0};
        Vec3 w = m.apply(corner);
        b = {std::min(b.x0, w.x), std::min(b.y0, w.y), std::max(b.x1, w.x), std::max(b.y1, w.y)};
    }
    return b;
}

}  // namespace

std::optional<RaycastHit> Physics::raycast(const Ray& ray, uint32_t mask) const {
    std::optional<RaycastHit> best;
    for (auto& r : colliders_) {
        BoxCollider* c = r.get();
        // `mask` has one bit per layer; a collider whose layer bit is missing is passed over. On
        // equal distances the one earlier in the list wins.
        if (!c || !c->isActiveAndEnabled() || !(mask & layerBit(c->node().layer()))) continue;
        auto t = hitBox(ray, *c);
        if (!t) continue;
        // The ray's direction has unit length in world space, so t is a world distance.
        if (!best || *t < best->distance) best = RaycastHit{c, *t, ray.origin + ray.direction * *t};
    }
    return best;
}

void Physics::dispatchTriggers() {
    std::vector<BoxCollider*> live;
    for (auto& r : colliders_)
        if (BoxCollider* c = r.get(); c && c->isActiveAndEnabled()) live.push_back(c);
    // Without a trigger no bounds are needed; `now` stays empty, and the contacts held from before
    // still end below.
    bool anyTrigger = std::any_of(live.begin(), live.end(), [](auto* c) { return c->isTrigger; });
    std::vector<std::pair<Ref<BoxCollider>, Ref<BoxCollider>>> now;
    if (anyTrigger) {
        std::vector<Box2> boxes;
        for (auto* c : live) boxes.push_back(worldBounds(*c));
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                // One trigger in the pair is enough. With `j` above `i`, each pair is met once,
                // and edges that just touch count as overlap.
                if (!live[i]->isTrigger && !live[j]->isTrigger) continue;
                const Box2 &a = boxes[i], &b = boxes[j];
                if (a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1)
                    now.emplace_back(live[i], live[j]);
            }
    }
    auto tell = [](BoxCollider* self, BoxCollider* other, bool enter) {
        // Handles are copied first, because a callback may add, remove or destroy components while
        // the loop runs.
        std::vector<Ref<Component>> targets;
        for (auto& c : self->node().components()) targets.emplace_back(c.get());
        for (auto& t : targets) {
            Component* c = t.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            if (enter)
                c->onTriggerEnter(*other);
            else
                c->onTriggerExit(*other);
        }
    };
    auto key = [](auto& p) {
        return std::make_pair((const BoxCollider*)p.first.get(),
                              (const BoxCollider*)p.second.get());
    };
    std::set<std::pair<const BoxCollider*, const BoxCollider*>> nowSet;
    for (auto& p : now) nowSet.insert(key(p));
    // Ended contacts first, then new ones, each in a fixed order; listeners re-check handles.
    for (auto& p : contactRefs_) {
        // If either collider is gone, neither side hears of the end.
        if (!p.first || !p.second) continue;
        if (nowSet.count(key(p))) continue;
        tell(p.first.get(), p.second.get(), false);
        // Checked again, as the first side's callbacks may have destroyed either collider.
        if (p.first && p.second) tell(p.second.get(), p.first.get(), false);
    }
    for (auto& p : now) {
        if (contacts_.count(key(p))) continue;
        if (p.first && p.second) tell(p.first.get(), p.second.get(), true);
        if (p.first && p.second) tell(p.second.get(), p.first.get(), true);
    }
    // Replaced only after the callbacks, since the loops above compare with the previous dispatch.
    contacts_ = std::move(nowSet);
    contactRefs_ = std::move(now);
}

}  // namespace kk
