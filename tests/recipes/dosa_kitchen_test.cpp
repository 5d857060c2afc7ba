// The Dosa kitchen's own behaviour where the follow-the-hints player cannot show a fault: the oil
// bottle's two pours through the same steps, the two stoves sharing one flame, the egg of the
// dough branch, and the dosa served only once. On the shipped scene, steps called directly.
#include <gtest/gtest.h>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/indicator_manager.h"
#include "platform/render/render_components.h"
#include "recipes/dosa/dosa_ingredients_controller.h"
#include "recipes/dosa/dosa_making_manager.h"
#include "recipes/kitchen_fixture.h"
#include "shell/sound_manager.h"

namespace kk {
namespace {

// Calls steps of the `4Dosa` scene's manager directly, lets the virtual clock run, then reads the
// scene's nodes, buttons and sounds. `drop` stands in for a finished drag by starting the
// controller's drop routine itself, so no pointer input is needed. The helpers read the run the
// fixture builds afresh for each test, and a test must wait out a step's animation with `seconds`
// before it checks what the animation leaves behind.
struct DosaKitchen : test::KitchenTest<DosaMakingManager> {
    DosaKitchen() : KitchenTest("4Dosa", 12) {}

    DosaIngredientsController& controllerOf(SceneNode* n) {
        auto* c = n ? n->getComponent<DosaIngredientsController>() : nullptr;
        EXPECT_TRUE(c);
        return *c;
    }
    // Drops `d` on `target` as the drop check would once the drag has brought it there.
    void drop(SceneNode* d, const std::string& target) {
        SceneNode* t = e->findNode(target);
        ASSERT_TRUE(d && t);
        // No drag has run here to record a start, so it is set by hand to where the object stands
        // now, which for the oil bottle is its lifted place.
        drag->initialPos = d->worldPosition();
        auto& c = controllerOf(d);
        c.startRoutine(c.WaterPotAnimtion(d, t));
    }
    // Takes a pointer to member, so the caller names which of the sound manager's channels it
    // wants. The result is null when there is no sound manager, so it must be checked before use.
    SoundChannel* channel(Ref<SoundChannel> SoundManager::*ch) {
        SoundManager* s = SoundManager::instance(*e);
        return s ? (s->*ch).get() : nullptr;
    }
    // Counts every recorded sound whose clip name holds "click" since the run began, the scene's
    // loading included. Tests therefore take a count first and compare against it.
    int clicks() {
        int n = 0;
        for (const auto& c : g->audio->calls()) n += c.clip.find("click") != std::string::npos;
        return n;
    }
};

TEST_F(DosaKitchen, TheOilBottleOilsThePanFirstAndTheGriddleAfterThroughTheSameSteps) {
    SceneNode* bottle = m->oilBottle.node();
    SceneNode* knife = m->knifePotatoCutting.node();
    SceneNode* ladle = m->doiForDosa.get();
    // Both passes make the same calls in the same order; the pass number picks only the drop
    // target and what is expected.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first pour: the filling pan" : "second pour: the griddle");
        m->OilFlaskClicked1();  // lift
        seconds(1.1);
        EXPECT_EQ(drag->indicatorObject.get(), bottle) << "lifted and hinted";
        drop(bottle, pass == 0 ? "kitchen/demo4/panTargets/oilTarget"
                               : "kitchen/demo5/dosaTargets/oilTarget2");
        seconds(7.2);
        SceneNode* grown = pass == 0 ? m->oilLayerInPot.get() : m->oilSecondLayerOnStove.get();
        // In the second pass the filling pan is already oiled from the first, so no layer is left
        // that must still have scale 0.
        SceneNode* other = pass == 0 ? m->oilSecondLayerOnStove.get() : nullptr;
        EXPECT_NEAR(grown->localScale().x, 1, 1e-3f);
        if (other) {
            EXPECT_NEAR(other->localScale().x, 0, 1e-3f)
                << "the griddle is not oiled by the first pour";
        }
        EXPECT_TRUE(bottle->child(1)->activeSelf()) << "its tap marker waits";
        m->OilFlaskClicked1();  // return
        seconds(1.2);
        EXPECT_TRUE(m->oilFunctionCalledOnce);
        if (pass == 0) {
            EXPECT_TRUE(knife->getComponent<Button>()->interactable) << "the potato knife is next";
            EXPECT_TRUE(m->hand->activeSelf());
            // The ladle must still be off here, or finding it on after the second pour would prove
            // nothing about that pour.
            EXPECT_FALSE(ladle->getComponent<Button>()->interactable);
        } else {
            EXPECT_EQ(drag->indicatorObject.get(), ladle) << "the batter ladle is next";
            EXPECT_TRUE(ladle->getComponent<Button>()->interactable);
            EXPECT_TRUE(ladle->getComponent<UiImage>()->raycastTarget);
        }
        // The knife is armed once only: its button is used before the second pass.
        knife->getComponent<Button>()->interactable = false;
    }
}

TEST_F(DosaKitchen, TheSecondStoveLightsTheSameFlameAfterTheFirstIsPutOut) {
    // The reference is kept across both stoves, so finding this very node active again shows that
    // the second stove lights the same flame.
    SceneNode& fire = m->firePs->node();
    SoundChannel* burner = channel(&SoundManager::loopSource1);
    ASSERT_TRUE(burner);
    const int before = clicks();
    m->TurnOnStove();
    seconds(0.5);
    EXPECT_EQ(clicks(), before) << "the knob lights without a click";
    EXPECT_TRUE(fire.activeSelf() && m->firePs->isPlaying());
    EXPECT_TRUE(burner->isPlaying());
    EXPECT_FALSE(m->steamPs->isPlaying()) << "the empty pan does not steam";
    m->disableFirePs();
    seconds(0.1);
    EXPECT_FALSE(fire.activeSelf());
    EXPECT_FALSE(m->steamPs->node().activeSelf());
    EXPECT_FALSE(burner->isPlaying());
    EXPECT_FALSE(m->garviOfDosa->activeSelf()) << "the clay pot leaves with the first stove";
    // Read before the step because the step moves the knob: from x = 2.0, say, it must end at 1.9.
    const Vec3 knob = m->stoveButton2->worldPosition();
    m->TurnOnStove2();
    seconds(1.1);
    EXPECT_TRUE(fire.activeSelf() && m->firePs->isPlaying()) << "the same flame, lit again";
    EXPECT_TRUE(burner->isPlaying());
    EXPECT_NEAR(m->stoveButton2->worldPosition().x, knob.x - 0.1f, 1e-4f);
    EXPECT_FALSE(m->stoveButton2->getComponent<Button>()->interactable);
}

TEST_F(DosaKitchen, TheEggCancelsThePendingHintAndTheSaltFollowsFourSecondsLater) {
    m->demo3[0]->setActive(true);  // the dough stage, which the dish itself never shows
    // A hint is planted by hand in both places that hold it, the object's own indicator and the
    // drag manager's pointer, since the drop must clear both.
    SceneNode* pending = m->salt1.get();
    pending->getComponent<IndicatorManager>()->setEnabled(true);
    drag->indicatorObject = pending;
    SceneNode* egg = m->egg.get();
    const Vec3 at = egg->worldPosition();
    drop(egg, "kitchen/demo1/waterTarget");
    // No frame runs between the drop and these checks, so they hold the routine to what it does
    // before its first wait.
    EXPECT_FALSE(drag->indicatorObject.get()) << "no hint left pending";
    EXPECT_FALSE(pending->getComponent<IndicatorManager>()->enabled());
    EXPECT_NEAR(egg->getComponent<UiImage>()->color.a, 0, 1e-6f) << "the shell vanishes";
    EXPECT_TRUE(m->eggAnimation->activeSelf());
    // The two waits bracket the four seconds: 234 frames reach 3.9 s with the salt still off, and
    // 12 more reach 4.1 s with it on.
    seconds(3.9);
    EXPECT_FALSE(m->salt->getComponent<Button>()->interactable);
    seconds(0.2);
    EXPECT_EQ(drag->indicatorObject.get(), m->salt.get());
    EXPECT_TRUE(m->salt->getComponent<Button>()->interactable);
    EXPECT_EQ(g->lines("Salt Called"), 1);
    EXPECT_NEAR(distance(egg->worldPosition(), at), 0, 1e-4f) << "the egg is not moved";
}

TEST_F(DosaKitchen, TheFoldedDosaIsServedOnceAndWithoutAClick) {
    const int before = clicks();
    m->foldFinalDosa();
    EXPECT_EQ(clicks(), before + 1) << "folding clicks";
    EXPECT_TRUE(m->finalDosa->activeInHierarchy() || m->finalDosa->activeSelf());
    EXPECT_FALSE(m->dosaFoldingButton->activeSelf());
    EXPECT_TRUE(m->finalDosaCollectionButton->activeSelf());
    m->collectFinalDosa();
    // The total still includes the click of the fold, so an unchanged `before + 1` means that
    // collecting added none.
    EXPECT_EQ(clicks(), before + 1) << "collecting plays no click";
    EXPECT_FALSE(m->finalDosaCollectionButton->activeSelf())
        << "a second tap cannot serve it again";
    seconds(0.6);
    EXPECT_NEAR(
        distance(m->finalDosa->worldPosition(), m->finalDosaPlate->child(0)->worldPosition()), 0,
        1e-3f);
    // This wait comes on top of the 0.6 s above, so the stage must have changed by 4.65 s after
    // the dosa was collected.
    seconds(3.0 + 1.05);
    EXPECT_TRUE(m->demo6[0]->activeSelf());
    EXPECT_FALSE(m->demo5[0]->activeSelf());
    EXPECT_FALSE(m->oilBottle.node()->activeInHierarchy())
        << "the oil bottle leaves with the griddle stage";
}

}  // namespace
}  // namespace kk
