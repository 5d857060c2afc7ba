// The Biryani kitchen's own steps and pours on the shipped scene: what the follow-the-hints
// player's run cannot tell apart (a second oil pour, the spice plate's shorter return, the
// serving's layers, the pot drawn with its dish, the splash that outlives the drain, the rice pot
// waiting on the shelf, the meat), and the child indices the steps rely on.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/physics.h"
#include "platform/render/frame_animation.h"
#include "platform/render/render_components.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_components.h"
#include "recipes/baryani/baryani_flow.h"
#include "recipes/baryani/baryani_ingredients.h"
#include "recipes/baryani/baryani_manager.h"
#include "recipes/baryani/baryani_mixing_controller.h"
#include "recipes/kitchen_fixture.h"

namespace kk {
namespace {

// Runs single steps and pours of the kitchen on its loaded scene and compares nodes, sorting
// orders, sounds and pending calls at chosen moments. A pour is started directly as a routine,
// without a pointer drag, so the tests first set the drag manager's start position themselves.
// Time then moves on by sums of the routine's phases plus a small margin, which puts a check just
// after a phase ends. Other tests call the manager's steps by name and look at what is shown,
// armed or waiting to be invoked. The spoon test alone works through queued pointer events.
constexpr const char* kPot = "kitchen/demo4/potSlot/BaryaniMakingDragableIngredient";

struct BaryaniKitchen : test::KitchenTest<BaryaniManager> {
    BaryaniKitchen() : KitchenTest("6Baryani") {}

