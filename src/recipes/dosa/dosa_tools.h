#pragma once
// The Dosa kitchen's own utensils, rubbed along their paths: the masher that mashes the batter and
// the ladle that spreads it on the griddle. Each is its row of numbers plus its feedback. (The
// filling mixer and the dough mixer are the kit's, reached through the manager's links.)
#include "recipes/dosa/dosa_making_manager.h"
#include "recipes/kit/drag_path_tool.h"

namespace kk {

/// The batter masher: rubbed left and right in the cooking pot until the batter is smooth.
class RiceMixerController : public DragPathTool {
  public:
    Ref<DosaMakingManager> Manager;
    NodeRef mini1, max1;

    static constexpr DragPathSpec kSpec{DragPathSpec::X, 0.0f, 0.001f, 0.2f, -1.0f};

    SceneNode* rubHandHint() const override;
    static const ComponentType& type();

  protected:
    const DragPathSpec& spec() const override { return kSpec; }
    void firstActivation() override;
    bool hasManager() const override { return Manager.alive(); }
    std::pair<Vec3, Vec3> bounds() const override;
    void onPress() override;
    void onSnapshot() override;
    void countedFeedback() override;
    void playRubSound() override;
    void complete() override;
    void onRelease() override;
};

/// The batter spreader: rubbed left and right on the griddle, the dosa grows with each step.
class DoiDoaSpreadingController : public DragPathTool {
  public:
    Ref<DosaMakingManager> Manager;
    NodeRef Min, Max;

    static constexpr DragPathSpec kSpec{DragPathSpec::X, 0.4f, 0.01f, 1.0f, -1.0f};

    SceneNode* rubHandHint() const override;
    static const ComponentType& type();

  protected:
    const DragPathSpec& spec() const override { return kSpec; }
    void firstActivation() override;
    bool hasManager() const override { return Manager.alive(); }
    std::pair<Vec3, Vec3> bounds() const override;
    void onPress() override;
    void countedFeedback() override;
    void playRubSound() override;
    void complete() override;
    void onRelease() override;
};

}  // namespace kk
