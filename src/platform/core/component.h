#pragma once
// Base of every behaviour attached to a scene node. The engine calls, in order: awake (first
// time the node is active), onEnable, start (once, before the first update), update each frame;
// and onDisable / onDestroy, pointer and trigger events, app pause and resume.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace kk {

class SceneNode;
class Engine;
class BoxCollider;
struct ComponentType;
struct PointerEvent;

class Component : public Object {
  public:
    ~Component() override = default;

    SceneNode& node() const { return *node_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables this component; onEnable/onDisable run at once.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    /// Sets the flag without lifecycle calls (scene building, before the scene goes live).
    void setEnabledSilently(bool on) { enabled_ = on; }
    bool destroyPending() const { return destroyPending_; }

    const ComponentType* componentType() const { return type_; }
    void setType(const ComponentType* t) { type_ = t; }
    /// The registered class name, or "Component" for unregistered classes.
    std::string_view typeName() const;

    // --- routines: owned by this component, stopped when it is disabled or destroyed ---
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle h);
    void stopAllRoutines();

    // --- timed calls by step name, in scaled seconds ---
    /// Schedules the step `step` of this component after `seconds` of scaled time. An unknown
    /// name is logged as an error and nothing is scheduled. Dropped if this component is disabled
    /// or destroyed before it is due.
    bool invoke(std::string_view step, float seconds);
    void cancelInvoke(std::string_view step = {});
    bool isInvoking(std::string_view step) const;
    /// Runs a step now (button bindings); `arg` for the steps that take a node.
    bool callStep(std::string_view step, SceneNode* arg = nullptr);
    /// Runs a step that takes a text (a scene name passed by a button binding).
    bool callStepWithText(std::string_view step, const std::string& text);

    // --- engine callbacks ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onTriggerEnter(BoxCollider&) {}
    virtual void onTriggerExit(BoxCollider&) {}
    virtual void onApplicationPause(bool /*paused*/) {}

  private:
    friend class Engine;
    friend class SceneNode;
    friend class ComponentIndex;
    /// Called every frame, in creation order, once started and while active and enabled; a class
    /// that acts each frame overrides it (an override may be public). This one does nothing and
    /// takes the component off the engine's list of updates for good, so the frame does not
    /// visit the many components without an update; being private, no override can call it.
    virtual void update();
    SceneNode* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;      // onDestroy ran
    uint32_t registryIndex_ = 0;  // slot in the engine's list of components
    uint32_t updateIndex_ = 0;    // slot in the engine's list of updates
    uint32_t indexBucket_ = 0;    // the list of its class in the engine's index by class
    uint32_t indexSlot_ = 0;      // and its slot there
};

}  // namespace kk
