#pragma once
// A kitchen's shipped scene on a fresh run, for tests that call its steps and drops directly:
// `m` is its manager and `drag` its drag-and-drop manager, found once the first frames have run;
// every run-wide static starts from its first value.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "platform/ui/ui_components.h"
#include "shell/shell_fixture.h"

namespace kk::test {

template <class Manager>
class KitchenTest : public ::testing::Test {
  protected:
    /// `settleFrames` frames run after the scene loads, before the test.
    explicit KitchenTest(std::string scene, int settleFrames = 1)
        : scene_(std::move(scene)), settleFrames_(settleFrames) {}

    void SetUp() override {
        prefs = freshFolder("kitchen");
        g = std::make_unique<GameRun>(prefs);
        e = &g->engine;
        ASSERT_TRUE(e->loadSceneNow(scene_));
        e->runFrames(settleFrames_);
        m = e->findFirst<Manager>();
        drag = e->findFirst<GernalDragAndDropManager>();
        ASSERT_TRUE(m && drag);
    }
    void TearDown() override {
        g.reset();
        std::filesystem::remove_all(prefs);
    }

    SceneNode& node(const std::string& path) {
        SceneNode* n = g->engine.findNode(path);
        EXPECT_TRUE(n) << path;
        return *n;
    }
    /// Runs `s` seconds of game time on the virtual clock.
    void seconds(double s) { g->engine.runFrames(static_cast<int>(s * 60 + 0.5)); }
    /// Shows one stage (kitchen/demo1 to kitchen/demo5) and hides the others, as the stage
    /// changes leave them.
    void showStage(const std::string& stage) {
        for (int k = 1; k <= 5; ++k) {
            const std::string demo = "kitchen/demo" + std::to_string(k);
            node(demo).setActive(demo == stage);
        }
    }
    static bool armed(SceneNode* n) { return n->getComponent<Button>()->interactable; }
    static void expectNear(Vec3 a, Vec3 b, const char* what, float eps = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, eps) << what;
        EXPECT_NEAR(a.y, b.y, eps) << what;
    }

    std::filesystem::path prefs;
    std::unique_ptr<GameRun> g;
    Engine* e = nullptr;  // g's engine
    Manager* m = nullptr;
    GernalDragAndDropManager* drag = nullptr;

  private:
    std::string scene_;
    int settleFrames_;
};

}  // namespace kk::test
