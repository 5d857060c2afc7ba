// Pointer routing through the UI and colliders, ray casts with layer masks, trigger contacts.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

// Feeds pointer events into a real Engine and checks who receives them, then tests ray casts,
// trigger contacts, the camera's mapping and Input on their own. Buttons built by the fixture
// append their name to a shared vector when clicked, so its contents show who fired and in what
// order. Pressing and releasing merely queue an event at the screen point of a world position; a
// frame must run before a result can be read, and a tap runs one after the press and one after the
// release. The physics tests skip the fixture and build their own Engine.
struct UiFixture : ::testing::Test {
    Engine e;
    std::vector<std::string> clicks;

    SceneNode& button(const std::string& name, Vec3 pos, int order, bool interactable = true,
                      SceneNode* parent = nullptr) {
        SceneNode& n = e.createNode(name, parent);
        n.rect().size = {2, 2};
        n.setLocalPosition(pos);
        n.addComponent<Canvas>().sortingOrder = order;
        n.addComponent<UiImage>();
        auto& b = n.addComponent<Button>();
        b.interactable = interactable;
        // The name is captured by value because the listener runs long after this call, when the
        // reference parameter may be gone.
        b.addListener([this, name] { clicks.push_back(name); });
        return n;
    }
    Vec2 at(Vec3 w) { return e.camera().worldToScreen(w); }
    void press(Vec3 w) { e.input().queue({InputEvent::PointerDown, at(w)}); }
    void release(Vec3 w) { e.input().queue({InputEvent::PointerUp, at(w)}); }
    void tap(Vec3 w) {
        press(w);
        e.runFrames(1);
        release(w);
        e.runFrames(1);
    }
};

TEST_F(UiFixture, TopMostImageTakesThePressBySortingOrderThenHierarchy) {
    // The images are 2 units wide, so low spans x from -1 to 1, high from -0.5 to 1.5 and
    // lateSameOrder from -1.5 to 0.5. The first tap at 0.2 falls in all three, and order 5 beats
    // 1.
    button("low", {0, 0, 0}, 1);
    button("high", {0.5f, 0, 0}, 5);
    button("lateSameOrder", {-0.5f, 0, 0}, 1);
    tap({0.2f, 0, 0});  // under all three
    EXPECT_EQ(clicks, (std::vector<std::string>{"high"}));
    clicks.clear();
    tap({-1.2f, 0, 0});  // under low and lateSameOrder: the later one in the hierarchy wins
    EXPECT_EQ(clicks, (std::vector<std::string>{"lateSameOrder"}));
}

TEST_F(UiFixture, ASortingGroupTakesPressesAsItIsDrawn) {
    SceneNode& lifted = button("lifted", {0, 0, 0}, 1);
    button("shelf", {0, 0, 0}, 20);
    tap({0, 0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"shelf"}));
    clicks.clear();
    // The group's 55 now ranks the node above shelf's 20, although its own canvas still says 1.
    lifted.addComponent<SortingGroup>().sortingOrder = 55;
    tap({0, 0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"lifted"}));
    clicks.clear();
    // A disabled group no longer counts, so the canvas order 1 is compared with 20 again.
    lifted.getComponent<SortingGroup>()->setEnabled(false);
    tap({0, 0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"shelf"}));
}

TEST_F(UiFixture, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
    SceneNode& a = button("a", {-3, 0, 0}, 1);
    button("b", {3, 0, 0}, 1);
    press({-3, 0, 0});
    e.runFrames(1);
    // Selection happens on the press, before it is known whether a click will follow.
    EXPECT_EQ(e.eventSystem().currentSelected(), &a);
    release({3, 0, 0});
    e.runFrames(1);
    EXPECT_TRUE(clicks.empty());
    // Press and release in one frame still click.
    press({3, 0, 0});
    release({3, 0, 0});
    e.runFrames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"b"}));
}

