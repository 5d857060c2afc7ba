#pragma once
// The two mixers that serve more than one kitchen: the dough mixer, rubbed up and down over a
// bowl whose contents bob while it is held, and the clay-pot mixer, rubbed left and right in a
// pot. Each finds its kitchen through a link that the kitchen's recipe manager implements, so
// the kit names no dish; what differs between kitchens is what the link returns.
#include <string_view>
#include <utility>

#include "recipes/kit/drag_path_tool.h"

namespace kk {

/// What the dough mixer needs of its kitchen.
class DoughMixerLink {
  public:
    virtual ~DoughMixerLink() = default;
    /// The hand that invites rubbing, hidden while the mixer is held.
    virtual SceneNode* doughMixerHand() const = 0;
    /// The node whose frame animation plays while the mixer counts.
    virtual SceneNode* doughMixerAnimation() const = 0;
    /// The item that bobs while the mixer is held.
    virtual SceneNode* doughMixerBobbingItem() const = 0;
    /// The recipe step that follows the mixing.
    virtual void doughMixerCompleted() = 0;
};

/// Rubbed vertically between its own `mini1` and `max1` (z 1): 0.005 a counted step, done at
/// 0.4 (the 81st step). A flag-guarded animation; the kitchen's item bobs 0.1 up and down in
/// 0.5 s while held and is put back where it started on release and on completion.
class DoughMixerController : public DragPathTool {
  public:
    /// The kitchen's link, found at first activation; empty without one (the mixer then counts
    /// and moves but touches nothing of a kitchen and never completes).
    Ref<Component> Manager;
    NodeRef mini1, max1;
    Vec3 potatoOrignalPos{};

    static constexpr DragPathSpec kSpec{DragPathSpec::Y, 0.0f, 0.005f, 0.4f, 1.0f};

    SceneNode* rubHandHint() const override;
    static const ComponentType& type();

  protected:
    const DragPathSpec& spec() const override { return kSpec; }
    void firstActivation() override;
    bool hasManager() const override { return link() != nullptr; }
    std::pair<Vec3, Vec3> bounds() const override;
    void onPress() override;
    void onSnapshot() override;
    void countedFeedback() override;
    void playRubSound() override;
    void complete() override;
    void onRelease() override;

  private:
    DoughMixerLink* link() const;
    void stopBobbing();
    TweenHandle bob_;
};

/// What the clay-pot mixer needs of its kitchen.
class GarvieMixerLink {
  public:
    virtual ~GarvieMixerLink() = default;
    /// The scene whose mixer this kitchen's manager serves.
    virtual std::string_view garvieMixerScene() const = 0;
    /// The manager's stroke bounds (min first).
    virtual std::pair<SceneNode*, SceneNode*> garvieMixerBounds() const = 0;
    /// The node whose y the mixer keeps.
    virtual SceneNode* garvieMixerRow() const = 0;
    /// The hand hint, hidden on press and at every counted step, shown on release; or nullptr.
    virtual SceneNode* garvieMixerHand() const = 0;
    /// The node shown and animated at every counted step.
    virtual SceneNode* garvieMixerAnimation() const = 0;
    /// Whether each counted step writes the counter to the error log.
    virtual bool garvieMixerLogsCounter() const { return false; }
    /// The recipe step that follows the mixing.
    virtual void garvieMixerCompleted() = 0;
};

/// Rubbed horizontally between its kitchen's bounds at the kitchen's row (z -1): 0.001 a
/// counted step, done at 0.2 (the 200th). It serves only the kitchen whose link names the
/// active scene; elsewhere it counts and plays its clip but neither moves nor shows anything
/// nor completes.
class GarvieMixerSamosas : public DragPathTool {
  public:
    Ref<Component> Manager;

    static constexpr DragPathSpec kSpec{DragPathSpec::X, 0.0f, 0.001f, 0.2f, -1.0f};

    SceneNode* rubHandHint() const override;
    static const ComponentType& type();

  protected:
    const DragPathSpec& spec() const override { return kSpec; }
    void firstActivation() override;
    bool hasManager() const override { return link() != nullptr; }
    bool movesWithoutManager() const override { return false; }
    std::pair<Vec3, Vec3> bounds() const override;
    float crossCoordinate() const override;
    void onPress() override;
    void onSnapshot() override;
    void countedFeedback() override;
    void playRubSound() override;
    void complete() override;
    void onRelease() override;

  private:
    GarvieMixerLink* link() const;
};

}  // namespace kk
