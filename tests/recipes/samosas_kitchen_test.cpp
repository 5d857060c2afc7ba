// The Samosas kitchen's own steps and ingredient branches on the shipped scene: what the
// follow-the-hints player's run cannot tell apart (which sheet a filling drop fills, the two
// taps of a fold, the fried samosas taken out in any order with only the third ending the
// frying, the milk bottle's way back, when the fried samosas become tappable, the frying sound)
// and the child indices the steps rely on.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "recipes/kitchen_fixture.h"
#include "recipes/samosas/samosas_ingredients.h"
#include "recipes/samosas/samosas_manager.h"

namespace kk {
namespace {

// Several slots call their ingredient SamosaDragableIngredient, so only the full path tells the
// spoon from the plate.
constexpr const char* kSpoon = "kitchen/demo2/spoonSlot/SamosaDragableIngredient";
constexpr const char* kPlate = "kitchen/demo4/samosaPlateSlot/SamosaDragableIngredient";

// The tests call the manager's steps directly or start an ingredient's routine with drop(), let
// time pass with seconds(), and then look at the scene between the phases. The waits are therefore
// tied to the lengths of the routines: changing a duration there moves the moments checked here.
struct SamosasKitchen : test::KitchenTest<SamosasManager> {
    SamosasKitchen() : KitchenTest("3Samosay") {}