TEST_F(UiFixture, NonInteractableButtonSelectsNothingAndBlocksWhatLiesBelow) {
    button("below", {0, 0, 0}, 1);
    SceneNode& top = button("top", {0, 0, 0}, 2, false);
    tap({-3, 3, 0});
    // The topmost image takes the press even though its button is not interactable, so below gets
    // nothing and nothing is selected.
    press({0, 0, 0});
    e.runFrames(1);
    EXPECT_EQ(e.eventSystem().currentSelected(), nullptr);
    release({0, 0, 0});
    e.runFrames(1);
    EXPECT_TRUE(clicks.empty());
    top.getComponent<UiImage>()->raycastTarget = false;  // a picture that ignores taps
    tap({0, 0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
}

TEST_F(UiFixture, PressOnEmptySpaceClearsTheSelection) {
    SceneNode& a = button("a", {0, 0, 0}, 1);
    tap({0, 0, 0});
    EXPECT_EQ(e.eventSystem().currentSelected(), &a);
    // The point is outside the button's square; the press alone clears the selection, with no
    // release queued.
    press({6, 4, 0});
    e.runFrames(1);
    EXPECT_EQ(e.eventSystem().currentSelected(), nullptr);
}

TEST_F(UiFixture, CustomHitFilterRefinesTheRectangle) {
    struct LeftHalfOnly : HitTestFilter {
        Engine* e;
        bool isRaycastLocationValid(Vec2 s, const Camera& cam) override {
            // A refused point counts as a miss for this image, and the press goes on to the next
            // one below.
            return cam.screenToWorld(s).x < 0;
        }
    } filter;
    button("below", {0, 0, 0}, 1);
    SceneNode& top = button("top", {0, 0, 0}, 2);
    top.getComponent<UiImage>()->addHitFilter(filter);
    // At x = -0.5 the filter accepts and top clicks; at 0.5 it refuses and below clicks, which
    // gives the expected order.
    tap({-0.5f, 0, 0});
    tap({0.5f, 0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"top", "below"}));
}

struct PointerCounter : Component {
    int downs = 0, ups = 0;
    void onPointerDown(const PointerEvent&) override { ++downs; }
    void onPointerUp(const PointerEvent&) override { ++ups; }
};

TEST_F(UiFixture, CollidersGetPointerEventsOnlyWhereNoUiTookThePress) {
    SceneNode& pot = e.createNode("pot");
    pot.addComponent<BoxCollider>().size = {2, 2, 1};
    auto& counter = pot.addComponent<PointerCounter>();
    tap({0, 0, 0});
    EXPECT_EQ(counter.downs, 1);
    EXPECT_EQ(counter.ups, 1);
    button("cover", {0, 0, 0}, 1);
    tap({0, 0, 0});
    // The count stays at 1 because the cover's image took the second press.
    EXPECT_EQ(counter.downs, 1);
}

TEST(Physics, RayHitsTheNearestColliderOnTheMaskedLayers) {
    Engine e;
    auto box = [&](const char* name, float z, int layer) -> BoxCollider& {
        SceneNode& n = e.createNode(name);
        n.setLocalPosition({0, 0, z});
        n.setLayer(layer);
        return n.addComponent<BoxCollider>();
    };
    BoxCollider& nearBox = box("near", 0, 3);
    BoxCollider& farBox = box("far", 4, 8);
    // Aimed at (0.2, 0.2), inside the half-unit extents of both boxes, so the mask and the
    // distance decide the hit.
    Ray ray = e.camera().screenPointToRay(e.camera().worldToScreen({0.2f, 0.2f, 0}));
    struct Case {
        uint32_t mask;
        BoxCollider* expect;
    } cases[] = {{~0u, &nearBox},
                 {layerBit(8), &farBox},
                 {layerBit(3) | layerBit(8), &nearBox},
                 {layerBit(5), nullptr}};
    for (auto c : cases) {
        auto hit = e.physics().raycast(ray, c.mask);
        EXPECT_EQ(hit ? hit->collider : nullptr, c.expect) << "mask " << c.mask;
    }
    // A disabled collider is passed over even when the mask admits its layer.
    nearBox.setEnabled(false);
    EXPECT_EQ(e.physics().raycast(ray, ~0u)->collider, &farBox);
    auto hit = e.physics().raycast(ray, ~0u);
    // The default box is one unit deep, so the far face is at 4 - 0.5 = 3.5, and 3.5 + 10 = 13.5.
    EXPECT_NEAR(hit->distance, 13.5f, 1e-4) << "camera at z=-10, far box front face at z=3.5";
}

TEST(Physics, RotatedColliderIsHitInItsOwnSpace) {
    Engine e;
    SceneNode& n = e.createNode("bar");
    n.setLocalEuler({0, 0, 90});
    // After the quarter turn the bar reaches 2 units up and down but 0.25 to the sides, so 1.5 up
    // hits and 1.5 right misses. Ignoring the rotation would swap the two results.
    n.addComponent<BoxCollider>().size = {4, 0.5f, 1};  // after the turn: tall and thin
    auto ray = [&](Vec3 w) { return e.camera().screenPointToRay(e.camera().worldToScreen(w)); };
    EXPECT_TRUE(e.physics().raycast(ray({0, 1.5f, 0}), ~0u));
    EXPECT_FALSE(e.physics().raycast(ray({1.5f, 0, 0}), ~0u));
}

// Logs its own node's name, a sign and the other node's name. The log pointer must be set before
// the first contact.
struct TriggerLog : Component {
    std::vector<std::string>* log;
    void onTriggerEnter(BoxCollider& o) override {
        log->push_back(node().name + "+" + o.node().name);
    }
    void onTriggerExit(BoxCollider& o) override {
        log->push_back(node().name + "-" + o.node().name);
    }
};

TEST(Physics, TriggerContactsBeginAndEndOnce) {
    // Declared before the engine so that it is destroyed after the components that point to it.
    std::vector<std::string> log;
    Engine e;
    SceneNode& zone = e.createNode("zone");
    zone.addComponent<BoxCollider>().isTrigger = true;
    zone.addComponent<TriggerLog>().log = &log;
    SceneNode& spoon = e.createNode("spoon");
    spoon.setLocalPosition({5, 0, 0});
    spoon.addComponent<BoxCollider>();
    spoon.addComponent<TriggerLog>().log = &log;
    e.runFrames(2);
    EXPECT_TRUE(log.empty());
    // The centres are now 0.5 apart and the boxes one unit wide, so they overlap. Three frames of
    // contact must still give one entry per side, though only zone is a trigger.
    spoon.setLocalPosition({0.5f, 0, 0});
    e.runFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"zone+spoon", "spoon+zone"}));
    spoon.setLocalPosition({5, 0, 0});
    e.runFrames(2);
    // Two enters and two exits make four entries.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "zone-spoon");
}

