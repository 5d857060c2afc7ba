#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/number_text.h"
#include "platform/core/scene_node.h"
#include "platform/time/clock.h"

namespace kk {
namespace {

constexpr double kEps = Clock::kDueEpsilon;

// Seconds given as float mean the decimal they were written as: 0.3f is 0.3 s, not
// 0.30000001 s. Otherwise a loop whose pass is a whole number of frames would slip by the
// float's rounding error every pass, and a ping-pong run for thousands of passes would stop
// landing on its end values. Negative and NaN count as 0.
double toSeconds(float s) {
    if (!(s > 0)) return 0;
    double d = s;
    parseDecimal(shortestDecimal(s), d);  // the shortest digits that read back as s
    return d;
}

// Signed difference to - from of two angles in degrees, wrapped to (-180, 180].
float shortestDelta(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Interpolation that lands exactly on both end values at the ends of a pass.
float mix(float a, float b, float t, float eased) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return lerp(a, b, eased);
}
Vec3 mix(Vec3 a, Vec3 b, float t, float eased) {
    return {mix(a.x, b.x, t, eased), mix(a.y, b.y, t, eased), mix(a.z, b.z, t, eased)};
}

Vec3 readStart(const SceneNode& n, TweenProp p) {
    switch (p) {
        case TweenProp::WorldPosition:
        case TweenProp::Jump:
            return n.worldPosition();
        case TweenProp::LocalPosition:
            return n.localPosition();
        case TweenProp::AnchoredX:
            return {n.anchoredPosition().x, 0, 0};
        case TweenProp::AnchoredY:
            return {n.anchoredPosition().y, 0, 0};
        case TweenProp::AnchoredZ:
            return {n.anchoredPosition().z, 0, 0};
        case TweenProp::LocalScale:
            return n.localScale();
        case TweenProp::WorldEuler:
            return n.worldEuler();
        case TweenProp::LocalEuler:
            return n.localEuler();
        case TweenProp::Value:
            break;
    }
    return {};
}

}  // namespace

Tween& Tween::ownedBy(Component& owner) {
    owner_ = &owner;
    return *this;
}

TweenEngine::TweenEngine(Clock& clock) : clock_(clock) {}
TweenEngine::~TweenEngine() = default;

TweenHandle TweenEngine::add(TweenProp prop, Ref<SceneNode> target, Vec3 to, float seconds) {
    auto tw = std::make_unique<Tween>();
    tw->id_ = nextId_++;
    tw->prop_ = prop;
    tw->target_ = std::move(target);
    tw->seconds_ = toSeconds(seconds);
    tw->to_ = to;
    tw->startTime_ = clock_.time();
    tw->createdFrame_ = clock_.frame();
    TweenHandle h{tw->id_};
    tweens_.push_back(std::move(tw));
    return h;
}

TweenHandle TweenEngine::moveTo(Ref<SceneNode> node, Vec3 to, float seconds) {
    if (!node) return {};
    return add(TweenProp::WorldPosition, std::move(node), to, seconds);
}

TweenHandle TweenEngine::moveLocalTo(Ref<SceneNode> node, Vec3 to, float seconds) {
    if (!node) return {};
    return add(TweenProp::LocalPosition, std::move(node), to, seconds);
}

TweenHandle TweenEngine::anchoredXTo(Ref<SceneNode> node, float x, float seconds) {
    if (!node) return {};
    return add(TweenProp::AnchoredX, std::move(node), {x, 0, 0}, seconds);
}

TweenHandle TweenEngine::anchoredYTo(Ref<SceneNode> node, float y, float seconds) {
    if (!node) return {};
    return add(TweenProp::AnchoredY, std::move(node), {y, 0, 0}, seconds);
}

TweenHandle TweenEngine::anchoredZTo(Ref<SceneNode> node, float z, float seconds) {
    if (!node) return {};
    return add(TweenProp::AnchoredZ, std::move(node), {z, 0, 0}, seconds);
}

TweenHandle TweenEngine::scaleTo(Ref<SceneNode> node, Vec3 to, float seconds) {
    if (!node) return {};
    return add(TweenProp::LocalScale, std::move(node), to, seconds);
}

TweenHandle TweenEngine::rotateTo(Ref<SceneNode> node, Vec3 eulerWorld, float seconds) {
    if (!node) return {};
    return add(TweenProp::WorldEuler, std::move(node), eulerWorld, seconds);
}

TweenHandle TweenEngine::rotateLocalTo(Ref<SceneNode> node, Vec3 eulerLocal, float seconds) {
    if (!node) return {};
    return add(TweenProp::LocalEuler, std::move(node), eulerLocal, seconds);
}

TweenHandle TweenEngine::jumpTo(Ref<SceneNode> node, Vec3 to, float height, float seconds) {
    if (!node) return {};
    TweenHandle h = add(TweenProp::Jump, std::move(node), to, seconds);
    tweens_.back()->height_ = height;
    return h;
}

TweenHandle TweenEngine::value(Ref<SceneNode> owner, float from, float to, float seconds,
                               std::function<void(float)> onUpdate) {
    if (owner.assigned() && !owner) return {};
    TweenHandle h = add(TweenProp::Value, std::move(owner), {to, 0, 0}, seconds);
    Tween& tw = *tweens_.back();
    tw.from_ = {from, 0, 0};
    tw.onUpdate = std::move(onUpdate);
    return h;
}

TweenHandle TweenEngine::value(Component& owner, float from, float to, float seconds,
                               std::function<void(float)> onUpdate) {
    if (!owner.isActiveAndEnabled()) return {};
    TweenHandle h = value(Ref<SceneNode>(&owner.node()), from, to, seconds, std::move(onUpdate));
    if (Tween* t = get(h)) t->ownedBy(owner);
    return h;
}

Tween* TweenEngine::find(uint64_t id) const {
    auto it =
        std::lower_bound(tweens_.begin(), tweens_.end(), id,
                         [](const std::unique_ptr<Tween>& t, uint64_t v) { return t->id_ < v; });
    if (it == tweens_.end() || (*it)->id_ != id || (*it)->removed_) return nullptr;
    return it->get();
}

Tween* TweenEngine::get(TweenHandle h) { return h ? find(h.id) : nullptr; }

bool TweenEngine::active(TweenHandle h) const { return h && find(h.id) != nullptr; }

size_t TweenEngine::count() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->removed_; }));
}

