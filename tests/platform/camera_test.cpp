// The play area on screens of every shape: the mapping between screen and world, the bars
// beside or above it, and presses on the bars reaching nothing.
#include "platform/ui/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

// One screen shape and the play area expected on it, in pixels from the top left corner. The name
// only labels failures.
struct Screen {
    const char* name;
    int width, height;
    ScreenRect playArea;
};

// The first and last rows lie outside the allowed aspects. 720x720 is held to 4:3, so the height
// is 720 * 3/4 = 540 and the 180 pixels left over become two bars of 90. 2160x720 is held to
// 19.5:9, so the width is 720 * 19.5/9 = 1560 and each side bar gets 300. The three rows between
// fill their screens.
const Screen kScreens[] = {
    {"1:1 letterboxed", 720, 720, {0, 90, 720, 540}},
    {"4:3", 1024, 768, {0, 0, 1024, 768}},
    {"16:9", 1280, 720, {0, 0, 1280, 720}},
    {"19.5:9", 1560, 720, {0, 0, 1560, 720}},
    {"3:1 pillarboxed", 2160, 720, {300, 0, 1560, 720}},
};

Camera cameraFor(const Screen& s) {
    Camera c;
    c.screenWidth = s.width;
    c.screenHeight = s.height;
    return c;
}

TEST(CameraPlayArea, EveryShapeOfScreenShowsTheDesignViewInsideTheLimits) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        Camera c = cameraFor(s);
        // A camera away from the origin makes a mapping that ignores its position fail the corner
        // checks.
        c.position = {1.5f, -0.5f, -10};
        const ScreenRect v = c.viewport();
        EXPECT_EQ(v.x, s.playArea.x);
        EXPECT_EQ(v.y, s.playArea.y);
        EXPECT_EQ(v.width, s.playArea.width);
        EXPECT_EQ(v.height, s.playArea.height);
        EXPECT_GE(c.aspect(), Camera::kNarrowestAspect - 1e-3f);
        EXPECT_LE(c.aspect(), Camera::kWidestAspect + 1e-3f);

        // The design height fills the play area's height; its corners are the view's corners.
        const float hw = c.halfWidth(), hh = c.halfHeight;
        const Vec3 p = c.position;
        const Vec2 topLeft = c.worldToScreen({p.x - hw, p.y + hh, 0});
        const Vec2 bottomRight = c.worldToScreen({p.x + hw, p.y - hh, 0});
        EXPECT_NEAR(topLeft.x, v.x, 0.01f);
        EXPECT_NEAR(topLeft.y, v.y, 0.01f);
        EXPECT_NEAR(bottomRight.x, v.x + v.width, 0.01f);
        EXPECT_NEAR(bottomRight.y, v.y + v.height, 0.01f);
        const Vec2 middle = c.worldToScreen({p.x, p.y, 0});
        // The tolerance is just over half a pixel, so a play area set off centre by rounding still
        // passes.
        EXPECT_NEAR(middle.x, s.width / 2.0f, 0.51f) << "centred";
        EXPECT_NEAR(middle.y, s.height / 2.0f, 0.51f);

        // Round trips both ways, at depth.
        for (Vec2 sp : {Vec2{v.x + 3, v.y + 7}, Vec2{v.x + v.width * 0.3f, v.y + v.height * 0.8f},
                        Vec2{v.x + v.width - 1, v.y + v.height - 1}}) {
            // A screen point has no depth, so the caller supplies the world z and must get exactly
            // that z back.
            const Vec3 w = c.screenToWorld(sp, 2.5f);
            EXPECT_FLOAT_EQ(w.z, 2.5f);
            const Vec2 back = c.worldToScreen(w);
            EXPECT_NEAR(back.x, sp.x, 1e-3f);
            EXPECT_NEAR(back.y, sp.y, 1e-3f);
            EXPECT_TRUE(c.onPlayArea(sp));
        }
        // The last point sits at nine tenths of the way to the lower right corner. Its z has to be
        // handed back to screenToWorld, because the screen position doesn't carry it.
        for (Vec3 w :
             {Vec3{0, 0, 0}, Vec3{-3.25f, 4.5f, 1}, Vec3{p.x + hw * 0.9f, p.y - hh * 0.9f, 0}}) {
            const Vec3 back = c.screenToWorld(c.worldToScreen(w), w.z);
            EXPECT_NEAR(back.x, w.x, 1e-4f);
            EXPECT_NEAR(back.y, w.y, 1e-4f);
        }
        const Ray r = c.screenPointToRay(middle);
        EXPECT_NEAR(r.origin.x, p.x, 1e-3f);
        EXPECT_NEAR(r.origin.y, p.y, 1e-3f);
    }
}