TEST(CameraAndInput, ScreenWorldRoundTripAndTenUnitDesignHeight) {
    Camera cam;
    cam.screenWidth = 2000;
    cam.screenHeight = 900;  // 20:9
    // 900 pixels cover ten units, 90 pixels each, and screen y runs downwards: pixel 0 is +5 and
    // pixel 900 is -5.
    EXPECT_NEAR(cam.screenToWorld({1000, 0}).y, 5, 1e-5);
    EXPECT_NEAR(cam.screenToWorld({1000, 900}).y, -5, 1e-5);
    Vec3 w{3.25f, -1.5f, 0};
    Vec3 back = cam.screenToWorld(cam.worldToScreen(w));
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);
}

TEST(CameraAndInput, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Input in;
    // The last value is the finger's id; finger 0 goes down first and owns the pointer.
    in.queue({InputEvent::PointerDown, {10, 10}, 0});
    in.queue({InputEvent::PointerDown, {50, 50}, 1});
    in.queue({InputEvent::PointerMove, {60, 60}, 1});
    // Queued events take effect here, so the state is read after this call.
    in.beginFrame();
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vec2{10, 10}));
    in.queue({InputEvent::PointerUp, {70, 70}, 1});
    in.beginFrame();
    EXPECT_TRUE(in.pointerHeld()) << "lifting the second finger does not lift the pointer";
    in.queue({InputEvent::PointerUp, {12, 12}, 0});
    in.queue({InputEvent::Back});
    in.beginFrame();
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_TRUE(in.pointerReleasedThisFrame());
    EXPECT_TRUE(in.backPressedThisFrame());
}

}  // namespace
}  // namespace kk