    // Starts the routine of `d` on `target` as the drop check does.
    SamosasDragableIngredientsController& drop(SceneNode& d, const std::string& target) {
        auto* c = d.getComponent<SamosasDragableIngredientsController>();
        EXPECT_TRUE(c);
        // No finger drags anything here: the routine starts straight away on the given target, and
        // the caller has to run the clock for it to get anywhere. The node must carry the
        // controller, which is dereferenced here.
        c->startRoutine(c->IngredientsAdditionAnimtion(&d, &node(target)));
        return *c;
    }
    // Taps a button through the event system, as a finger would.
    void tap(SceneNode& n) {
        // The screen point is worked out once, before the press, so the release lands on the same
        // spot even if the press has already set the node moving. Press and release each get a
        // frame of their own.
        Vec2 at = g->engine.camera().worldToScreen(n.worldPosition());
        g->engine.input().queue({InputEvent::PointerDown, at});
        g->engine.runFrames(1);
        g->engine.input().queue({InputEvent::PointerUp, at});
        g->engine.runFrames(1);
    }
    // Looks a step up by name among the engine's timed calls, which shows that it has been
    // scheduled without waiting for it to run.
    bool pending(const char* step) {
        for (const auto& p : g->engine.timedCalls().describe())
            if (p.step == step) return true;
        return false;
    }
};

TEST_F(SamosasKitchen, TheFirstFillingDropFillsTheFirstSheetAndTheSecondTheSecond) {
    showStage("kitchen/demo2");
    SceneNode& spoon = node(kSpoon);
    spoon.setActive(true);
    SceneNode* sheet1 = m->finalMixtureOnSamosaPati1.get();
    SceneNode* sheet2 = m->finalMixtureOnSamosaPati2.get();
    // Pins down which mixture lies on which sheet; were the two swapped in the scene, the scale
    // checks below would be about the wrong sheet.
    ASSERT_EQ(sheet1->parent(), m->cuttedSamosaPati->child(0));
    ASSERT_EQ(sheet2->parent(), m->cuttedSamosaPati->child(1));

    auto& c = drop(spoon, "kitchen/demo2/pati1Target");
    // Stops between the filling and the spoon's return: at 1.5 s the mixture is at its 0.5 scale
    // but the flag is still unset, and 1.1 s later, at 2.6 s, the flag is set.
    seconds(1.5);
    EXPECT_NEAR(sheet1->localScale().x, 0.5f, 1e-3f) << "the first sheet takes the filling";
    EXPECT_NEAR(sheet2->localScale().x, 0, 1e-3f);
    EXPECT_FALSE(c.samosaPati1MixtureComplete) << "set only once the spoon is home";
    seconds(1.1);
    EXPECT_TRUE(c.samosaPati1MixtureComplete);
    EXPECT_TRUE(m->secondCollider->activeSelf()) << "the second sheet becomes a target";
    EXPECT_TRUE(armed(&spoon));
    EXPECT_EQ(drag->indicatorObject.get(), &spoon) << "the spoon is offered again";
    EXPECT_NEAR(spoon.child(1)->localScale().x, 0.4f, 1e-4f) << "partly refilled";

    drop(spoon, "kitchen/demo2/secondCollider");
    // The same 2.6 s as the two waits of the first drop together, so this drop is checked after
    // the spoon's return.
    seconds(2.6);
    EXPECT_NEAR(sheet2->localScale().x, 0.5f, 1e-3f) << "now the second sheet";
    EXPECT_NEAR(sheet1->localScale().x, 0.5f, 1e-3f);
    EXPECT_TRUE(m->newPatatoMixtureBowl->child(5)->activeSelf()) << "the bowl's back marker";
    EXPECT_TRUE(m->hand->activeSelf());
    expectNear(m->hand->worldPosition(),
               m->newPatatoMixtureBowl->worldPosition() + Vec3{0.25f, -0.25f, 0},
               "the hand points at the bowl");
}

TEST_F(SamosasKitchen, AFoldsFirstTapHidesTheFlatSheetByItsColourAndTheSecondHidesTheSheet) {
    showStage("kitchen/demo2");
    m->cuttedSamosaPati->setActive(true);
    SceneNode* sheet = m->finalMixtureOnSamosaPati1->parent();
    m->EnablePatiFolding();
    // The same step serves both taps, so its effect depends on how often it has run. The first tap
    // cannot simply switch the sheet off, because the half-folded look is a child of the sheet and
    // would vanish with it; clearing the image's alpha hides the flat picture alone.
    m->foldPati1();
    EXPECT_TRUE(sheet->activeSelf()) << "the node stays shown";
    EXPECT_EQ(sheet->getComponent<UiImage>()->color.a, 0.0f);
    EXPECT_TRUE(sheet->child(1)->activeSelf()) << "its half-folded look";
    EXPECT_FALSE(m->samosa1->activeSelf());
    m->foldPati1();
    EXPECT_FALSE(sheet->activeSelf());
    EXPECT_TRUE(m->samosa1->activeSelf());
    EXPECT_TRUE(m->patiFloding2Button->activeSelf());
    EXPECT_FALSE(m->patiFolding1Button->activeSelf());
    m->foldPati2();
    // Checked between the two taps, since after the second one a call scheduled too early would
    // look the same as one scheduled on time.
    EXPECT_FALSE(pending("ShowSamosasBackingScene")) << "not after the first tap";
    m->foldPati2();
    EXPECT_TRUE(m->samosa2->activeSelf());
    EXPECT_FALSE(m->hand->activeSelf());
    EXPECT_TRUE(pending("ShowSamosasBackingScene"));
}

TEST_F(SamosasKitchen, FriedSamosasAreTappableOnlyAfterSixSecondsAndGoOutInAnyOrder) {
    showStage("kitchen/demo4");
    SceneNode& plate = node(kPlate);
    auto* s = SoundManager::instance(*e);
    ASSERT_TRUE(s);
    drop(plate, "kitchen/demo4/samosaTarget");
    seconds(3.05);  // placed, slid into the pan
    // Found by position, as the first child of the oil layer's parent, so reordering the pan's
    // children breaks this lookup.
    SceneNode* frying = m->oilLayerInPot->parent()->child(0);
    ASSERT_EQ(frying->childCount(), 3);
    EXPECT_TRUE(frying->child(2)->getComponent<Canvas>()) << "the third has a canvas of its own";
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(frying->child(k)->getComponent<UiImage>()->raycastTarget);
    // The samosas are in the pan at about 3 s. This wait brings the clock to 8.55 s, some 5.5 s
    // into the frying and still too early; the next 0.6 s makes it 9.15 s, just past the six
    // seconds.
    seconds(5.5);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(frying->child(k)->getComponent<UiImage>()->raycastTarget);
    seconds(0.6);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(frying->child(k)->getComponent<UiImage>()->raycastTarget);
        EXPECT_EQ(frying->child(k)->getComponent<UiImage>()->sprite, m->backedSamosas) << "fried";
    }
    expectNear(m->hand->worldPosition(), m->oilLayerInPot->worldPosition(), "the hand on the oil");

