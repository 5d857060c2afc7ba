// The Vada Pau kitchen's own behaviour where the follow-the-hints player cannot show a fault: the
// oil bottle's two pours through the same steps, the three tikis through each stage with the
// class-wide counters, the frying sound, the counters reset by a late ingredient, the sauce
// spreader, and the green chilli branch the scene does not offer. On the shipped scene, steps and
// drops called directly.
#include <gtest/gtest.h>

#include <string>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/frame_animation.h"
#include "platform/render/render_components.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "recipes/kitchen_fixture.h"
#include "recipes/vadapau/souce_spreading_controller.h"
#include "recipes/vadapau/vada_pau_ingredients.h"
#include "recipes/vadapau/vada_pau_manager.h"
#include "shell/sound_manager.h"

namespace kk {
namespace {

using Counters = VadaPauIngredientsCounters;

// Runs the steps out of their usual order: a test shows the stage it needs, calls a step or drop
// directly, then lets enough time pass for the routines it started. The waits are therefore part
// of each check, and shortening one can read a value in the middle of a move.
struct VadaPauKitchen : test::KitchenTest<VadaPauManager> {
    VadaPauKitchen() : KitchenTest("5VadaPau", 12) {}

    // The checked at() throws on an index past the end, so a list shorter than the test expects
    // fails there instead of reading beyond it.
    static SceneNode* at(const std::vector<NodeRef>& list, size_t i) { return list.at(i).get(); }
    // A missing node, a node without a button and a button that is switched off all count as not
    // armed.
    static bool armed(const SceneNode* n) {
        auto* b = n ? n->getComponent<Button>() : nullptr;
        return b && b->interactable;
    }
    static bool colliderOn(SceneNode* n) {
        auto* c = n ? n->getComponent<BoxCollider>() : nullptr;
        return c && c->enabled();
    }
    VadaPauIngredientsController& controllerOf(SceneNode* n) {
        auto* c = n ? n->getComponent<VadaPauIngredientsController>() : nullptr;
        EXPECT_TRUE(c);
        return *c;
    }
    // Drops `d` on `t` as the drop check does once the drag has brought it there.
    void drop(SceneNode* d, SceneNode* t) {
        // A failed assertion leaves only this helper, not the test that called it; the checks
        // after the call still run.
        ASSERT_TRUE(d && t);
        // The node is not moved onto the target here, so this records the place it stands in at
        // the time of the call.
        drag->initialPos = d->worldPosition();
        // Switched off as part of the drop, so a later colliderOn check on the same target passes
        // only if the routine has switched it on again for the next piece.
        if (auto* c = t->getComponent<BoxCollider>()) c->setEnabled(false);
        auto& c = controllerOf(d);
        // The routine is only started here and does its work over the following frames, which is
        // why callers run frames or seconds before they look at the result.
        c.startRoutine(c.WaterPotAnimtion(d, t));
    }
    void drop(SceneNode* d, const std::string& target) { drop(d, e->findNode(target)); }
    // A tap through the real input path, so the event system selects what is tapped.
    void tap(SceneNode* n) {
        ASSERT_TRUE(n);
        // Worked out once and used for both events, so the release lands on the spot of the press
        // even if the press moves or hides the node.
        const Vec2 s = e->camera().worldToScreen(n->worldPosition());
        // Press and release go into separate frames, so that each is handled on its own.
        e->input().queue({InputEvent::PointerDown, s});
        e->runFrames(1);
        e->input().queue({InputEvent::PointerUp, s});
        e->runFrames(1);
    }
    // Matches part of the clip's name and counts every loop start recorded so far, so a test takes
    // the value beforehand and compares with it.
    int loopStarts(const std::string& clip) {
        int n = 0;
        for (const auto& c : g->audio->calls())
            n += c.what == "loop" && c.clip.find(clip) != std::string::npos;
        return n;
    }
    // Components start on their first active frame, so the short wait lets those of the stage
    // start before a test drops anything on them.
    void show(const std::vector<NodeRef>& stage) {
        for (auto& n : stage) n->setActive(true);
        seconds(0.1);
    }
};

TEST_F(VadaPauKitchen, TheOilBottleOilsTheFirstPanThenTheSecondThroughTheSameSteps) {
    SceneNode* bottle = m->oilBottle.node();
    SceneNode* knife = m->knifePotatoCutting.node();
    show(m->demo3);
    // Both passes call the same step. Only the drop target differs, so the outcome has to depend
    // on what the manager remembers of the first pour.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first pour: the filling pan" : "second pour: the tiki pan");
        const int logged = e->log().count("VadaPauMakingDragableIngredient");
        m->OilFlaskClicked1();  // lift
        seconds(1.1);
        EXPECT_EQ(drag->indicatorObject.get(), bottle) << "lifted and hinted";
        EXPECT_TRUE(armed(bottle));
        EXPECT_EQ(e->log().count("VadaPauMakingDragableIngredient"), logged + 1)
            << "the bottle's name is logged";
        drop(bottle, pass == 0 ? "kitchen/demo3/panTargets/oilTarget" : "kitchen/demo5/oilTarget2");
        seconds(7.2);
        // Each pass grows its own oil layer to full size. The first pass also checks that the
        // other layer is still at zero, which would catch a pour that reached the wrong pan.
        SceneNode* grown = pass == 0 ? m->oilLayerInPot.get() : m->oilSecondLayerOnStove.get();
        EXPECT_NEAR(grown->localScale().x, 1, 1e-3f);
        if (pass == 0) {
            EXPECT_NEAR(m->oilSecondLayerOnStove->localScale().x, 0, 1e-3f)
                << "the second pan stays dry";
        }
        EXPECT_TRUE(bottle->child(1)->activeSelf()) << "its tap marker waits";
        // The oil in the bottle shrinks in height with each pour: to 0.5 after the first and 0.08
        // after the second.
        EXPECT_NEAR(bottle->child(2)->localScale().y, pass == 0 ? 0.5f : 0.08f, 1e-3f)
            << "the oil left in the bottle";
        m->OilFlaskClicked1();  // return
        seconds(1.2);
        EXPECT_TRUE(m->oilFunctionCalledOnce);
        if (pass == 0) {
            EXPECT_TRUE(armed(knife)) << "the potato knife is next";
            EXPECT_TRUE(m->hand->activeSelf());
            EXPECT_FALSE(armed(at(m->tikiesforFry, 0)));
            // The return after the first pour hands on to the knife, but this test does no
            // cutting, so the knife is disarmed by hand before the second pour.
            knife->getComponent<Button>()->interactable = false;
        } else {
            // After the second pour all three tikis are armed together, although only the first is
            // hinted.
            for (size_t i = 0; i < 3; ++i)
                EXPECT_TRUE(armed(at(m->tikiesforFry, i))) << "tiki " << i;
            EXPECT_EQ(drag->indicatorObject.get(), at(m->tikiesforFry, 0))
                << "the first coated tiki is next";
        }
    }
}

TEST_F(VadaPauKitchen, ThePotatoesJoinThePanItselfAndItsChildThreeGoesToTheBack) {
    show(m->demo3);
    SceneNode* pan = m->oilLayerInPot->parent();
    // Taken before the drop, while the frying node is still child 3; afterwards the same node is
    // expected at index 0, so looking it up later by its old index would give another one.
    SceneNode* fry = pan->child(3);
    SceneNode* potatoes = m->knifePotatoCutting->potatoNew.get();
    drop(m->knifePotatoCutting->potatoPlate.get(), "kitchen/demo3/panTargets/potatoTarget");
    seconds(3.1);
    EXPECT_EQ(potatoes->parent(), pan) << "the pan itself, not its frying node";
    EXPECT_EQ(pan->child(0), fry) << "the old child 3 is drawn first";
    EXPECT_TRUE(m->steamPs->node().activeSelf()) << "food in the pan steams";
    EXPECT_EQ(drag->indicatorObject.get(), m->redMirchi.get());
    EXPECT_TRUE(armed(m->redMirchi.get()));
}

TEST_F(VadaPauKitchen, BothChilliPlatesHandOnToTheSalt) {
    show(m->demo3);
    // The scene offers no green chilli; a plate of three is made for the branch.
    SceneNode& plate = e->createNode("greenPlate", e->findNode("kitchen/demo3"));
    plate.addComponent<Canvas>();
    plate.addComponent<UiImage>();
    plate.addComponent<Button>();
    // Four children are made and the pan is expected to receive three, so one of them stays behind
    // on the plate.
    for (int k = 0; k < 4; ++k) e->createNode("child" + std::to_string(k), &plate);
    auto& ctl = plate.addComponent<VadaPauIngredientsController>();
    // A controller added in code has no scene data, so its links and its kind are set before the
    // first frame lets it start.
    ctl.dosaManager = m;
    ctl.dragDropManager = drag;
    ctl.ingredientType = VadaPauIngredientsController::enIngredientName::GreenMirchi;
    seconds(0.1);
    // Index 0 and not 3, because dropping the potatoes moves the frying node to the front. No
    // potatoes are dropped in this test, so this is simply the pan's first child, the one the
    // chillies are expected to join.
    SceneNode* fry = m->oilLayerInPot->parent()->child(0);
    drop(&plate, "kitchen/demo3/panTargets/chilliTarget");
    seconds(3.1);
    EXPECT_EQ(fry->childCount(), 3) << "three chillies go into the frying node";
    // Each is turned to 83 degrees on the tilted plate before it goes, keeping its look.
    const float tilt = e->findNode("kitchen/demo3/panTargets/chilliTarget")->localEuler().z;
    for (int k = 0; k < fry->childCount(); ++k)
        EXPECT_NEAR(fry->child(k)->localEuler().z, 83 + tilt, 1e-3f);
    EXPECT_EQ(drag->indicatorObject.get(), m->salt1.get());
    EXPECT_TRUE(armed(m->salt1.get()));

    drop(m->redMirchi.get(), "kitchen/demo3/panTargets/saltTarget");
    seconds(5.1);
    EXPECT_EQ(drag->indicatorObject.get(), m->salt1.get())
        << "the red chilli hands on to the salt too";
}

TEST_F(VadaPauKitchen, ThreeTikisGoThroughEachStageOneAfterAnother) {
    show(m->demo4);
    SceneNode* spoon = m->spoonTikiAddition.get();
    SceneNode* tray = e->findNode("kitchen/demo4/spots/spot1");
    // Three spoonfuls: each shows on its spot, the spoon is back at once and hinted again.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("spoonful " + std::to_string(k + 1));
        // Read again for each spoonful, since the spoon has to be back at the place it had just
        // before that drop.
        const Vec3 home = spoon->worldPosition();
        SceneNode* spot = at(m->tikiMixtureInPlate, static_cast<size_t>(k));
        drop(spoon, spot);
        e->runFrames(1);
        EXPECT_NEAR(spoon->worldPosition().x, home.x, 1e-4f) << "put back at once";
        EXPECT_TRUE(spot->getComponent<UiImage>()->enabled()) << "the spoonful shows";
        EXPECT_EQ(Counters::counters(*e).tikiAdditionCounter, k + 1);
        seconds(1.05);
        // After the third spoonful there is nothing more to add, so the spoon is hinted and armed
        // again only after the first two.
        if (k < 2) {
            EXPECT_EQ(drag->indicatorObject.get(), spoon);
            EXPECT_TRUE(armed(spoon));
        }
    }
    EXPECT_FALSE(armed(spoon)) << "no fourth spoonful";
    EXPECT_TRUE(armed(tray)) << "the first portion waits for its tap";
    EXPECT_FALSE(armed(at(m->tikiMixtureInPlate, 1)));
    // Each tap shapes its portion and arms only the next one, in list order.
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("portion " + std::to_string(k + 1));
        // Goes through the input path and not a direct call, so it works only if the step before
        // has armed this portion.
        tap(at(m->tikiMixtureInPlate, k));
        EXPECT_EQ(m->tikiMakingCounter, static_cast<int>(k + 1));
        EXPECT_FALSE(at(m->tikiMixtureInPlate, k)->activeSelf());
        EXPECT_TRUE(at(m->tikiesMadeFromMixture, k)->activeSelf());
        if (k < 2) {
            EXPECT_TRUE(armed(at(m->tikiMixtureInPlate, k + 1)));
            // The hand points a quarter of a unit to the right of the portion to tap next.
            EXPECT_NEAR(m->hand->worldPosition().x,
                        at(m->tikiMixtureInPlate, k + 1)->worldPosition().x + 0.25f, 1e-4f);
        }
    }
    EXPECT_FALSE(m->hand->activeSelf());
    EXPECT_EQ(drag->indicatorObject.get(), at(m->tikiesMadeFromMixture, 0));
    // The shaped tikis into the egg: each shows in the bowl; after the third the collection spoon.
    SceneNode* bowl = m->tikiSpoonCollider.get();
    SceneNode* collector = m->spoonTikiCollection.get();
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("tiki into the egg " + std::to_string(k + 1));
        SceneNode* tiki = at(m->tikiesMadeFromMixture, k);
        tiki->getComponent<Button>()->interactable = true;
        drop(tiki, bowl);
        seconds(1.05);
        EXPECT_TRUE(bowl->child(static_cast<int>(k))->activeSelf());
        EXPECT_FALSE(tiki->getComponent<UiImage>()->enabled()) << "it left the tray";
        if (k < 2) {
            EXPECT_EQ(drag->indicatorObject.get(), at(m->tikiesMadeFromMixture, k + 1));
            // The drop switched the bowl's collider off, so this shows the routine turned it on
            // again; without it the next tiki would have nothing to land on.
            EXPECT_TRUE(colliderOn(bowl)) << "the bowl takes the next tiki";
        }
    }
    EXPECT_EQ(Counters::counters(*e).tikiAdditionCounter1, 0) << "reset at three";
    // The collection spoon comes a moment after the third tiki has settled, hence the extra wait
    // before it is looked for.
    seconds(0.1);
    EXPECT_TRUE(collector->activeSelf());
    EXPECT_EQ(drag->indicatorObject.get(), collector);
    EXPECT_TRUE(armed(collector));
    // The collection spoon lifts them out one by one onto the plate; the third ends the stage.
    SceneNode* plate = m->tikiCollectionCollider.get();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("collected " + std::to_string(k + 1));
        collector->child(1)->setActive(true);  // the spoon rule at the grab
        drop(collector, plate);
        e->runFrames(1);
        EXPECT_FALSE(collector->child(1)->activeSelf()) << "the spoon is empty again";
        // The plate and the bowl use the same index: tiki k appears on the plate in the step that
        // hides it in the bowl, so none is shown twice.
        EXPECT_TRUE(plate->child(k)->activeSelf());
        EXPECT_FALSE(bowl->child(k)->activeSelf()) << "out of the egg";
        seconds(1.05);
        if (k < 2) {
            EXPECT_TRUE(armed(collector));
            EXPECT_TRUE(colliderOn(plate));
        }
    }
    EXPECT_FALSE(collector->activeSelf());
    // With the 1.05 s already run in the loop, the next stage is looked for 4.15 s after the third
    // drop.
    seconds(2.0 + 1.1);
    EXPECT_TRUE(at(m->demo5, 0)->activeSelf()) << "on to the second stove";
}

