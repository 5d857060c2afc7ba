#pragma once
// Tweens: properties of scene nodes (and plain values) driven over scaled time. Each frame a tween
// turns its elapsed time into normalised time, eases it and writes the property; elapsed time is
// always measured from the start on the clock, so loops never drift.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace kk {

class Clock;
class Component;
class SceneNode;

enum class TweenProp : uint8_t {
    WorldPosition,
    LocalPosition,
    AnchoredX,
    AnchoredY,
    AnchoredZ,
    LocalScale,
    WorldEuler,
    LocalEuler,
    Value,
    Jump
};

/// Once: a single pass. Restart: every pass runs from the start value to the end value.
/// PingPong: odd passes (the 2nd, 4th, ...) run from the end value back to the start value.
enum class LoopMode { Once, Restart, PingPong };

/// Names a tween of a TweenEngine; id 0 names none.
struct TweenHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TweenHandle, TweenHandle) = default;
};

/// One running tween. The settings are read on every advance, but `delay` and the loop settings
/// only make sense when set before the tween's first advance (the frame after it was created).
/// Its fields are in the order of use and it starts on a cache line: all that an advance reads
/// (up to whether onUpdate is set) lies in its first two lines.
struct alignas(64) Tween {
    Ease ease = Ease::Linear;
    LoopMode loop = LoopMode::Once;
    /// Number of passes for Restart and PingPong; negative: forever. Once always makes one pass.
    int loops = 1;

  private:
    friend class TweenEngine;
    TweenProp prop_ = TweenProp::Value;
    bool started_ = false;  // the delay is over and from_ holds the start value
    bool removed_ = false;  // finished or cancelled; dropped at the end of the running advance
    Vec3 from_{};
    Vec3 to_{};
    uint64_t createdFrame_ = 0;
    double startTime_ = 0;   // scaled clock time at creation
    double delay_ = 0;       // `delay` as read when the tween started
    double seconds_ = 0;     // duration of one pass
    Ref<SceneNode> target_;  // the node written, or the owner of a value tween
    Ref<Component> owner_;   // the owner of the callbacks, if assigned

  public:
    /// Called after every write: with the value for value tweens, with the eased progress
    /// (0 at the start value, 1 at the end value) for property tweens.
    std::function<void(float)> onUpdate;
    /// Scaled seconds between the creation and the start; the start value is read when it ends.
    float delay = 0;
    /// Called once, after the final value was written. Never called for a cancelled tween, an
    /// endless loop, a tween whose node died, or one whose owner component died or was disabled.
    std::function<void()> onComplete;

    Tween& setEase(Ease e) {
        ease = e;
        return *this;
    }
    /// Delay in scaled seconds; negative counts as 0.
    Tween& setDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    /// `count` passes in `mode`; a negative count loops forever, 0 counts as 1.
    Tween& setLoops(int count, LoopMode mode) {
        loops = count;
        loop = mode;
        return *this;
    }
    Tween& onUpdateDo(std::function<void(float)> f) {
        onUpdate = std::move(f);
        return *this;
    }
    Tween& onCompleteDo(std::function<void()> f) {
        onComplete = std::move(f);
        return *this;
    }
    /// Makes `owner` the owner of the tween's callbacks, as of routines and timed calls: once
    /// `owner` is destroyed, disabled or its node inactive, the tween is dropped where it stands,
    /// without further callbacks or completion, and does not come back when `owner` does. A
    /// tween whose callbacks reach into a component must be owned by it.
    Tween& ownedBy(Component& owner);

    TweenHandle handle() const { return {id_}; }
    TweenProp prop() const { return prop_; }

  private:
    uint64_t id_ = 0;
    float height_ = 0;
};

