// Every panel of the shipped menu stands over the whole screen: while it shows, a press on any
// other button of the scene (where that button stands) reaches nothing, and what is drawn there
// is the panel's own backdrop, so the buttons under it look dimmed, at every screen shape.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/mob_ads_network.h"
#include "platform/core/ref.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "shell/grown_up_gate.h"
#include "shell_fixture.h"

namespace kk {
namespace {

using test::GameRun;
using test::ShellTest;

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kSizes[] = {{1280, 720}, {1024, 768}, {1560, 720}, {2400, 1080}, {960, 960}};

struct PanelCase {
    const char* name;
    std::function<void(GameRun&)> open;
    /// The panel's own subtree: its buttons may take presses.
    std::function<SceneNode*(GameRun&)> root;
};

SceneNode* find(GameRun& g, const std::string& path) { return g.engine.findNode(path); }

const PanelCase kPanels[] = {
    {"settings", [](GameRun& g) { g.tap("0MainScene:uiCanvas/settingsButton"); },
     [](GameRun& g) { return find(g, "0MainScene:settingPanel"); }},
    {"privacy policy",
     [](GameRun& g) {
         g.tap("0MainScene:uiCanvas/settingsButton");
         g.tap("0MainScene:settingPanel/board/privacyButton");
     },
     [](GameRun& g) { return find(g, "0MainScene:privacyPolicyPanal"); }},
    {"exit question", [](GameRun& g) { g.back(); },
     [](GameRun& g) { return find(g, "0MainScene:ExitPopBg"); }},
    {"ad panel",
     [](GameRun& g) {
         g.ads().AdPanal.get()->setActive(true);
         g.engine.runFrames(1);
     },
     [](GameRun& g) { return g.ads().AdPanal.get(); }},
    {"grown-up gate", [](GameRun& g) { g.tap("0MainScene:uiCanvas/rateButton"); },
     [](GameRun& g) { return find(g, std::string("0MainScene:") + GrownUpGate::kNodeName); }},
};

bool within(const SceneNode* n, const SceneNode* root) {
    for (; n; n = n->parent())
        if (n == root) return true;
    return false;
}

/// The panel shown by the case, with what stands beside it in the scene: its backdrop, when the
/// backdrop is a node of its own.
bool ofPanel(GameRun& g, const PanelCase& c, const SceneNode* n) {
    if (within(n, c.root(g))) return true;
    return std::string(c.name) == "exit question" && within(n, find(g, "0MainScene:blackTexture"));
}

Vec2 centreOnScreen(Engine& e, const SceneNode& n) {
    Vec3 at = n.worldPosition();
    if (const auto& r = n.rectData())
        at = n.worldMatrix().apply(
            {(0.5f - r->pivot.x) * r->size.x, (0.5f - r->pivot.y) * r->size.y, 0});
    return e.camera().worldToScreen(at);
}

struct PanelBackdrop : ShellTest, ::testing::WithParamInterface<ScreenSize> {};

TEST_P(PanelBackdrop, EveryPanelTakesEveryPressOutsideItselfAndIsDrawnOverIt) {
    const ScreenSize size = GetParam();
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width) + "x" +
                     std::to_string(size.height));
        GameRun& g = start();
        g.engine.camera().screenWidth = size.width;
        g.engine.camera().screenHeight = size.height;
        g.toMenu();
        if (HasFatalFailure()) return;

        // Where every button stands while the menu shows, the panels' own among them (the
        // settings panel's are read with it open).
        std::map<std::string, Vec2> places;
        std::vector<std::pair<std::string, Ref<Button>>> buttons;
        std::map<std::string, int> fired;
        auto note = [&] {
            for (Button* b : g.engine.findAll<Button>()) {
                const std::string path = b->node().path();
                if (places.count(path)) continue;
                places[path] = centreOnScreen(g.engine, b->node());
                buttons.emplace_back(path, Ref<Button>(b));
                b->addListener([&fired, path] { ++fired[path]; });
            }
        };
        note();
        g.tap("0MainScene:uiCanvas/settingsButton");
        note();
        g.tap("0MainScene:settingPanel/board/closeButton");
        fired.clear();

        c.open(g);
        fired.clear();
        SceneNode* root = c.root(g);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(root->activeInHierarchy());

        const Camera& cam = g.engine.camera();
        const ScreenRect v = cam.viewport();
        // The corners and edge middles of the play area: the backdrop covers all of it.
        for (float fx : {0.0f, 0.5f, 1.0f})
            for (float fy : {0.0f, 0.5f, 1.0f}) {
                const Vec2 at{v.x + 1 + fx * (v.width - 3), v.y + 1 + fy * (v.height - 3)};
                UiImage* top = g.engine.eventSystem().uiHit(at);
                ASSERT_NE(top, nullptr) << "nothing of the panel over " << at.x << "," << at.y;
                EXPECT_TRUE(ofPanel(g, c, &top->node()))
                    << top->node().path() << " is drawn over the panel at " << at.x << "," << at.y;
            }

        for (const auto& [path, ref] : buttons) {
            Button* b = ref.get();
            if (!b || ofPanel(g, c, &b->node())) continue;
            SCOPED_TRACE(path);
            const Vec2 at = places[path];
            if (!cam.onPlayArea(at)) continue;  // a bar: nothing is there to press
            UiImage* top = g.engine.eventSystem().uiHit(at);
            ASSERT_NE(top, nullptr) << "nothing of the panel over " << at.x << "," << at.y;
            EXPECT_TRUE(ofPanel(g, c, &top->node()))
                << top->node().path() << " is drawn over the panel at " << at.x << "," << at.y;
            // What covers the button hides it or dims it.
            EXPECT_TRUE(top->sprite || top->color.a >= 0.3f)
                << top->node().path() << " leaves the button bright";
            // Where one of the panel's own buttons stands, the press is that button's.
            if (Button* own = top->node().getComponentInParent<Button>();
                own && ofPanel(g, c, &own->node()))
                continue;
            g.engine.input().queue({InputEvent::PointerDown, at});
            g.engine.runFrames(1);
            g.engine.input().queue({InputEvent::PointerUp, at});
            g.engine.runFrames(1);
            ASSERT_TRUE(g.in("0MainScene")) << "a press beside the panel left the menu";
            ASSERT_TRUE(root->activeInHierarchy()) << "a press beside the panel closed it";
        }
        for (const auto& [path, n] : fired) EXPECT_EQ(n, 0) << path << " fired under the panel";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelBackdrop, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) {
                             return std::to_string(i.param.width) + "x" +
                                    std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace kk
