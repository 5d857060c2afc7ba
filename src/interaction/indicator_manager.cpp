/*
 * Runs the hint as two endless tweens started together on enabling: one slides the first child to
 * the target, the other breathes the alpha of a ring parented to that target. The ring is made
 * once on first need, then only hidden and shown again. Disabling cancels both tweens before it
 * resets what they were writing.
 */
#include "interaction/indicator_manager.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/ui_components.h"

namespace kk {

const ComponentType& IndicatorManager::type() {
    static const ComponentType t = TypeBuilder<IndicatorManager>("IndicatorManager")
                                       .field("finalPos", &IndicatorManager::finalPos)
                                       .requireChildren({0})
                                       .build();
    return t;
}

// The ring's picture is read with the scene, not in the middle of play.
void IndicatorManager::awake() { glowSprite_ = engine().assets().sprite(kGlowSprite); }

// Searches the target's children by name instead of keeping a pointer, so hints that share a
// target find and reuse the same ring.
SceneNode* IndicatorManager::glow() const {
    SceneNode* to = finalPos.get();
    if (!to) return nullptr;
    for (int i = 0; i < to->childCount(); ++i)
        if (to->child(i)->name == kGlowName) return to->child(i);
    return nullptr;
}

SceneNode* IndicatorManager::showGlow() {
    SceneNode* to = finalPos.get();
    if (!to) return nullptr;
    SceneNode* g = glow();
    if (!g) {
        g = &engine().createNode(kGlowName, to);
        g->addComponent<Canvas>().sortingOrder = kGlowOrder;
        auto& img = g->addComponent<UiImage>();
        img.sprite = glowSprite_ ? glowSprite_ : engine().assets().sprite(kGlowSprite);
        img.raycastTarget = false;
    }
    // Upright and of one size whatever the target's own turn and scale.
    const Vec3 s = to->lossyScale();
    // Cancels the target's scale: at 0.5 the ring gets 2, so it still measures 1.8 units in the
    // world. A scale near zero gives 1, as dividing by it would blow the ring up.
    auto inv = [](float v) { return std::fabs(v) > 1e-4f ? 1.0f / v : 1.0f; };
    g->setLocalPosition(Vec3::zero());
    g->setLocalScale({inv(s.x), inv(s.y), 1});
    g->setWorldEuler(Vec3::zero());
    g->rect().size = {kGlowSize, kGlowSize};
    if (auto* img = g->getComponent<UiImage>()) img->color = {1, 1, 1, kGlowFaint};
    g->setActive(true);
    return g;
}

void IndicatorManager::onEnable() {
    SceneNode* p = pointer();
    if (!p) return;
    p->setActive(true);
    SceneNode* to = finalPos.get();
    if (!to) return;
    TweenEngine& tweens = engine().tweens();
    tweens.cancel(move_);
    move_ = tweens.moveTo(p, to->worldPosition(), kPassSeconds);
    if (Tween* tw = tweens.get(move_)) tw->setLoops(-1, LoopMode::Restart);
    tweens.cancel(breath_);
    if (SceneNode* g = showGlow()) {
        // The tween may outlive the ring, which goes with its target, so each step looks it up
        // through a reference and skips it once gone.
        Ref<SceneNode> ring = g;
        breath_ = tweens.value(*this, kGlowFaint, kGlowStrong, kGlowBreathSeconds, [ring](float a) {
            if (SceneNode* n = ring.get())
                if (auto* img = n->getComponent<UiImage>()) img->color.a = a;
        });
        // 0.75 s up and 0.75 s back make one breath last 1.5 s, the same as one pass of the
        // pointer.
        if (Tween* tw = tweens.get(breath_)) tw->setLoops(-1, LoopMode::PingPong);
    }
}

void IndicatorManager::onDisable() {
    SceneNode* p = pointer();
    // Cancelled first, or a running slide would move the pointer off the object again after the
    // reset below.
    engine().tweens().cancel(move_);
    engine().tweens().cancel(breath_);
    move_ = {};
    breath_ = {};
    if (SceneNode* g = glow()) g->setActive(false);
    if (!p) return;
    p->setActive(false);
    p->setLocalPosition(Vec3::zero());
}

}  // namespace kk