/// Runs every tween of the game on one clock. A tween created during frame F is first advanced
/// in frame F+1, with one frame of elapsed time. Handles of finished tweens simply stop naming a
/// tween, so holding one is always safe.
class TweenEngine {
  public:
    explicit TweenEngine(Clock& clock);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    /// Moves `node` to world position `to` over `seconds` of scaled time. Ends silently, without
    /// calling onComplete, if the node is destroyed first. An empty handle for a dead node.
    TweenHandle moveTo(Ref<SceneNode> node, Vec3 to, float seconds);
    /// Moves `node` to local position `to` over `seconds` of scaled time; ends silently if the
    /// node is destroyed first.
    TweenHandle moveLocalTo(Ref<SceneNode> node, Vec3 to, float seconds);
    /// Moves only the x of the node's anchored (UI) position to `x` over `seconds` of scaled
    /// time; y and z stay whatever they are at each write. Ends silently if the node dies first.
    TweenHandle anchoredXTo(Ref<SceneNode> node, float x, float seconds);
    /// As anchoredXTo, for y.
    TweenHandle anchoredYTo(Ref<SceneNode> node, float y, float seconds);
    /// As anchoredXTo, for z.
    TweenHandle anchoredZTo(Ref<SceneNode> node, float z, float seconds);
    /// Scales `node` to local scale `to` over `seconds` of scaled time; ends silently if the
    /// node is destroyed first.
    TweenHandle scaleTo(Ref<SceneNode> node, Vec3 to, float seconds);
    /// Turns `node` to world Euler angles `eulerWorld` (degrees) over `seconds` of scaled time,
    /// each angle the short way round; ends silently if the node is destroyed first.
    TweenHandle rotateTo(Ref<SceneNode> node, Vec3 eulerWorld, float seconds);
    /// As rotateTo, for the local Euler angles.
    TweenHandle rotateLocalTo(Ref<SceneNode> node, Vec3 eulerLocal, float seconds);
    /// Moves `node` to world position `to` over `seconds` of scaled time in one arc: x, y and z
    /// follow the straight path by eased progress, and y rises on top of it by 4*h*u*(1-u), u
    /// the linear progress, so the top lies `height` above the straight path halfway through.
    /// Ends silently if the node is destroyed first.
    TweenHandle jumpTo(Ref<SceneNode> node, Vec3 to, float height, float seconds);
    /// Runs a value from `from` to `to` over `seconds` of scaled time, passing it to `onUpdate`
    /// on every write. With an `owner` the tween dies quietly with that node; with no owner
    /// (nullptr) it runs until it ends or is cancelled. An empty handle for a dead owner.
    TweenHandle value(Ref<SceneNode> owner, float from, float to, float seconds,
                      std::function<void(float)> onUpdate);
    /// As value() above, for a tween whose callbacks belong to the component `owner` (see
    /// Tween::ownedBy) and that dies with its node as well. An empty handle when `owner` is not
    /// active and enabled.
    TweenHandle value(Component& owner, float from, float to, float seconds,
                      std::function<void(float)> onUpdate);

    /// The tween named by `h` to change its settings, nullptr when it finished or was cancelled.
    /// The pointer is for immediate use: keep the handle, not the pointer.
    Tween* get(TweenHandle h);
    /// Stops the tween at once where it is, without onComplete; nothing for a finished one.
    void cancel(TweenHandle h);
    /// Cancels every tween that writes `node` or is owned by it (no completion callbacks).
    void cancelAll(const SceneNode* node);
    /// Cancels every tween whose callbacks `owner` owns (no completion callbacks); the engine
    /// calls it when `owner` is disabled or destroyed.
    void cancelAllOf(const Component& owner);
    /// True while `h` names a tween that has neither finished nor been cancelled.
    bool active(TweenHandle h) const;
    /// Number of active tweens.
    size_t count() const;
    /// The node each active tween writes (or, for a value tween, its owner node), in creation
    /// order; a dead node is null. With `endlessOnly`, only the tweens that loop forever.
    std::vector<const SceneNode*> targets(bool endlessOnly = false) const;
    /// Cancels every tween (no completion callbacks).
    void clear();

    /// Advances every tween that existed when the call began and was created before this frame,
    /// to the clock's current scaled time. Tweens added meanwhile start next frame; tweens that
    /// end or are cancelled meanwhile are only marked and dropped when the call returns. A call
    /// from inside a tween callback does nothing.
    void advance();

  private:
    TweenHandle add(TweenProp prop, Ref<SceneNode> target, Vec3 to, float seconds);
    Tween* find(uint64_t id) const;
    void step(Tween& tw);
    static bool ownerGone(const Tween& tw);
    // Writes the value at normalised time t of a pass; returns what onUpdate receives.
    static float apply(Tween& tw, SceneNode* node, float t);
    void markRemoved(Tween& tw);
    void remove(Tween& tw);
    void compact();

    Clock& clock_;
    std::vector<std::unique_ptr<Tween>> tweens_;  // ascending id: appended in creation order
    uint64_t nextId_ = 1;
    bool advancing_ = false;
    bool removals_ = false;  // some tween was marked removed since the last compaction
};

}  // namespace kk
