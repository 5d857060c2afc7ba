#pragma once
// The hint of a draggable object: while enabled, its first child (the hint pointer) shows and
// slides to `finalPos` over and over, and a soft ring breathes at `finalPos` so the child sees
// where the thing goes, not only a hand drifting through the air. Disabling hides both and
// puts the pointer back on the object.
#include "platform/core/component.h"
#include "platform/core/scene_node.h"
#include "platform/render/assets.h"
#include "platform/tween/tween.h"

namespace kk {

class IndicatorManager : public Component {
  public:
    /// The point the hint pointer travels to.
    NodeRef finalPos;

    /// The hint pointer (the first child), or nullptr.
    SceneNode* pointer() const { return node().child(0); }
    /// The ring at `finalPos` (a child of it called "targetGlow", made by the first hint that
    /// shows it), or nullptr before then or without a `finalPos`.
    SceneNode* glow() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static const ComponentType& type();

    static constexpr float kPassSeconds = 1.5f;
    /// The ring's size in world units (a finger and a half across) and its breath: from faint
    /// to its strongest and back in twice this.
    static constexpr float kGlowSize = 1.8f, kGlowBreathSeconds = 0.75f;
    static constexpr float kGlowFaint = 0.5f, kGlowStrong = 1.0f;
    /// Above the pots, pans and boards it marks, below the hint pointer (45) and anything
    /// carried (55).
    static constexpr int kGlowOrder = 44;
    static constexpr const char* kGlowName = "targetGlow";
    static constexpr const char* kGlowSprite = "art/fx/target_glow.png";

  private:
    SceneNode* showGlow();
    TweenHandle move_;
    TweenHandle breath_;
    SpriteRef glowSprite_;
};

}  // namespace kk
