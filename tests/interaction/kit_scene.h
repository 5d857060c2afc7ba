#pragma once
// A small kitchen built in code for the interaction kit's tests: UI elements with canvases,
// images and buttons, and a pointer driven through the engine's input like a finger.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interaction/drag_controllable.h"
#include "platform/audio/recording_audio.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_node.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"
#include "shell/sound_manager.h"

namespace kk::test {

/// An ingredient controller stand-in: reports the class name it is built with.
class FakeController : public Component, public DragControllable {
  public:
    explicit FakeController(std::string cls) : cls_(std::move(cls)) {}
    std::string_view dragControllerClass() const override { return cls_; }

  private:
    std::string cls_;
};

/// A fresh engine with helpers; `KitScene` is the same as a test fixture. What the test
/// registers with `registry` (drag rules, dishes) reaches the engine's components.
struct Kit {
    Engine e;
    ComponentRegistry registry;

    Kit() { e.setRegistrations(registry.extras()); }

    /// A UI element: rectangle, own canvas, image.
    SceneNode& element(const std::string& name, Vec3 pos, int order = 0,
                       SceneNode* parent = nullptr, Vec2 size = {1, 1}) {
        SceneNode& n = e.createNode(name, parent);
        n.rect().size = size;
        n.setWorldPosition(pos);
        n.addComponent<Canvas>().sortingOrder = order;
        n.addComponent<UiImage>();
        return n;
    }
    /// A draggable: an element with an interactable button, tagged "SelectAble".
    SceneNode& draggable(const std::string& name, Vec3 pos, SceneNode* parent = nullptr) {
        SceneNode& n = element(name, pos, 20, parent);
        n.tag = "SelectAble";
        n.addComponent<Button>();
        return n;
    }

    /// From now on the engine's audio goes to a recorder, which lives with the engine.
    RecordingAudio& recordAudio() {
        auto rec = std::make_unique<RecordingAudio>(e.clock());
        RecordingAudio& r = *rec;
        e.audio().setBackend(std::move(rec));
        return r;
    }
    /// A sound manager ("soundManager") with its effect channel on its child "effect"; the run's
    /// own once a frame has run. Its other channels and its clips are the test's to add.
    SoundManager& soundManager() {
        SceneNode& root = e.createNode("soundManager");
        auto& effect = e.createNode("effect", &root).addComponent<SoundChannel>();
        auto& sm = root.addComponent<SoundManager>();
        sm.effectSource = &effect;
        return sm;
    }

    Vec2 at(Vec3 w) { return e.camera().worldToScreen(w); }
    Vec3 world(Vec2 s) { return e.camera().screenToWorld(s); }
    void press(Vec3 w) { e.input().queue({InputEvent::PointerDown, at(w)}); }
    void move(Vec3 w) { e.input().queue({InputEvent::PointerMove, at(w)}); }
    void release(Vec3 w) { e.input().queue({InputEvent::PointerUp, at(w)}); }
    void frames(int n = 1) { e.runFrames(n); }
};

struct KitScene : ::testing::Test, Kit {};

inline void expectNear(Vec3 actual, Vec3 expected, const char* what = "", float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

}  // namespace kk::test
