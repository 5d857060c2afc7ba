// The two shared mixers on a small hand-built kitchen whose manager serves them through their
// links: how many counted steps each needs, what completes in which order, and the clay-pot
// mixer's choice of kitchen by the scene's name.
#include "recipes/kit/mixer_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../interaction/kit_scene.h"
#include "platform/physics/physics.h"
#include "platform/render/frame_animation.h"

namespace kk {
namespace {

using test::expectNear;

// A kitchen's manager as the mixers see it; it records what it was asked and when.
class MixerKitchen : public Component, public DoughMixerLink, public GarvieMixerLink {
  public:
    // Both links hand out the same hand and animation, so one manager can serve either mixer.
    // kitchen() has to fill these before a mixer asks for them.
    NodeRef hand, animation, item, lo, hi, row;
    std::string scene = "mixerKitchen";
    // One entry for each completion, in call order. Comparing the whole list therefore also
    // catches a mixer that completes twice.
    std::vector<std::string> done;
    // The two values below start out different from what the dough test expects, (0, -1, 0) and
    // false, so its checks pass only if the completion call really wrote them.
    Vec3 itemAtCompletion{};
    bool handShownAtCompletion = true;

    SceneNode* doughMixerHand() const override { return hand.get(); }
    SceneNode* doughMixerAnimation() const override { return animation.get(); }
    SceneNode* doughMixerBobbingItem() const override { return item.get(); }
    // Takes its snapshot inside the call, because positions read after the frame could not tell
    // whether the item was put back before or after the manager was told. The item and hand must
    // be set by then.
    void doughMixerCompleted() override {
        done.push_back("dough");
        itemAtCompletion = item->worldPosition();
        handShownAtCompletion = hand->activeSelf();
    }
    // The view points into `scene`, so it holds only until that string is changed or the manager
    // goes away.
    std::string_view garvieMixerScene() const override { return scene; }
    std::pair<SceneNode*, SceneNode*> garvieMixerBounds() const override {
        return {lo.get(), hi.get()};
    }
    SceneNode* garvieMixerRow() const override { return row.get(); }
    SceneNode* garvieMixerHand() const override { return hand.get(); }
    SceneNode* garvieMixerAnimation() const override { return animation.get(); }
    void garvieMixerCompleted() override { done.push_back("garvie"); }
};

// A test calls kitchen(), then mixer(), then runs a frame, and only then press() and rub(). The
// pointers below stay null until the first two have run, and the later helpers use them unchecked.
struct Mixers : ::testing::Test, test::Kit {
    MixerKitchen* m = nullptr;
    SceneNode* tool = nullptr;
    // Kept across rub() calls, so that many calls of one frame each continue the same stroke
    // instead of starting a new one each time.
    int rubbed = 0;

