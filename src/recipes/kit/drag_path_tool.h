#pragma once
// The utensils a child rubs back and forth along a short straight path. One algorithm serves
// every tool class: while held, the tool follows the pointer along its axis between two bounds
// (at most 0.04 units a frame), counts one step every second frame of real movement, gives its
// feedback, and on reaching its threshold hands the step back to the recipe manager and
// deactivates itself. A class is its row of numbers plus its feedback.
#include <utility>

#include "interaction/rubbable_tool.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene_node.h"
#include "platform/render/assets.h"
#include "platform/tween/tween.h"

namespace kk {

struct DragPathSpec {
    enum Axis { X, Y } axis;
    float start;
    float step;
    float threshold;
    float targetZ;
};

class DragPathTool : public Component, public RubbableTool {
  public:
    Event ActionDownEvent, ActionMoveEvent, ActionUpEvent;
    Vec3 screenPoint{};
    Vec3 offset{};
    Vec3 myPos{};
    int flag1 = 0;
    int flag2 = 0;
    float dragCounter = 0;
    bool playAnimationNow = false;

    static constexpr float kMaxMovePerFrame = 0.04f;

    void awake() override;
    void start() override;
    void update() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onTriggerEnter(BoxCollider& other) override;

    std::pair<Vec3, Vec3> rubPath() const override;
    bool held() const { return held_; }

  protected:
    virtual const DragPathSpec& spec() const = 0;
    /// Looks up the manager and records what the tool needs from it.
    virtual void firstActivation() = 0;
    virtual bool hasManager() const = 0;
    /// World positions of the two bounds, min first.
    virtual std::pair<Vec3, Vec3> bounds() const = 0;
    /// The target's coordinate on the axis that is not the tool's own (x or y): by default the
    /// tool's own, so it moves along a line through where it stands.
    virtual float crossCoordinate() const {
        const Vec3 p = node().worldPosition();
        return spec().axis == DragPathSpec::X ? p.y : p.x;
    }
    /// False for the classes that do not move without a manager.
    virtual bool movesWithoutManager() const { return true; }

    virtual void onPress() {}
    /// In a snapshot frame (stops a flag-guarded animation).
    virtual void onSnapshot() {}
    /// The feedback of a counted step (and the rub sound, which most classes play through
    /// PlayEffect only while the effect channel is quiet).
    virtual void countedFeedback() = 0;
    virtual void playRubSound() = 0;
    virtual void complete() = 0;
    virtual void onRelease() = 0;

    /// The engine's world point under the pointer at depth `screenPoint.z`.
    Vec3 pointerWorld() const;
    // Shared feedback pieces.
    static void startAnimation(SceneNode* n);
    static void stopAnimation(SceneNode* n);
    void playEffectIfQuiet(const ClipRef& clip);
    void playDirectIfQuiet(const ClipRef& clip);
    void stopEffect();

  private:
    void dragStep();
    bool held_ = false;
};

}  // namespace kk