    // Starts the pour of `d` onto `target` as the drop check does, with its stage shown.
    BaryaniIngredientsController& pour(SceneNode& d, const std::string& target,
                                       const std::string& stage) {
        // The targets used by the tests lie under the stage's node, so it is shown before the
        // routine begins.
        showStage(stage);
        auto* c = d.getComponent<BaryaniIngredientsController>();
        EXPECT_TRUE(c);
        // This only starts the routine; the caller has to advance time to see its effects.
        c->startRoutine(c->WaterPotAnimtion(&d, &node(target)));
        return *c;
    }
    // Needs a node with its own Canvas, so it cannot be used on the dish layer once that has lost
    // its canvas.
    static int order(SceneNode* n) { return n->getComponent<Canvas>()->sortingOrder; }
};

TEST_F(BaryaniKitchen, TheSceneHoldsEveryChildTheStepsAndPoursUse) {
    SceneNode* pot = m->ingredientsParent.get();
    ASSERT_TRUE(pot);
    // The dish layer is child 6, so fewer than seven children would leave it missing.
    ASSERT_GE(pot->childCount(), 7);
    SceneNode* fill = baryani::kDishLayer.in(pot);
    EXPECT_TRUE(fill->getComponent<Canvas>());
    EXPECT_EQ(m->finalBaryaniLayer->parent(), fill) << "the cooked biryani is served with the rest";
    EXPECT_EQ(m->oilLayerInPot->parent(), fill);
    ASSERT_TRUE(fill->child(1)) << "where the pieces go";
    struct Plate {
        SceneNode* plate;
        int pieces;
    } plates[] = {
        {m->vegitablesPlate.get(), 9}, {m->misalaPlate.get(), 7}, {m->chickenPlate.get(), 6}};
    // One child more than the pieces, for the hint pointer that stays behind: at least 10, 8 and 7
    // children.
    for (const Plate& p : plates) EXPECT_GE(p.plate->childCount(), 1 + p.pieces) << p.plate->path();
    SceneNode* bowl = m->newBowlOfRice.get();
    // Asserted, not just expected, because children 4 and 5 are dereferenced next.
    ASSERT_GE(bowl->childCount(), 6);
    EXPECT_TRUE(bowl->child(4)->activeSelf()) << "the rice pot's tap area waits for its first tap";
    EXPECT_FALSE(bowl->child(5)->activeSelf());
    EXPECT_TRUE(m->waterPot.node()->child(3) && m->oilBottle.node()->child(1) &&
                m->waterPot->potLed->child(0));
    EXPECT_EQ(m->waterPot.node()->tag, GernalDragAndDropManager::kSelectableTag)
        << "nothing tags the water pot in this kitchen: the scene does";
    EXPECT_TRUE(m->hand->activeSelf());
    expectNear(m->hand->worldPosition(),
               m->waterPot->potLed->worldPosition() + Vec3{0.25f, -0.25f, 0},
               "the hand points at the lid first");
}

TEST_F(BaryaniKitchen, OnlyTheFirstOilPourFillsTheOilLayer) {
    SceneNode* oil = m->oilBottle.node();
    SceneNode* layer = m->oilLayerInPot.get();
    const Vec3 low = layer->worldPosition();
    const Vec3 full = m->oilLayerFinalPosOnPot->worldPosition();
    // Set by hand, since no drag has run to record it.
    drag->initialPos = m->oilBottle->pourPlace->worldPosition();
    pour(*oil, "kitchen/demo4/potTargets/oilTarget", "kitchen/demo4");
    // 7.07 s in all: one second before the pour, 5.01 and 1.01 for its phases, and 0.05 of margin.
    seconds(1 + 5.01 + 1.01 + 0.05);
    expectNear(layer->worldPosition(), full, "the first pour fills the pot");
    EXPECT_EQ(order(oil), -1);
    EXPECT_TRUE(oil->child(1)->activeSelf()) << "its marker waits for the tap that sends it home";
    expectNear(m->hand->worldPosition(), oil->worldPosition(), "the hand rests on the bottle");
    EXPECT_TRUE(g->channel("loop3").isPlaying()) << "the frying goes on";

    // Back at the low position, so that a second rise would show. The flag is set and the target's
    // collider enabled by hand, so the second pour meets a known state whatever the first one
    // left.
    layer->setWorldPosition(low);
    m->oilFunctionCalledOnce = true;
    node("kitchen/demo4/potTargets/oilTarget").getComponent<BoxCollider>()->setEnabled(true);
    pour(*oil, "kitchen/demo4/potTargets/oilTarget", "kitchen/demo4");
    seconds(1 + 5.01 + 1.01 + 0.05);
    expectNear(layer->worldPosition(), low, "a later pour leaves the layer where it is");
}

TEST_F(BaryaniKitchen, TheSpicePlateGoesHomeQuickerThenBehindTheShelfBeforeTheRiceIsOffered) {
    SceneNode* plate = m->misalaPlate.get();
    SceneNode* pieces = m->oilLayerInPot->parent()->child(1);
    // The pour moves pieces into this shared parent, so the test checks the growth and not the
    // total.
    const int before = pieces->childCount();
    drag->initialPos = plate->worldPosition();
    pour(*plate, "kitchen/demo4/potTargets/masalaTarget", "kitchen/demo4");
    // Read with no time advanced, so the order must be set as the routine starts.
    EXPECT_EQ(order(plate), 20) << "sorted in front before it is placed";
    // 2.1 s after the start, 0.1 s into the way home, which begins at 2 s.
    seconds(1 + 0.8 + 0.2 + 0.1);
    EXPECT_EQ(pieces->childCount(), before + 7) << "seven spices in the pot";
    EXPECT_EQ(plate->childCount(), 1) << "only the hint pointer is left on the plate";
    EXPECT_EQ(order(plate), 22) << "on its way home";
    // Brings the clock to 2.85 s, just past the end of the 0.8 s return at 2.8 s.
    seconds(0.8 - 0.1 + 0.05);
    EXPECT_EQ(order(plate), -1) << "0.8 s after the return starts";
    EXPECT_FALSE(armed(m->riceDryiedBowl.get()));
    // At 3.05 s, past the hand-over at 3 s; the check before this wait shows that the rice was not
    // offered early.
    seconds(0.2);
    EXPECT_TRUE(armed(m->riceDryiedBowl.get())) << "0.2 s later the drained rice is offered";
    EXPECT_EQ(drag->indicatorObject.get(), m->riceDryiedBowl.get());
}

TEST_F(BaryaniKitchen, PiecesLandBelowTheOilSpreadOrPiledAsEachPlateSays) {
    const Vec3 oil = m->oilLayerInPot->worldPosition();
    struct Case {
        SceneNode* plate;
        const char* target;
        // Offsets from the oil layer's position. Equal limits, as for the chicken, mean that the
        // pieces are piled at one x.
        float minX, maxX, dy;
    } cases[] = {
        {m->vegitablesPlate.get(), "vegTarget", -0.3f, 0.3f, -1},
        {m->misalaPlate.get(), "masalaTarget", 0.1f, 0.6f, -1},
        {m->chickenPlate.get(), "chickenTarget", 0, 0, -0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        SceneNode* pieces = m->oilLayerInPot->parent()->child(1);
        const int before = pieces->childCount();
        drag->initialPos = c.plate->worldPosition();
        pour(*c.plate, std::string("kitchen/demo4/potTargets/") + c.target, "kitchen/demo4");
        seconds(1 + 0.8 + 0.2 + 0.05);
        // Starts at the old count, because pieces from the plates poured before are still in the
        // same parent.
        for (int k = before; k < pieces->childCount(); ++k) {
            Vec3 p = pieces->child(k)->worldPosition();
            EXPECT_NEAR(p.y, oil.y + c.dy, 1e-3f);
            EXPECT_GE(p.x, oil.x + c.minX - 1e-3f);
            EXPECT_LE(p.x, oil.x + c.maxX + 1e-3f);
        }
        // Brings this plate's clock to 3.15 s, beyond the 3 s at which the spice plate's return
        // and hand-over are done, before the next pour starts.
        seconds(1.1);
    }
}

TEST_F(BaryaniKitchen, ServingEmptiesThePotsDishIntoThePlateToNineTenths) {
    showStage("kitchen/demo4");
    // Called directly to reach the serving state without stirring.
    m->BaryaniMixingCompleted();
    SceneNode* pot = m->ingredientsParent.get();
    SceneNode* dish = m->finalBaryaniLayer.get();
    SceneNode* fill = baryani::kDishLayer.in(pot);
    SceneNode* onPlate = m->finalBaryaniLayerInPlate.get();
    EXPECT_TRUE(armed(pot)) << "draggable in the same step that shows the empty plate";
    EXPECT_EQ(drag->indicatorObject.get(), pot);
    EXPECT_TRUE(onPlate->activeInHierarchy() && m->finalBaryaniPlate->activeSelf() &&
                dish->activeSelf() && m->finalDishShadow->activeSelf());
    EXPECT_NEAR(onPlate->localScale().x, 0, 1e-6f) << "the plate starts empty";
    drag->initialPos = pot->worldPosition();
    pour(*pot, "kitchen/demo4/servingSlot/finalBaryaniPlate/servingTarget", "kitchen/demo4");
    // One second before the pour and two for emptying. The pot is empty by now but not yet home,
    // so the next stage must not be pending until the further 1.01 s have passed.
    seconds(1 + 2 + 0.05);
    EXPECT_NEAR(fill->localScale().x, 0, 1e-4f) << "child 6, all that was cooked, is emptied";
    EXPECT_NEAR(pot->child(1)->localScale().x, 1, 1e-4f) << "the pot's front is not";
    EXPECT_NEAR(onPlate->localScale().x, 0.9f, 1e-4f);
    EXPECT_FALSE(m->isInvoking("ShowDemo5"));
    seconds(1.01);
    EXPECT_TRUE(m->isInvoking("ShowDemo5")) << "loadFinalScene after the pot is home";
}

TEST_F(BaryaniKitchen, AfterStirringTheDishLayerDrawsWithThePotAndOnTopOfIt) {
    SceneNode* pot = m->ingredientsParent.get();
    // Fetched before the step moves this node to the end of the pot's children, so the checks
    // follow the node and not an index.
    SceneNode* dish = baryani::kDishLayer.in(pot);
    // Started by hand so that the step has a sound to stop.
    g->sound().PlayLoop3(g->sound().pettyBacking);
    m->BaryaniMixingCompleted();
    // One frame runs first, so that removals put off until the frame's end have happened.
    g->engine.runFrames(1);
    EXPECT_EQ(dish->getComponent<Canvas>(), nullptr);
    EXPECT_EQ(dish->siblingIndex(), pot->childCount() - 1);
    // With no canvas of its own, the layer takes its order from the pot; being the last sibling
    // puts it on top there.
    EXPECT_EQ(sortingOrderOf(*dish), order(pot));
    EXPECT_FALSE(g->channel("loop3").isPlaying()) << "the frying stops";
}

TEST_F(BaryaniKitchen, TheDrainSplashGoesOnUntilTheCookingStage) {
    SceneNode* bowl = m->newBowlOfRice.get();
    bowl->setActive(true);
    drag->initialPos = m->riceBowlPosOnTable->worldPosition();
    pour(*bowl, "kitchen/demo3/colanderTarget", "kitchen/demo3");
    // The same 7.07 s as an oil pour. The splash must still be playing then, as the next stage is
    // what ends it.
    seconds(1 + 5.01 + 1.01 + 0.05);
    ParticleEffect* splash = m->waterSplashPs.get();
    EXPECT_TRUE(splash->node().activeInHierarchy() && splash->isPlaying()) << "after the drain";
    EXPECT_NEAR(m->riceLayerInBowl->localScale().x, 1, 1e-4f);
    EXPECT_TRUE(bowl->child(5)->activeSelf()) << "the back marker";
    EXPECT_EQ(order(bowl), 21);
    m->ShowDemo4();
    EXPECT_FALSE(splash->node().activeSelf());
    EXPECT_FALSE(splash->isPlaying());
}

// After the first second the checks fall at 0.5, 1.95, 2.5 and 3.05 s of the pour. They show
// movement from the start, no growth just before 2 s, a size in between halfway, and full size
// just after 3 s.
TEST_F(BaryaniKitchen, WaterAndRiceLayersMoveAtOnceAndGrowFromTwoToThreeSeconds) {
    struct Case {
        SceneNode* d;
        const char* target;
        SceneNode* layer;
    } cases[] = {{m->waterPot.node(), "kitchen/demo1/potTargetWater", m->waterInPotLayer.get()},
                 {m->riceBowl.get(), "kitchen/demo1/potTargetRice", m->riceLayerInPot.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Position and scale are noted before the pour, as both change during it.
        const Vec3 start = c.layer->worldPosition();
        const float scale0 = c.layer->localScale().x;
        drag->initialPos = c.d->worldPosition();
        pour(*c.d, c.target, "kitchen/demo1");
        seconds(1 + 0.5);
        EXPECT_GT(c.layer->worldPosition().y, start.y + 0.01f) << "moving from the start";
        seconds(1.45);
        EXPECT_NEAR(c.layer->localScale().x, scale0, 1e-4f) << "not grown before 2 s";
        seconds(0.55);
        EXPECT_GT(c.layer->localScale().x, scale0 + 0.05f);
        EXPECT_LT(c.layer->localScale().x, 0.99f);
        seconds(0.55);
        EXPECT_NEAR(c.layer->localScale().x, 1, 1e-4f) << "full size at 3 s";
        // Lets the rest of this pour run out before the next case starts.
        seconds(5);
    }
}

TEST_F(BaryaniKitchen, TheRicePotWaitsOnTheShelfThroughTheCuttingUntilItsHandComesBack) {
    SceneNode* bowl = m->newBowlOfRice.get();
    bowl->setActive(true);
    // The first call sends the pot to the shelf; the same method, called again after ShowDemo3,
    // brings it to the table. The order of the calls in this test therefore matters.
    m->placeRiceBowlOnShelf();
    EXPECT_FALSE(bowl->child(4)->activeSelf());
    EXPECT_TRUE(m->isInvoking("ShowDemo2"));
    seconds(2.05);
    expectNear(bowl->worldPosition(), m->riceBowlPosOnShelf->worldPosition(), "on the shelf");
    EXPECT_NEAR(bowl->localScale().x, 0.6f, 1e-4f);
    // Far longer than the move, so a marker that came back by a timer of its own would be caught.
    seconds(30);
    EXPECT_FALSE(bowl->child(4)->activeSelf()) << "no marker through the cutting stage";
    m->ShowDemo3();
    // Just past the 2.01 s after which the hand and the marker return.
    seconds(2.01 + 0.05);
    EXPECT_TRUE(bowl->child(4)->activeSelf()) << "EnableHandForRiceAddition shows it again";
    expectNear(m->hand->worldPosition(), bowl->worldPosition() + Vec3{0.25f, -0.25f, 0}, "hand");
    m->placeRiceBowlOnShelf();
    seconds(1.05);
    expectNear(bowl->worldPosition(), m->riceBowlPosOnTable->worldPosition(), "on the table");
    EXPECT_EQ(order(bowl), 21);
    EXPECT_TRUE(armed(bowl));
    EXPECT_EQ(drag->indicatorObject.get(), bowl);
    m->placeRiceBowlBackOnShelf();
    EXPECT_EQ(order(bowl), -2);
    EXPECT_TRUE(m->isInvoking("ShowDemo4"));
}

TEST_F(BaryaniKitchen, AfterTheOnionTheMeatIsCutAndPutOnItsPlate) {
    showStage("kitchen/demo2");
    // With this flag set, EnableOnionCutting moves on to the meat instead of showing the onion
    // knife.
    m->cuttingBoard->moveVegitablesCalledOnce = true;  // the onion pass is done
    m->EnableOnionCutting();
    EXPECT_TRUE(m->meatForCutting->activeSelf() && m->meatCuttingKnife->activeSelf() &&
                m->meatCuttingKnifeButton->activeSelf());
    EXPECT_FALSE(m->cuttingBoard->cuttingKnife->activeSelf());
    expectNear(m->hand->worldPosition(),
               m->meatCuttingKnifeButton->worldPosition() + Vec3{0.25f, -0.25f, 0}, "hand");

    m->UseKnifeForMeatCutting();
    auto* cut = m->meatCuttingKnife->getComponent<FrameAnimation>();
    EXPECT_TRUE(cut->enabled() && cut->isPlaying());
    EXPECT_FALSE(m->meatCuttingKnifeButton->activeSelf());
    EXPECT_FALSE(m->hand->activeSelf());
    // The checks at 3.95 and 4.05 s enclose the 4 s of cutting from both sides.
    seconds(3.95);
    EXPECT_FALSE(m->cuttedMeat->activeSelf()) << "cut meat only after 4 s";
    seconds(0.1);
    EXPECT_FALSE(m->meatForCutting->activeSelf());
    EXPECT_TRUE(m->cuttedMeat->activeSelf() && m->cuttedMeatButton->activeSelf());
    expectNear(m->hand->worldPosition(),
               m->cuttedMeatButton->worldPosition() + Vec3{0.25f, -0.25f, 0}, "hand");

    m->cuttedMeatPacleOnPlate();
    EXPECT_FALSE(m->cuttedMeatButton->activeSelf());
    EXPECT_FALSE(m->hand->activeSelf());
    // Allows for a move of one second; the next stage must be pending by then.
    seconds(1.05);
    expectNear(m->cuttedMeat->worldPosition(), m->cuttedMeatPlatePos->worldPosition(),
               "on the plate");
    EXPECT_TRUE(m->isInvoking("ShowDemo3"));
}

TEST_F(BaryaniKitchen, TheSpoonLogsEveryCountedStepAndHandsOverOnThe200th) {
    SceneNode* spoon = m->spoonBaryaniMixing.get();
    showStage("kitchen/demo4");
    spoon->setActive(true);
    m->handBaryaniMixer->setActive(true);
    g->engine.runFrames(1);
    auto* tool = spoon->getComponent<BaryaniMixingController>();
    // The tool has to hold this very manager, or its completion would not reach the state checked
    // below.
    ASSERT_TRUE(tool && tool->Manager.get() == m);
    // The spoon's position is both the point where it is grabbed and the height that the drag
    // keeps.
    const Vec3 a = m->spoonBaryaniMixing->worldPosition();
    const Vec2 at = g->engine.camera().worldToScreen(a);
    g->engine.input().queue({InputEvent::PointerDown, at});
    g->engine.runFrames(1);
    EXPECT_FALSE(m->handBaryaniMixer->activeSelf()) << "hidden while held";
    int frames = 0;
    // Ends when the spoon hides itself; the limit of 2000 frames makes a spoon that does not
    // finish fail the test instead of hanging it.
    for (; spoon->activeSelf() && frames < 2000; ++frames) {
        // Changes sides every 30 frames: 0 to 29 pull towards Max, 30 to 59 towards Min, 60 to 89
        // towards Max again.
        const float x =
            (frames / 30) % 2 ? tool->Min->worldPosition().x : tool->Max->worldPosition().x;
        g->engine.input().queue(
            {InputEvent::PointerMove, g->engine.camera().worldToScreen({x, a.y, 0})});
        g->engine.runFrames(1);
    }
    EXPECT_FALSE(spoon->activeSelf()) << "completed";
    // 200 counted steps of 0.001 make 0.2.
    EXPECT_NEAR(tool->dragCounter, 0.2f, 1e-4f);
    int counted = 0;
    // Searching backwards from position 0 matches only at the start of the text, so this counts
    // error lines that begin with "0.", as the counter's values up to 0.2 do.
    for (auto& l : g->engine.log().lines())
        counted += l.level == LogLevel::Error && l.text.rfind("0.", 0) == 0;
    EXPECT_EQ(counted, 200) << "one error line with the counter per counted step";
    EXPECT_TRUE(g->engine.log().containsError("0.2"));
    // The pot is armed by the same step that the serving test calls directly, so this shows that
    // the spoon handed over.
    EXPECT_TRUE(armed(m->ingredientsParent.get())) << "BaryaniMixingCompleted ran";
    EXPECT_FALSE(m->handBaryaniMixer->activeSelf());
}

}  // namespace
}  // namespace kk
