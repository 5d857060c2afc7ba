/*
 * Declares the spoon as a drag-path tool: the base class calls the overrides below, which take the
 * path, the hint and the food from the dish's manager.
 */
#pragma once
// The Cholay stirring spoon: rubbed left and right in the pan until the curry is cooked.
#include "recipes/cholay/cholay_bhotray_manager.h"
#include "recipes/kit/drag_path_tool.h"

namespace kk {

class Drag1 : public DragPathTool {
  public:
    Ref<CholayBhotrayManager> Manager;
    // World position of the pan's contents, taken at first activation and restored when the
    // bobbing stops.
    Vec3 beansInitialPos{};

    static constexpr DragPathSpec kSpec{DragPathSpec::X, 0.0f, 0.001f, 0.2f, -1.0f};

    SceneNode* rubHandHint() const override;
    static const ComponentType& type();

  protected:
    const DragPathSpec& spec() const override { return kSpec; }
    void firstActivation() override;
    bool hasManager() const override { return Manager.alive(); }
    std::pair<Vec3, Vec3> bounds() const override;
    float crossCoordinate() const override;
    void onPress() override;
    void onSnapshot() override;
    void countedFeedback() override;
    void playRubSound() override;
    void complete() override;
    void onRelease() override;

  private:
    void stopBobbing();
    // The endless bob's tween, kept so that a release or a new press can cancel it.
    TweenHandle bob_;
};

}  // namespace kk