TEST_F(VadaPauKitchen, TheFryingSoundStartsWithTheFirstTikiInThePanAndStopsWhenTheyAreFried) {
    show(m->demo5);
    // Enters the stage by its own step, without playing the earlier ones.
    m->EnableTikiAddition();
    const int before = loopStarts("sizzle");
    for (size_t k = 0; k < 3; ++k) {
        drop(at(m->tikiesforFry, k), "kitchen/demo5/panSpot" + std::to_string(k + 1));
        seconds(1.05);
        // The expected count stays at one more than before for all three tikis, so a second or
        // third tiki that restarted the loop would fail here.
        EXPECT_EQ(loopStarts("sizzle"), before + 1)
            << "tiki " << k << ": started once, by the first";
        if (k < 2) {
            EXPECT_EQ(drag->indicatorObject.get(), at(m->tikiesforFry, k + 1));
        }
    }
    SoundChannel* sizzle = SoundManager::instance(*e)->effectloopSource.get();
    ASSERT_TRUE(sizzle);
    EXPECT_TRUE(sizzle->isPlaying());
    // The two waits bracket the frying time: 1.05 + 4.8 = 5.85 s after the last drop the tikis are
    // still raw, and 0.3 s later, at 6.15 s, they have been swapped for the fried ones.
    seconds(4.8);
    EXPECT_FALSE(at(m->friedTikies, 0)->activeSelf()) << "still frying";
    seconds(0.3);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(at(m->friedTikies, k)->activeSelf());
        EXPECT_FALSE(at(m->tikiesforFry, k)->activeSelf());
    }
    EXPECT_FALSE(sizzle->isPlaying());
    EXPECT_EQ(drag->indicatorObject.get(), at(m->friedTikies, 0));
    for (size_t k = 0; k < 3; ++k) {
        drop(at(m->friedTikies, k), "kitchen/demo5/bunSpot" + std::to_string(k + 1));
        seconds(1.05);
    }
    // This counter keeps its 3 once the stage is complete, unlike the egg bowl's counter, which
    // goes back to zero at three.
    EXPECT_EQ(Counters::counters(*e).tikiesOnPanCounter1, 3);
    seconds(2.0 + 1.1);
    EXPECT_TRUE(at(m->demo6, 0)->activeSelf()) << "on to the bun";
}

