#pragma once
// The sauce spreader of the Vada Pau kitchen: the sauce spoon, once it lies on the bun, rubbed
// left and right between its own `Min` and `Max` until the sauce covers the bun.
#include "recipes/kit/drag_path_tool.h"
#include "recipes/vadapau/vada_pau_manager.h"

namespace kk {

class SouceSpreadingController : public DragPathTool {
  public:
    Ref<VadaPauManager> Manager;
    NodeRef Min, Max;

    /// Horizontal at its own height (z -1): from 0.4, 0.01 a counted step, done at 1.0 (the 61st).
    static constexpr DragPathSpec kSpec{DragPathSpec::X, 0.4f, 0.01f, 1.0f, -1.0f};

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

  private:
    /// The sauce on the bun and the spoon's own sauce (its child 1), started and stopped together.
    void animate(bool on);
};

}  // namespace kk
