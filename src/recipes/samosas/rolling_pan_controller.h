#pragma once
// The rolling pin: rubbed up and down over the dough, which grows into a sheet with every
// counted step until the sheet is rolled.
#include "recipes/kit/drag_path_tool.h"
#include "recipes/samosas/samosas_manager.h"

namespace kk {

class RollingPanController : public DragPathTool {
  public:
    Ref<SamosasManager> Manager;
    NodeRef mini1, max1;

    static constexpr DragPathSpec kSpec{DragPathSpec::Y, 0.45f, 0.003f, 0.77f, -1.0f};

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