std::vector<const SceneNode*> TweenEngine::targets(bool endlessOnly) const {
    std::vector<const SceneNode*> out;
    for (const auto& t : tweens_)
        if (!t->removed_ && (!endlessOnly || t->loops < 0)) out.push_back(t->target_.get());
    return out;
}

void TweenEngine::markRemoved(Tween& tw) {
    tw.removed_ = true;
    removals_ = true;
}

void TweenEngine::remove(Tween& tw) {
    markRemoved(tw);
    if (!advancing_) compact();
}

void TweenEngine::compact() {
    if (!removals_) return;  // spares a frame without endings a second walk over every tween
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->removed_; });
    removals_ = false;
}

void TweenEngine::cancel(TweenHandle h) {
    if (Tween* tw = get(h)) remove(*tw);
}

void TweenEngine::cancelAll(const SceneNode* node) {
    if (!node) return;  // would otherwise match ownerless value tweens
    for (auto& t : tweens_)
        if (t->target_.get() == node) markRemoved(*t);
    if (!advancing_) compact();
}

void TweenEngine::cancelAllOf(const Component& owner) {
    for (auto& t : tweens_)
        if (t->owner_.get() == &owner) markRemoved(*t);
    if (!advancing_) compact();
}

void TweenEngine::clear() {
    for (auto& t : tweens_) markRemoved(*t);
    if (!advancing_) compact();
}

void TweenEngine::advance() {
    if (advancing_) return;
    advancing_ = true;
    // Drops the marked tweens even if a callback throws.
    struct Finish {
        TweenEngine& e;
        ~Finish() {
            e.advancing_ = false;
            e.compact();
        }
    } finish{*this};

    const uint64_t frame = clock_.frame();
    const size_t n = tweens_.size();  // callbacks may append; those wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Tween& tw = *tweens_[i];  // owned through a pointer, so appends do not move it
        if (tw.removed_ || tw.createdFrame_ >= frame) continue;
        step(tw);
    }
}

bool TweenEngine::ownerGone(const Tween& tw) {
    if (!tw.owner_.assigned()) return false;
    const Component* c = tw.owner_.get();
    return !c || !c->isActiveAndEnabled();
}