TEST(CameraPlayArea, TheBarsAreOffThePlayAreaAndMapBeyondItsEdge) {
    const Camera square = cameraFor(kScreens[0]);
    // The bars cover y from 0 to 90 and from 630 to 720. The samples 89.5 and 630 pin the edges:
    // the play area starts at 90 and its lower edge is already bar.
    for (Vec2 bar : {Vec2{360, 10}, Vec2{360, 89.5f}, Vec2{360, 630}, Vec2{5, 715}}) {
        EXPECT_FALSE(square.onPlayArea(bar)) << bar.x << "," << bar.y;
        // Bar points aren't clamped to the view. The sample at y = 630 maps to the edge itself,
        // which is why a small tolerance is taken off.
        EXPECT_GT(std::fabs(square.screenToWorld(bar).y), square.halfHeight - 1e-3f);
    }
    EXPECT_FLOAT_EQ(square.halfWidth(), square.halfHeight * 4 / 3)
        << "a narrow screen shows the 4:3 width";

    const Camera wide = cameraFor(kScreens[4]);
    // The right bar starts at 300 + 1560 = 1860, so that sample tests the exclusive right edge.
    for (Vec2 bar : {Vec2{0, 360}, Vec2{299.5f, 10}, Vec2{1860, 360}, Vec2{2159, 719}}) {
        EXPECT_FALSE(wide.onPlayArea(bar)) << bar.x << "," << bar.y;
        EXPECT_GT(std::fabs(wide.screenToWorld(bar).x), wide.halfWidth() - 1e-3f);
    }
    EXPECT_FLOAT_EQ(wide.pixelsPerUnit(), 72.0f)
        << "the design height still fills the screen's height";
}

struct PressCounter : Component {
    int downs = 0;
    void onPointerDown(const PointerEvent&) override { ++downs; }
};

TEST(CameraPlayArea, APressOnABarReachesNeitherAButtonNorACollider) {
    // On a 3:1 screen: a button and a collider far wider than the play area, under every bar.
    Engine e;
    e.camera().screenWidth = 2160;
    e.camera().screenHeight = 720;
    std::vector<std::string> clicks;
    SceneNode& b = e.createNode("wideButton");
    b.rect().size = {40, 2};
    b.setLocalPosition({0, 3, 0});
    b.addComponent<Canvas>();
    b.addComponent<UiImage>();
    b.addComponent<Button>().addListener([&] { clicks.push_back("button"); });
    SceneNode& table = e.createNode("table");
    table.addComponent<BoxCollider>().size = {40, 2, 1};
    auto& presses = table.addComponent<PressCounter>();
    // One frame passes first, so that the new components have started before a tap arrives.
    e.runFrames(1);

    // Press and release go into separate frames, so each is handled by a frame of its own.
    auto tap = [&](Vec2 s) {
        e.input().queue({InputEvent::PointerDown, s});
        e.runFrames(1);
        e.input().queue({InputEvent::PointerUp, s});
        e.runFrames(1);
    };
    const Camera& cam = e.camera();
    // The rows come from the camera, so the bar taps miss only by their x.
    const float buttonY = cam.worldToScreen({0, 3, 0}).y, tableY = cam.worldToScreen({0, 0, 0}).y;
    // These are the middles of the left bar, 0 to 300, and of the right bar, 1860 to 2160.
    for (float barX : {150.0f, 2010.0f}) {
        tap({barX, buttonY});
        tap({barX, tableY});
    }
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(presses.downs, 0);

    // The same objects inside the play area, and a press inside released on a bar.
    tap({1000, buttonY});
    tap({1000, tableY});
    EXPECT_EQ(clicks, std::vector<std::string>{"button"});
    EXPECT_EQ(presses.downs, 1);
    // The press at x = 1000 is on the button, the release at x = 100 in the left bar. The count
    // must stay at the one click from before.
    e.input().queue({InputEvent::PointerDown, {1000, buttonY}});
    e.runFrames(1);
    e.input().queue({InputEvent::PointerUp, {100, buttonY}});
    e.runFrames(1);
    EXPECT_EQ(clicks.size(), 1u) << "let go on a bar: no click";
}

}  // namespace
}  // namespace kk