    // The third samosa first, then the first: each lands on its own place on the plate, and
    // the hand moves on to one still frying.
    SceneNode* third = frying->child(2);
    SceneNode* first = frying->child(0);
    tap(*third);
    EXPECT_EQ(third->parent(), m->backedSamosasPlate.get());
    EXPECT_EQ(m->samosaCounter, 1);
    expectNear(m->hand->worldPosition(), first->worldPosition(), "on the next one to take");
    seconds(1.1);
    expectNear(third->worldPosition(),
               node("kitchen/demo4/backedSamosasPlate/samosaFinal3").worldPosition(),
               "its own place");
    tap(*first);
    EXPECT_EQ(m->samosaCounter, 2);
    EXPECT_FALSE(pending("ShowFinalEatingScene")) << "only the third ends the frying";
    // With the third and the first gone, the one that began as the middle child is now child 0.
    SceneNode* last = frying->child(0);
    tap(*last);
    EXPECT_EQ(m->samosaCounter, 3);
    EXPECT_TRUE(pending("ShowFinalEatingScene"));
    EXPECT_FALSE(m->hand->activeSelf());
    EXPECT_FALSE(armed(last)) << "a taken samosa takes no second tap";
}

TEST_F(SamosasKitchen,
       TheMilkBottleComesBackTurnedAsItsPouringPlaceAndTheOilSizzlesUntilItsReturn) {
    SceneNode* milk = m->milkBottle.node();
    // The turn of 12 degrees is what gives the check its force: with an upright pouring place, a
    // bottle that copies the place's rotation and one that is reset to upright would both read 0.
    m->milkBottle->pourPlace->setLocalEuler({0, 0, 12});
    // Set by hand, because drop() goes straight to the routine without a drag.
    drag->initialPos = m->milkBottle->pourPlace->worldPosition();
    drop(*milk, "kitchen/demo1/milkTarget");
    // 7.11 s in all: 1 s to reach the pouring place, 5.01 s of pouring and 1.1 s for the way back.
    seconds(1 + 5.01 + 1.1);
    EXPECT_NEAR(milk->worldEuler().z, 12, 1e-2f) << "not upright";
    EXPECT_NEAR(milk->child(1)->localScale().x, 0, 1e-3f) << "the bottle is empty";
    EXPECT_TRUE(milk->child(3)->activeSelf()) << "its tap marker";

    showStage("kitchen/demo4");
    SoundManager* s = SoundManager::instance(*e);
    ASSERT_TRUE(s);
    drag->initialPos = m->oilBottle->pourPlace->worldPosition();
    drop(*m->oilBottle.node(), "kitchen/demo4/oilTarget");
    seconds(1.1);
    EXPECT_TRUE(s->loopSource3->isPlaying()) << "the frying sound starts with the oil";
    // Brings the clock to 6.1 s after the drop, just past the 6.01 s at which the pouring ends, so
    // the sound is checked as the bottle sets off and not after it is home.
    seconds(5.0);
    EXPECT_FALSE(s->loopSource3->isPlaying()) << "and stops when the bottle goes back";
    seconds(1.1);
    EXPECT_TRUE(m->oilBottle.node()->child(1)->activeSelf());
}

TEST_F(SamosasKitchen, TheMixedFillingEndsHiddenAndTheDoughItemsGoWithIt) {
    showStage("kitchen/demo3");
    // Adds two pieces so that the loop at the end has children to check even if the parent starts
    // out empty.
    for (const char* piece : {"potatoes", "chilli"})
        g->engine.createNode(piece, m->doughItemsParent.get());
    m->DoughMakingWithMixerCompleted();
    EXPECT_FALSE(m->finalMixture->activeSelf());
    EXPECT_FALSE(m->oldPatatoMixtureBowl->activeSelf());
    EXPECT_TRUE(m->newPatatoMixtureBowl->activeSelf());
    for (int k = 0; k < m->doughItemsParent->childCount(); ++k)
        EXPECT_FALSE(m->doughItemsParent->child(k)->activeSelf());
}

TEST_F(SamosasKitchen, WhatIsPouredOutLeavesItsContainerEmpty) {
    struct Case {
        const char* what;
        const char* ingredient;
        const char* target;
        const char* stage;
        // Seconds from the drop to the end of the pouring: 1 + 5.01 = 6.01 for the milk and the
        // flour, 1 + 3.01 = 4.01 for the chilli.
        double pourEnds;
    } cases[] = {
        {"milk", "kitchen/demo1/milkSlot/SamosaDragableIngredient", "kitchen/demo1/milkTarget",
         "kitchen/demo1", 1 + 5.01},
        {"flour", "kitchen/demo1/flourSlot/SamosaDragableIngredient", "kitchen/demo1/flourTarget",
         "kitchen/demo1", 1 + 5.01},
        {"red chilli", "kitchen/demo3/chilliSlot/SamosaDragableIngredient",
         "kitchen/demo3/redMirchiTarget", "kitchen/demo3", 1 + 3.01},
    };
    // The cases share one scene and run in order, so what one leaves behind is there for the next,
    // and the flour's result can still be checked after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showStage(c.stage);
        SceneNode& d = node(c.ingredient);
        // Without this, a container that was empty from the start would pass. A failure here ends
        // the whole test, later cases included.
        ASSERT_GT(d.child(1)->localScale().y, 0.5f) << "full before";
        drop(d, c.target);
        seconds(c.pourEnds);
        EXPECT_LT(d.child(1)->localScale().y, 0.01f) << "empty once poured";
        // Leaves time for the way back before the next case starts its own routine or changes the
        // stage.
        seconds(1.2);
    }
    EXPECT_TRUE(m->doughMixingAnimation->activeSelf()) << "the flour lies in the pot";
    EXPECT_NEAR(m->doughMixingAnimation->localScale().x, 1, 1e-3f);
}

}  // namespace
}  // namespace kk
