// The kitchen tool steps in the form the Vada Pau kitchen uses them, on a small hand-built
// kitchen: the cutting knife without its click, the stove knob on loop channel 1 without a
// click, and the oil bottle that writes its name to the error log when it becomes draggable and
// puts its pouring shadow away in half a second.
#include <gtest/gtest.h>

#include <string>

#include "../interaction/kit_scene.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "platform/audio/recording_audio.h"
#include "platform/render/assets.h"
#include "platform/render/frame_animation.h"
#include "platform/render/render_components.h"
#include "recipes/kit/kitchen_tools.h"
#include "shell/sound_manager.h"

namespace kk {
namespace {

// The kit steps take their manager as an argument, so a bare one is enough to run them; it answers
// null because this kitchen has no such label.
class ToolKitchen : public RecipeManager {
  public:
    SceneNode* tapToEatLabelNode() const override { return nullptr; }
};

// The nodes are member initialisers and run in declaration order before SetUp, so managerNode has
// to stand above g and m, which add their components to it.
struct VadaPauTools : test::KitScene {
    RecordingAudio* audio = nullptr;
    SceneNode& managerNode = e.createNode("manager");
    GernalDragAndDropManager& g = managerNode.addComponent<GernalDragAndDropManager>();
    ToolKitchen& m = managerNode.addComponent<ToolKitchen>();
    SceneNode& hand = e.createNode("hand");
    SceneNode& bottle = draggable("oilBottle", {-2, 2, 0});
    SceneNode& rest = e.createNode("oilFlaskOrignalPos1");
    SceneNode& pourPlace = e.createNode("oilFlaskNewPos1");
    SceneNode& shelfShadow = element("oilFlaskShadow1", {-2, 1.4f, 0});
    SceneNode& pourShadow = element("oilFaskShadow2", {-4, -2.3f, 0});

