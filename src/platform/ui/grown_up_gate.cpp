/*
 * Puts a drag puzzle between a request to open an address and the OS call that opens it.
 * openThroughGate either opens at once or creates a node whose build stops the clock and lays out
 * the panel. From the next frame on, update feeds the frame's pointer events to the drag handlers,
 * and a drop may end the puzzle. Each ending goes through finish, which opens the address only on
 * a pass and restores the clock; onDestroy restores it when a teardown comes first.
 */
#include "platform/ui/grown_up_gate.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/os/os_services.h"
#include "platform/render/assets.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"

namespace kk {

namespace {
// World units; the view is 10 units tall, 72 px a unit on a 720-pixel screen. The panel fits
// the narrowest play area (4:3, 13.3 units wide) and every target is well over 90 px.
constexpr Vec2 kPanelSize{10.8f, 7.2f};
constexpr float kShapeSize = 1.75f;
// Outlines stand 2.4 apart (kColumnX) and are 1.95 wide, which leaves gaps of 0.45, so a drop
// point lies in one outline at most.
constexpr float kOutlineSize = 1.95f;
constexpr float kCloseSize = 1.5f;
constexpr float kColumnX[GrownUpGate::kShapes] = {-3.6f, -1.2f, 1.2f, 3.6f};
constexpr float kShapeRowY = 1.6f;
constexpr float kOutlineRowY = -1.05f;
constexpr Rgba kBackdrop{0.17f, 0.10f, 0.06f, 0.78f};

std::string picture(int shape, bool outline) {
    return std::string("art/ui/gate_") + GrownUpGate::kShapeNames[shape] +
           (outline ? "_outline.png" : ".png");
}

SceneNode& image(Engine& engine, SceneNode& parent, std::string name, const std::string& sprite,
                 Vec2 size, Vec3 at, bool takesHits) {
    SceneNode& n = engine.createNode(std::move(name), &parent);
    n.rect().size = size;
    n.setLocalPosition(at);
    auto& img = n.addComponent<UiImage>();
    if (!sprite.empty()) img.sprite = engine.assets().sprite(sprite);
    img.raycastTarget = takesHits;
    return n;
}
}  // namespace

GrownUpGate* openThroughGate(Engine& engine, std::string url, std::function<void()> onPassed) {
    OsServices& os = engine.os();
    // A refused address also goes straight to openUrl, whose result decides whether onPassed runs.
    if (!os.gateRequired || !OsServices::allowedUrl(url)) {
        if (os.openUrl(url) && onPassed) onPassed();
        return nullptr;
    }
    if (GrownUpGate::showing(engine)) {
        engine.log().info("grown-up gate already showing; not asked again for " + url);
        return nullptr;
    }
    SceneNode& root = engine.createNode(GrownUpGate::kNodeName);
    auto& gate = root.addComponent<GrownUpGate>();
    gate.onPassed_ = std::move(onPassed);
    gate.build(std::move(url));
    return &gate;
}

GrownUpGate* GrownUpGate::showing(Engine& engine) {
    for (GrownUpGate* g : engine.findAll<GrownUpGate>())
        if (g->state_ == State::Showing) return g;
    return nullptr;
}

void GrownUpGate::build(std::string url) {
    Engine& e = engine();
    url_ = std::move(url);
    shownFrame_ = e.clock().frame();
    // Read before the clock is stopped, since this is the value that finish and onDestroy put
    // back.
    timeScaleBefore_ = e.clock().timeScale;
    e.clock().timeScale = 0.0f;

    // The outlines' order: a shuffle drawn from the engine's random numbers, so a seed repeats it.
    for (int i = kShapes - 1; i > 0; --i) std::swap(order_[i], order_[e.random().range(i + 1)]);

    SceneNode& root = node();
    root.addComponent<Canvas>().sortingOrder = kSortingOrder;
    root.rect().size = {40, 12};
    // The backdrop takes every press the panel does not, so nothing under the gate gets one.
    image(e, root, "backdrop", "", {40, 12}, {}, true).getComponent<UiImage>()->color = kBackdrop;
    SceneNode& panel = image(e, root, "panel", "art/ui/gate_panel.png", kPanelSize, {}, true);
    image(e, panel, "order", "art/ui/gate_order.png", {8.6f, 0.7f}, {0, -2.45f, 0}, false);
    // Outlines are stored by slot, shapes by shape: with order_ {2, 0, 3, 1}, outlines_[0] is the
    // moon's. Created first, they lie below the shapes. They take no presses, but drop can still
    // test them because hitTest ignores raycastTarget.
    for (int slot = 0; slot < kShapes; ++slot) {
        const int shape = order_[slot];
        outlines_[slot] =
            &image(e, panel, std::string(kShapeNames[shape]) + "Outline", picture(shape, true),
                   {kOutlineSize, kOutlineSize}, {kColumnX[slot], kOutlineRowY, 0}, false);
    }
    for (int shape = 0; shape < kShapes; ++shape)
        shapes_[shape] = &image(e, panel, kShapeNames[shape], picture(shape, false),
                                {kShapeSize, kShapeSize}, home(shape), true);
    SceneNode& close = image(e, panel, "close", "art/ui/close.png", {kCloseSize, kCloseSize},
                             {kPanelSize.x / 2 - 0.55f, kPanelSize.y / 2 - 0.55f, 0}, true);
    // The listener holds a Ref, not a bare pointer, so a click after the gate is gone finds null
    // and does nothing.
    close.addComponent<Button>().addListener([self = Ref<GrownUpGate>(this)] {
        if (GrownUpGate* g = self.get()) g->abandon();
    });
    followCamera();
    e.log().info("grown-up gate shown for " + url_);
}

Vec3 GrownUpGate::home(int shape) const { return {kColumnX[shape], kShapeRowY, 0}; }

void GrownUpGate::followCamera() {
    const Camera& c = engine().camera();
    node().setLocalPosition({c.position.x, c.position.y, 0});
}

void GrownUpGate::update() {
    if (state_ != State::Showing) return;
    followCamera();
    // The press that asked for the gate must not also move a shape.
    if (engine().clock().frame() == shownFrame_) return;
    for (const InputEvent& ev : engine().input().frameEvents()) {
        // Checked again before each event because a release can end the gate while events of the
        // same frame remain.
        if (state_ != State::Showing) return;
        switch (ev.kind) {
            case InputEvent::PointerDown:
                pointerDown(ev.screen);
                break;
            case InputEvent::PointerMove:
                pointerMove(ev.screen);
                break;
            case InputEvent::PointerUp:
                pointerUp(ev.screen);
                break;
            case InputEvent::Back:
                break;
        }
    }
}

void GrownUpGate::pointerDown(Vec2 screen) {
    const Camera& cam = engine().camera();
    for (int shape = 0; shape < kShapes; ++shape) {
        SceneNode* n = shapes_[shape].get();
        if (!n || !n->getComponent<UiImage>()->raycastTarget) continue;  // placed
        if (!n->getComponent<UiImage>()->hitTest(screen, cam)) continue;
        dragged_ = shape;
        // Keeps the grabbed point under the finger: pressing at x = -3.0 on a shape centred at
        // -3.6 gives an offset of -0.6, so moving to 1.0 puts the centre at 0.4.
        grabOffset_ = n->worldPosition() - cam.screenToWorld(screen);
        n->setSiblingIndex(n->parent()->childCount() - 1);  // drawn above the other shapes
        return;
    }
}

void GrownUpGate::pointerMove(Vec2 screen) {
    if (dragged_ < 0) return;
    if (SceneNode* n = shapes_[dragged_].get()) {
        Vec3 w = engine().camera().screenToWorld(screen) + grabOffset_;
        n->setWorldPosition({w.x, w.y, n->worldPosition().z});
    }
}

void GrownUpGate::pointerUp(Vec2 screen) {
    if (dragged_ < 0) return;
    pointerMove(screen);
    const int shape = dragged_;
    dragged_ = -1;
    drop(shape, screen);
}

void GrownUpGate::drop(int shape, Vec2 screen) {
    SceneNode* n = shapes_[shape].get();
    if (!n) return;
    const Camera& cam = engine().camera();
    int slot = -1;
    for (int s = 0; s < kShapes; ++s)
        if (SceneNode* o = outlines_[s].get();
            o && o->getComponent<UiImage>()->hitTest(screen, cam))
            slot = s;
    if (slot < 0) {  // let go beside the outlines: back to its place, no harm done
        n->setLocalPosition(home(shape));
        return;
    }
    // The slot must be the next to fill and must belong to this shape. With order_ {2, 0, 3, 1}
    // and nothing filled, only the moon on slot 0 goes on; the star on slot 1 fails though that
    // outline is its own.
    if (slot != filled_ || order_[slot] != shape) {
        finish(State::Failed);
        return;
    }
    n->setLocalPosition(outlines_[slot]->localPosition());
    // Marks the shape as placed: pointerDown skips it from now on.
    n->getComponent<UiImage>()->raycastTarget = false;
    if (++filled_ == kShapes) finish(State::Passed);
}

void GrownUpGate::abandon() { finish(State::Abandoned); }

// state_ changes before anything else, so an abandon called from onPassed_ does nothing, and the
// destroy at the end does not make onDestroy restore the clock a second time.
void GrownUpGate::finish(State how) {
    if (state_ != State::Showing) return;
    state_ = how;
    Engine& e = engine();
    static constexpr const char* kEnding[] = {"", "passed", "failed", "left"};
    e.log().info(std::string("grown-up gate ") + kEnding[static_cast<int>(how)] + " for " + url_);
    if (how == State::Passed) {
        e.os().grantOpenFromGate(url_, e.clock());
        // The callback is moved out before it runs, so it cannot run twice. If openUrl returns
        // false it stays uncalled and is dropped below.
        if (e.os().openUrl(url_) && onPassed_) std::exchange(onPassed_, {})();
    }
    onPassed_ = {};
    e.clock().timeScale = timeScaleBefore_;
    e.destroy(node());
}

void GrownUpGate::onDestroy() {
    // Torn down with its scene while it still showed: nothing opens, the time scale goes back.
    if (state_ == State::Showing) {
        state_ = State::Abandoned;
        engine().clock().timeScale = timeScaleBefore_;
    }
}

}  // namespace kk