    SceneNode& at(const std::string& name, Vec3 p) {
        SceneNode& n = e.createNode(name);
        n.setWorldPosition(p);
        return n;
    }
    void kitchen() {
        // The same name as the manager's default `scene`; the clay-pot tests then vary only the
        // manager's side of the match.
        e.activeScene().name = "mixerKitchen";
        m = &e.createNode("manager").addComponent<MixerKitchen>();
        m->hand = &at("hand", {3, 3, 0});
        m->animation = &element("mixing", {0, 0, 0});
        // The animation starts both disabled and hidden, so a test that later finds it enabled or
        // active knows that the mixer did it.
        m->animation->addComponent<FrameAnimation>().setEnabled(false);
        m->animation->setActive(false);
        m->item = &at("items", {0, -1, 0});
        m->lo = &at("lo", {-2, 0.5f, 0});
        m->hi = &at("hi", {2, 0.5f, 0});
        m->row = &at("row", {0, 0.5f, 0});
    }
    template <class T>
    T& mixer(Vec3 p) {
        tool = &at("mixer", p);
        // Gives the press something to hit: press() aims at the middle of this unit box.
        tool->addComponent<BoxCollider>().size = {1, 1, 1};
        return tool->addComponent<T>();
    }
    void press() {
        // The event is only queued here; the frame that follows delivers it, and that frame
        // already counts as a drag frame for the dough mixer.
        e.input().queue({InputEvent::PointerDown, this->at(tool->worldPosition())});
        frames(1);
    }
    // Rubs along `axis` between -1.5 and 1.5 until the tool hides or `n` frames have passed.
    void rub(int n, bool vertical) {
        for (int i = 0; i < n && tool->activeSelf(); ++i, ++rubbed) {
            // The pointer stays 40 frames at each end: frames 0 to 39 aim at 1.5, 40 to 79 at
            // -1.5, and frame 80 at 1.5 again. For the dough mixer, bounded at -1 and 1, both ends
            // lie outside its reach, which puts its clamping to the test.
            float v = ((rubbed / 40) % 2 == 0) ? 1.5f : -1.5f;
            move(vertical ? Vec3{tool->worldPosition().x, v, 0}
                          : Vec3{v, tool->worldPosition().y, 0});
            frames(1);
        }
    }
    // The at() above that makes nodes hides the kit's at() of the same name, so this forwards to
    // it and lets press() turn a world position into a pointer position.
    Vec2 at(Vec3 w) { return test::Kit::at(w); }
};

TEST_F(Mixers, TheDoughMixerCompletesOnItsEighty_firstStepWithItsItemBackInPlaceFirst) {
    kitchen();
    auto& dm = mixer<DoughMixerController>({0, 0, 1});
    dm.mini1 = &at("min", {0, -1, 0});
    dm.max1 = &at("max", {0, 1, 0});
    frames(1);
    ASSERT_EQ(dm.Manager.get(), m);
    press();
    EXPECT_FALSE(m->hand->activeSelf()) << "the hand hides while the mixer is held";
    EXPECT_TRUE(m->animation->getComponent<FrameAnimation>()->enabled())
        << "the first drag frame counts and animates";
    rub(20, true);
    EXPECT_NE(m->item->worldPosition().y, -1.0f) << "the item bobs while held";
    int steps = 1;
    float last = dm.dragCounter;
    // The cap of 2000 rubbed frames makes a mixer that never completes fail the next check rather
    // than hang the test.
    while (tool->activeSelf() && rubbed < 2000) {
        rub(1, true);
        if (dm.dragCounter > last) ++steps, last = dm.dragCounter;
    }
    EXPECT_FALSE(tool->activeSelf());
    ASSERT_EQ(m->done, std::vector<std::string>{"dough"});
    EXPECT_GE(dm.dragCounter, 0.4f);
    // Taking one step of 0.005 back must fall below 0.4. A final counter of 0.404 passes, since
    // 0.399 is below, while 0.406 would mean that a step went by after the goal.
    EXPECT_LT(dm.dragCounter - 0.005f, 0.4f) << "completes on the step that reaches 0.4";
    expectNear(m->itemAtCompletion, {0, -1, 0}, "the bobbing ends before the manager's step");
    EXPECT_FALSE(m->handShownAtCompletion);
    EXPECT_LE(std::fabs(tool->worldPosition().y), 1.0f + 1e-4f) << "between its bounds";
    EXPECT_NEAR(tool->worldPosition().z, 1, 1e-5f);
}

TEST_F(Mixers, TheDoughMixerLetGoKeepsItsProgressPutsTheItemBackAndShowsTheHand) {
    kitchen();
    auto& dm = mixer<DoughMixerController>({0, 0, 1});
    dm.mini1 = &at("min", {0, -1, 0});
    dm.max1 = &at("max", {0, 1, 0});
    frames(1);
    press();
    // The press and these 60 frames, at 0.005 each, come to no more than 0.305, so the mixer is
    // let go well before 0.4.
    rub(60, true);
    const float progress = dm.dragCounter;
    release(tool->worldPosition());
    frames(1);
    expectNear(m->item->worldPosition(), {0, -1, 0}, "the item is back");
    EXPECT_TRUE(m->hand->activeSelf());
    EXPECT_FALSE(m->animation->getComponent<FrameAnimation>()->enabled());
    frames(30);
    expectNear(m->item->worldPosition(), {0, -1, 0}, "and no longer bobs");
    press();
    // The second press must carry on from the earlier count; a counter reset by the release would
    // be below `progress` here.
    EXPECT_GE(dm.dragCounter, progress);
    EXPECT_TRUE(m->done.empty());
}

// Rubs the clay-pot mixer of a kitchen whose link names `scene`, with the active scene
// "mixerKitchen".
void rubClayPotMixer(Mixers& t, const char* scene, bool serves) {
    t.kitchen();
    // Set before the mixer is added, so whenever the mixer looks for its kitchen it already reads
    // this name.
    t.m->scene = scene;
    auto& gm = t.mixer<GarvieMixerSamosas>({0, 0.5f, -1});
    t.frames(1);
    EXPECT_EQ(gm.Manager.get() != nullptr, serves);
    t.press();
    // At 0.001 a step, 0.2 takes about 200 counted frames, so 600 leave ample room. A served mixer
    // ends the rubbing early by hiding; one without a manager is rubbed for all 600.
    t.rub(600, false);
    if (serves) {
        EXPECT_FALSE(t.tool->activeSelf());
        EXPECT_EQ(t.m->done, std::vector<std::string>{"garvie"});
        EXPECT_GE(gm.dragCounter, 0.2f);
        EXPECT_LT(gm.dragCounter - 0.001f, 0.2f) << "the 200th step completes";
        EXPECT_TRUE(t.m->animation->activeSelf()) << "shown by the counted steps";
        EXPECT_FALSE(t.m->hand->activeSelf());
        EXPECT_NEAR(t.tool->worldPosition().y, 0.5f, 1e-5f) << "on the kitchen's row";
    } else {
        EXPECT_TRUE(t.tool->activeSelf()) << "never completes";
        EXPECT_TRUE(t.m->done.empty());
        // Counting does not depend on having a manager, so a growing counter alone is no sign that
        // the mixer is being served.
        EXPECT_GT(gm.dragCounter, 0.0f) << "still counts";
        expectNear(t.tool->worldPosition(), {0, 0.5f, -1}, "does not move");
        EXPECT_FALSE(t.m->animation->activeSelf()) << "shows nothing";
        EXPECT_TRUE(t.m->hand->activeSelf());
    }
}

TEST_F(Mixers, TheClayPotMixerServesTheKitchenThatNamesTheActiveScene) {
    rubClayPotMixer(*this, "mixerKitchen", true);
}

TEST_F(Mixers, TheClayPotMixerInAnotherKitchensSceneHoldsNoManager) {
    rubClayPotMixer(*this, "elsewhere", false);
}

}  // namespace
}  // namespace kk