    // Wires by hand the sound channels and clips, the manager's hand and drag script, and the
    // bottle's places and shadows. All of it is in place before the first frame runs.
    void SetUp() override {
        audio = &recordAudio();
        auto& sm = soundManager();
        auto& loop1 = e.createNode("loop1", &sm.node()).addComponent<SoundChannel>();
        auto& loop2 = e.createNode("loop2", &sm.node()).addComponent<SoundChannel>();
        sm.loopSource1 = &loop1;
        sm.loopSource2 = &loop2;
        sm.buttonClick = e.assets().clip("sound/click.ogg");
        sm.gasStoveBurn = e.assets().clip("sound/stove_flame.ogg");
        // Creation order gives the child index: the marker has to come second, since tapBottle and
        // the stove test look for it as child 1. Both start hidden so that showing one is a
        // visible change.
        e.createNode("hint", &bottle).setActive(false);
        e.createNode("marker", &bottle).setActive(false);
        // The shelf place equals the bottle's starting position, so the first tap finds it on the
        // shelf and lifts it.
        rest.setWorldPosition({-2, 2, 0});
        pourPlace.setWorldPosition({-4, -1, 0});
        pourShadow.setLocalScale({0, 0, 1});
        m.hand = &hand;
        m.dragDropScript = &g;
        Bottle& b = bottle.addComponent<Bottle>();
        b.restPlace = &rest;
        b.pourPlace = &pourPlace;
        b.shelfShadow = &shelfShadow;
        b.pourShadow = &pourShadow;
        b.returnPourShadowSeconds = 0.5f;  // as the Vada Pau scene sets it
        m.oilBottle = &b;
        frames(1);
        ASSERT_EQ(SoundManager::instance(e), &sm);
    }
    // Adding 0.5 before the cast rounds to the nearest frame at 60 per second: 1.05 s is 63 frames
    // even if the product comes out a hair under 63.
    void seconds(double s) { e.runFrames(static_cast<int>(s * 60 + 0.5)); }
    // Counts starts of the clip by whichever call made them; stops are left out. Each match adds
    // one because the bool converts to 1.
    int played(const std::string& clip) const {
        int n = 0;
        for (auto& c : audio->calls())
            n += c.clip == clip && (c.what == "oneshot" || c.what == "play" || c.what == "loop");
        return n;
    }
    // One step serves both ways: it returns false when the tap lifts the bottle and true when it
    // sends the bottle back.
    bool tapBottle() { return m.oilBottle->toggle(m, {"marker", 1}, "EnableOilFlaskAgain1"); }
};

TEST_F(VadaPauTools, TheKnifeCutsWithoutAClickAndGlidesHomeAfterTwoSeconds) {
    SceneNode& knife = draggable("cuttingKnife", {1, -2, 0});
    SceneNode& knifeHome = e.createNode("knifeOrignalPos");
    knifeHome.setWorldPosition({4, -2, 0});
    auto& anim = knife.addComponent<FrameAnimation>();
    anim.frames = {e.assets().sprite("art/a.png"), e.assets().sprite("art/b.png")};
    // Off to begin with, so the check after useKnife shows that the step itself switched the
    // motion on.
    anim.setEnabled(false);
    CuttingBoard& board = e.createNode("cuttingBoard").addComponent<CuttingBoard>();
    board.cuttingKnife = &knife;
    board.knifeOrignalPos = &knifeHome;
    board.knifeClicks = false;  // as the Vada Pau scene sets it
    frames(1);
    board.useKnife(m);
    EXPECT_EQ(played("sound/click.ogg"), 0) << "no click";
    EXPECT_TRUE(anim.enabled() && anim.isPlaying()) << "the cutting motion plays";
    EXPECT_FALSE(knife.getComponent<Button>()->interactable);
    // The two waits bracket the glide: after 90 frames the knife has not moved, and after 96 more,
    // 3.1 s in all, it is home.
    seconds(1.5);
    test::expectNear(knife.worldPosition(), {1, -2, 0}, "still on the board");
    seconds(1.6);
    test::expectNear(knife.worldPosition(), {4, -2, 0}, "home by 3 s");

    board.knifeClicks = true;
    board.useKnife(m);
    EXPECT_EQ(played("sound/click.ogg"), 1) << "the other kitchens' knife clicks";
}

TEST_F(VadaPauTools, TheKnobLightsTheBurnerOnLoopOneWithoutAClick) {
    SceneNode& knob = draggable("stoveButton", {1.7f, -2.4f, 0});
    SceneNode& fire = e.createNode("firePs");
    SceneNode& steam = e.createNode("steamPs");
    fire.setActive(false);
    steam.setActive(false);
    m.firePs = &fire.addComponent<ParticleEffect>();
    m.steamPs = &steam.addComponent<ParticleEffect>();
    // Armed first, so that the later check shows turnOnStove disarmed the knob.
    knob.getComponent<Button>()->interactable = true;
    turnOnStove(m, &knob, false);
    EXPECT_EQ(played("sound/click.ogg"), 0);
    EXPECT_TRUE(SoundManager::instance(e)->loopSource1->isPlaying()) << "the burner on loop 1";
    EXPECT_FALSE(SoundManager::instance(e)->loopSource2->isPlaying());
    EXPECT_TRUE(fire.activeSelf() && m.firePs->isPlaying());
    EXPECT_TRUE(steam.activeSelf() && m.steamPs->isPlaying());
    EXPECT_FALSE(knob.getComponent<Button>()->interactable);
    test::expectNear(hand.worldPosition(), bottle.worldPosition(), "the hand on the oil bottle");
    EXPECT_TRUE(bottle.child(1)->activeSelf()) << "its tap marker shows";
    // Three frames more than a second, so the slide from 1.7 to 1.6 has ended when the position is
    // read.
    seconds(1.05);
    test::expectNear(knob.worldPosition(), {1.6f, -2.4f, 0}, "slid a tenth to the left");
}

TEST_F(VadaPauTools, TheBottleLogsItsNameWhenDraggableAndPutsItsPouringShadowAwayInHalfASecond) {
    const int before = e.log().count("oilBottle");
    EXPECT_FALSE(tapBottle()) << "the first tap lifts";
    seconds(1.05);
    test::expectNear(bottle.worldPosition(), {-4, -1, 0}, "at the pouring place");
    EXPECT_NEAR(bottle.localScale().x, 1.5f, 1e-4f);
    m.oilBottle->enableAgain(m, true);
    EXPECT_EQ(e.log().count("oilBottle"), before + 1);
    EXPECT_TRUE(e.log().containsError("oilBottle")) << "written at error level";
    EXPECT_TRUE(bottle.getComponent<Button>()->interactable);
    EXPECT_EQ(g.indicatorObject.get(), &bottle);

    EXPECT_TRUE(tapBottle()) << "a tap away from the shelf returns";
    seconds(0.5);
    EXPECT_NEAR(pourShadow.localScale().x, 0, 1e-4f) << "the pouring shadow is gone at 0.5 s";
    // Halfway through its second the shadow is at half size; at a steady rate one frame adds about
    // 0.017, which the 0.02 tolerance covers.
    EXPECT_NEAR(shelfShadow.localScale().x, 0.5f, 0.02f) << "the shelf shadow grows over 1 s";
    seconds(0.55);
    test::expectNear(bottle.worldPosition(), {-2, 2, 0}, "back on the shelf");
    EXPECT_NEAR(bottle.localScale().x, 1, 1e-4f);
    EXPECT_FALSE(bottle.getComponent<Button>()->interactable);
}

}  // namespace
}  // namespace kk