TEST_F(VadaPauKitchen, AnIngredientShownLaterResetsTheClassWideCounters) {
    // All five counters get a value other than zero, so that each reset can be seen.
    Counters::counters(*e).tikiAdditionCounter = 3;
    Counters::counters(*e).tikiAdditionCounter1 = 2;
    Counters::counters(*e).tikiCollectionCounter = 1;
    Counters::counters(*e).tikiesOnPanCounter = 2;
    Counters::counters(*e).tikiesOnPanCounter1 = 1;
    // Time alone must not clear the counters; only an ingredient that starts does.
    seconds(0.1);
    EXPECT_EQ(Counters::counters(*e).tikiAdditionCounter, 3) << "nothing started";
    show(m->demo4);  // the stage's ingredients start on their first active frame
    EXPECT_EQ(Counters::counters(*e).tikiAdditionCounter, 0);
    EXPECT_EQ(Counters::counters(*e).tikiAdditionCounter1, 0);
    EXPECT_EQ(Counters::counters(*e).tikiCollectionCounter, 0);
    EXPECT_EQ(Counters::counters(*e).tikiesOnPanCounter, 0);
    EXPECT_EQ(Counters::counters(*e).tikiesOnPanCounter1, 0);
    // Set again after the stage's ingredients have started, to tell a reset made once at the start
    // from one repeated on later frames.
    Counters::counters(*e).tikiCollectionCounter = 2;
    seconds(0.1);
    EXPECT_EQ(Counters::counters(*e).tikiCollectionCounter, 2)
        << "a started instance does not start again";
    // The collection spoon was still hidden when the stage was shown, so it starts only now. One
    // late start clears the counts for all ingredients, which matters to any step that shows an
    // ingredient in the middle of a count.
    m->spoonTikiCollection->setActive(true);
    seconds(0.1);
    EXPECT_EQ(Counters::counters(*e).tikiCollectionCounter, 0)
        << "the spoon shown later resets them again";
}