void TweenEngine::step(Tween& tw) {
    SceneNode* node = tw.target_.get();
    if ((tw.target_.assigned() && !node) || ownerGone(tw)) {
        markRemoved(tw);  // the node or the owner of the callbacks is gone: end quietly
        return;
    }

    // Elapsed time from the start on the clock, never summed from frame deltas.
    double elapsed = clock_.time() - tw.startTime_;
    if (!tw.started_) {
        tw.delay_ = toSeconds(tw.delay);
        if (elapsed + kEps < tw.delay_) return;
        tw.started_ = true;
        if (tw.prop_ != TweenProp::Value) tw.from_ = readStart(*node, tw.prop_);
    }
    elapsed = std::max(0.0, elapsed - tw.delay_);

    const bool pingPong = tw.loop == LoopMode::PingPong;
    const int64_t passes = tw.loop == LoopMode::Once ? 1 : tw.loops == 0 ? 1 : tw.loops;
    const double d = tw.seconds_;
    bool done = !(d > 0);
    double t = 1;
    if (!done) {
        // The epsilon puts a frame that lands on a pass boundary in the next pass, exactly at
        // its beginning, so loops hit their end values exactly however long they run.
        const double pass = std::floor((elapsed + kEps) / d);
        if (passes > 0 && pass >= static_cast<double>(passes)) {
            done = true;
        } else {
            double local = elapsed - pass * d;
            if (local < kEps) local = 0;
            t = local / d;
            if (pingPong && std::fmod(pass, 2.0) != 0) t = 1 - t;
        }
    }
    if (done) {
        const int64_t last = passes > 0 ? passes - 1 : 0;
        t = pingPong && last % 2 != 0 ? 0 : 1;
    }

    const float out = apply(tw, node, static_cast<float>(t));
    if (tw.onUpdate) runGuarded([&] { tw.onUpdate(out); });
    if (!done || tw.removed_) return;  // a callback may have cancelled it
    markRemoved(tw);
    if (tw.target_.assigned() && !tw.target_.get()) return;  // onUpdate destroyed the node
    if (ownerGone(tw)) return;                               // or its owner
    if (tw.onComplete) {
        auto complete = std::move(tw.onComplete);
        runGuarded(complete);
    }
}

float TweenEngine::apply(Tween& tw, SceneNode* node, float t) {
    const float eased = ease(tw.ease, t);
    const Vec3 a = tw.from_, b = tw.to_;
    switch (tw.prop_) {
        case TweenProp::WorldPosition:
            node->setWorldPosition(mix(a, b, t, eased));
            break;
        case TweenProp::LocalPosition:
            node->setLocalPosition(mix(a, b, t, eased));
            break;
        case TweenProp::LocalScale:
            node->setLocalScale(mix(a, b, t, eased));
            break;
        case TweenProp::AnchoredX:
        case TweenProp::AnchoredY:
        case TweenProp::AnchoredZ: {
            Vec3 p = node->anchoredPosition();
            const float v = mix(a.x, b.x, t, eased);
            if (tw.prop_ == TweenProp::AnchoredX) p.x = v;
            if (tw.prop_ == TweenProp::AnchoredY) p.y = v;
            if (tw.prop_ == TweenProp::AnchoredZ) p.z = v;
            node->setAnchoredPosition(p);
            break;
        }
        case TweenProp::WorldEuler:
        case TweenProp::LocalEuler: {
            // Interpolate towards the nearest equivalent angle, but finish on the angle asked for.
            const Vec3 near{a.x + shortestDelta(a.x, b.x), a.y + shortestDelta(a.y, b.y),
                            a.z + shortestDelta(a.z, b.z)};
            const Vec3 v = t >= 1 ? b : mix(a, near, t, eased);
            if (tw.prop_ == TweenProp::WorldEuler)
                node->setWorldEuler(v);
            else
                node->setLocalEuler(v);
            break;
        }
        case TweenProp::Jump: {
            Vec3 v = mix(a, b, t, eased);
            if (t > 0 && t < 1) v.y += 4 * tw.height_ * t * (1 - t);
            node->setWorldPosition(v);
            break;
        }
        case TweenProp::Value:
            return mix(a.x, b.x, t, eased);
    }
    return eased;
}

}  // namespace kk
