#pragma once
// The Biryani stirring spoon: rubbed left and right in the pot until the biryani is mixed.
#include "recipes/baryani/baryani_manager.h"
#include "recipes/kit/drag_path_tool.h"

namespace kk {

class BaryaniMixingController : public DragPathTool {
  public:
    Ref<BaryaniManager> Manager;
    NodeRef Min, Max;

    static constexpr DragPathSpec kSpec{DragPathSpec::X, 0.0f, 0.001f, 0.2f, -1.0f};

    SceneNode* rubHandHint() const override;
    static const ComponentType& type();

  protected:
    const DragPathSpec& spec() const override { return kSpec; }
    void firstActivation() override;
    bool hasManager() const override { return Manager.alive(); }
    bool movesWithoutManager() const override { return false; }
    std::pair<Vec3, Vec3> bounds() const override;
    void onPress() override;
    void onSnapshot() override;
    void countedFeedback() override;
    void playRubSound() override;
    void complete() override;
    void onRelease() override;
};

}  // namespace kk