TEST_F(VadaPauKitchen, TheSauceSpoonSpreadsOnTheBunInSixtyOneStepsAndBringsThePatty) {
    show(m->demo6);
    m->DisableFirePsOfStove2();
    SceneNode* spoon = m->souceSpoon.get();
    drop(spoon, "kitchen/demo6/bunTarget");
    seconds(0.1);
    EXPECT_TRUE(m->handSouceSpreading->activeSelf());
    EXPECT_FALSE(spoon->getComponent<UiImage>()->raycastTarget) << "its collider takes the finger";
    auto* tool = spoon->getComponent<SouceSpreadingController>();
    ASSERT_TRUE(tool);
    const auto screen = [&](Vec3 w) { return e->camera().worldToScreen(w); };
    e->input().queue({InputEvent::PointerDown, screen(spoon->worldPosition())});
    e->runFrames(1);
    EXPECT_FALSE(m->handSouceSpreading->activeSelf()) << "hidden while held";
    // The counter begins at 0.4 and a step adds 0.01, so the press alone already brings it to
    // 0.41.
    EXPECT_NEAR(tool->dragCounter, 0.41f, 1e-6f) << "one step on the first drag frame";
    auto* sauce = m->souceLayerOnBun->getComponent<FrameAnimation>();
    ASSERT_TRUE(sauce);
    EXPECT_EQ(sauce->frameIndex(), 0) << "the sauce shows from the first step";
    int frames = 0;
    // Two fixed ends, one unit to each side of where the spoon lies now. They are taken before the
    // drag because the spoon follows the finger.
    const float lo = m->souceSpoon->worldPosition().x - 1, hi = lo + 2;
    // The frame limit ends the loop if the spoon never finishes; the check after it then reports
    // the spoon as still there.
    while (spoon->activeSelf() && frames < 400) {
        // Changes ends every 30 frames, so the finger keeps rubbing back and forth: frames 0 to 29
        // go to the right end, 30 to 59 to the left.
        const float x = ((frames / 30) % 2 == 0) ? hi : lo;
        e->input().queue({InputEvent::PointerMove, screen({x, spoon->worldPosition().y, 0})});
        e->runFrames(1);
        ++frames;
    }
    EXPECT_FALSE(spoon->activeSelf()) << "done and gone";
    EXPECT_GE(tool->dragCounter, 1.0f);
    // Sixty exact steps from 0.4 would make 1.0, but a float sum can fall just short and need one
    // more. The two bounds therefore ask for the first step that reaches 1, not for an exact
    // total.
    EXPECT_LT(tool->dragCounter - 0.01f, 1.0f) << "completes on the step that reaches 1";
    // Sixty steps at one every second frame take about 120 frames; a step on every frame would end
    // near 60 and fail, and the bound leaves some slack.
    EXPECT_GT(frames, 110) << "one step every second frame: 60 more steps";
    EXPECT_TRUE(m->tikiAdditionButton->activeSelf());
    EXPECT_TRUE(m->hand->activeSelf());
    // Lets the finger go, so that the press does not stay open after the spoon has gone.
    e->input().queue({InputEvent::PointerUp, screen(spoon->worldPosition())});
    e->runFrames(1);
}

}  // namespace
}  // namespace kk
