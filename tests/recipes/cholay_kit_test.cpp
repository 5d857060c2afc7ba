// The recipe step kit, the kitchen tool steps, the drop check, the pours and the stirring
// spoon, on a small hand-built Cholay kitchen.
#include <gtest/gtest.h>

#include <tuple>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/indicator_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/frame_animation.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"
#include "recipes/cholay/cholay_bhotray_manager.h"
#include "recipes/cholay/cholay_dish.h"
#include "recipes/cholay/cholay_pours.h"
#include "recipes/cholay/drag1.h"

namespace kk {
namespace {

// Drives the Cholay kitchen's manager, tools and drag controllers on scenes built node by node,
// and checks positions, scales, hints and timings after a counted number of frames. The Kitchen
// fixture owns the engine, the manager and the hand, and its helpers build tappable, draggable and
// target nodes; Pours, Stirring and HandOvers add what their own tests need. Some tests call
// manager steps directly, while others queue pointer events that travel through input to buttons,
// colliders and the drag manager. Nothing advances unless frames are run, so each check depends on
// the frames run before it.
constexpr int kPotLayer = 8;

struct Kitchen : ::testing::Test {
    // Declared before the nodes because their initialisers create them in it; moving it below them
    // would use the engine before it exists.
    Engine e;
    SceneNode& root = e.createNode("kitchen");
    SceneNode& managerNode = e.createNode("manager", &root);
    GernalDragAndDropManager& drag = managerNode.addComponent<GernalDragAndDropManager>();
    // Null until SetUp() has run, so a derived fixture must call Kitchen::SetUp() before it
    // touches the manager.
    CholayBhotrayManager* m = nullptr;

    SceneNode& node(const std::string& name, Vec3 pos = {}, SceneNode* parent = nullptr) {
        SceneNode& n = e.createNode(name, parent ? parent : &root);
        // The position is in world space and is set after parenting, so a child's coordinates are
        // not relative to its parent.
        n.setWorldPosition(pos);
        return n;
    }
    // A tappable picture: canvas, image and button.
    SceneNode& button(const std::string& name, Vec3 pos = {}, SceneNode* parent = nullptr,
                      bool interactable = true) {
        SceneNode& n = node(name, pos, parent);
        n.rect().size = {1, 1};
        n.addComponent<Canvas>();
        n.addComponent<UiImage>();
        n.addComponent<Button>().interactable = interactable;
        return n;
    }
    // A draggable with a hint pointer (child 0) and `children` more children.
    SceneNode& draggable(const std::string& name, Vec3 pos, int children,
                         SceneNode* parent = nullptr) {
        // Starts with its button not interactable; a test that wants to grab it has to switch that
        // on, or let a recipe step do so.
        SceneNode& n = button(name, pos, parent, false);
        n.tag = "SelectAble";
        SceneNode& pointer = node("hint", pos, &n);
        pointer.setActive(false);
        n.addComponent<IndicatorManager>().setEnabled(false);
        // The hint is child 0, so these begin at index 1. Only child 1 starts visible: with three
        // children, child(3) is a hidden marker that a step can show.
        for (int i = 1; i <= children; ++i)
            node("child" + std::to_string(i), pos, &n).setActive(i == 1);
        return n;
    }
    SceneNode& target(const std::string& name, Vec3 pos, float angle) {
        SceneNode& t = node(name, pos);
        // The target's angle is also the tilt a pour takes on: the pot made with 40 degrees turns
        // the water pot to 40.
        t.setLocalEuler({0, 0, angle});
        t.setLayer(kPotLayer);
        // Two units wide and centred on the node, so a target reaches one unit from its pivot
        // along each of its own axes.
        t.addComponent<BoxCollider>().size = {2, 2, 1};
        return t;
    }
    void SetUp() override {
        ComponentRegistry registry;
        registerCholayBhotray(registry);  // its drag rules
        e.setRegistrations(registry.extras());
        m = &managerNode.addComponent<CholayBhotrayManager>();
        m->hand = &node("hand");
        m->hand->setActive(false);
        SceneNode& fade = node("fade");
        m->fadingImage = &fade.addComponent<UiImage>();
        // Off while no fade runs, so the idle picture does not catch presses meant for what lies
        // under it.
        m->fadingImage->raycastTarget = false;
    }
    // The kit's tools on their nodes, held by the manager.
    WaterPot& waterPotOn(SceneNode& pot) {
        WaterPot& w = pot.addComponent<WaterPot>();
        m->waterPot = &w;
        return w;
    }
    CuttingBoard& boardOn(SceneNode& board) {
        CuttingBoard& b = board.addComponent<CuttingBoard>();
        m->cuttingBoard = &b;
        return b;
    }
    // Rounds to the nearest frame at 60 a second: 0.5 becomes 30 frames, 1.02 becomes 61 and 0.02
    // becomes 1. Waits such as 1.02 therefore mean one second and one frame more.
    void frames(double seconds) { e.runFrames(static_cast<int>(seconds * 60 + 0.5)); }
    Vec2 screen(Vec3 w) { return e.camera().worldToScreen(w); }
    // Taps the button of `n` through the real input path.
    void tap(SceneNode& n) {
        // The press and the release are both queued before the one frame that handles them, at the
        // place where the node stands now. A node that is moving should be tapped only once it has
        // come to rest.
        e.input().queue({InputEvent::PointerDown, screen(n.worldPosition())});
        e.input().queue({InputEvent::PointerUp, screen(n.worldPosition())});
        e.runFrames(1);
    }
};

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Kitchen, FadeSwapsStagesWhileDarkAndEmptyListsStillFade) {
    SceneNode& a = node("a");
    SceneNode& b = node("b");
    a.setActive(false);
    e.runFrames(1);
    // The cases are a plain swap, a fade with nothing to swap, and one node in both lists. They
    // run in this order on the same two nodes, so what one case leaves is where the next begins.
    struct Case {
        std::vector<NodeRef> on, off;
    } cases[] = {{{&a}, {&b}}, {{}, {}}, {{&a}, {&a}}};
    for (auto& c : cases) {
        // Alpha climbs to 0.5 after 30 frames and to 1 after 60, there is one more frame in the
        // dark, and 60 further frames bring it back to 0: 121 frames for a whole fade.
        m->startRoutine(m->FadingImageEffect(c.on, c.off));
        frames(0.5);
        EXPECT_NEAR(m->fadingImage->color.a, 0.5f, 0.02f);
        frames(0.5);
        EXPECT_NEAR(m->fadingImage->color.a, 1.0f, 1e-4f);
        frames(0.02);
        frames(1.0);
        EXPECT_NEAR(m->fadingImage->color.a, 0.0f, 1e-4f);
    }
    // The last case named `a` in both lists: it ends hidden.
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
}

TEST_F(Kitchen, HandPointsQuarterUnitRightAndBelowAtZeroDepth) {
    // The depth of 7 tells the two hand calls apart: pointing gives (2.25, 0.75, 0), with the
    // depth dropped, while handOn() keeps the full (2, 1, 7).
    SceneNode& x = node("x", {2, 1, 7});
    m->pointHandAt(&x);
    EXPECT_TRUE(m->hand->activeSelf());
    expectNear(m->hand->worldPosition(), {2.25f, 0.75f, 0});
    m->hideHand();
    m->handOn(&x);
    expectNear(m->hand->worldPosition(), {2, 1, 7});
    EXPECT_FALSE(m->hand->activeSelf()) << "hand on moves without showing";
}

TEST_F(Kitchen, LidOpensOffThePotAndClosesBackWhereItStarted) {
    SceneNode& lid = button("potLed", {0, 1, 0});
    lid.addComponent<Canvas>();
    node("marker", {0, 1, 0}, &lid).setActive(false);
    SceneNode& pot = draggable("waterPot", {-3, 0, 0}, 3);
    WaterPot& w = waterPotOn(pot);
    w.potLed = &lid;
    w.saltBowl = &draggable("salt", {3, 0, 0}, 1);
    // The tap goes through the button to a step called by name, the way a scene's button runs it,
    // so the button and the step lookup are both exercised.
    lid.getComponent<Button>()->addListener([this] { m->callStep("openWaterPot"); });
    e.runFrames(1);
    tap(lid);
    // 66 frames, enough for the lid's move and for the call that follows one second after the tap.
    frames(1.1);
    expectNear(lid.worldPosition(), {-1, 0.2f, 0});
    EXPECT_EQ(lid.getComponent<Canvas>()->sortingOrder, 0) << "SetDhakanOrder 1 s later";
    EXPECT_TRUE(pot.child(3)->activeSelf()) << "the water pot's tap marker";
    expectNear(m->hand->worldPosition(), pot.worldPosition());
    m->callStep("CloseWaterPot");
    frames(0.6);
    expectNear(lid.worldPosition(), {0, 1, 0});
    // Closing the lid hands the recipe on: the salt bowl, built with its button off, becomes the
    // hinted object and can now be used.
    EXPECT_EQ(drag.indicatorObject.get(), w.saltBowl.get());
    EXPECT_TRUE(w.saltBowl->getComponent<Button>()->interactable);
}

TEST_F(Kitchen, WaterPotLiftsFromItsRestPlaceAndReturnsFromAnywhereElse) {
    SceneNode& rest = node("rest", {-4, -2, 0});
    SceneNode& pour = node("pour", {-2, 1, 0});
    // The pot has to start exactly on its rest place, because the same step lifts it from there
    // and brings it back when it is found elsewhere.
    SceneNode& pot = draggable("waterPot", rest.worldPosition(), 3);
    // Half size at the start, so that reaching full size shows the lift scaled it.
    pot.setLocalScale(RecipeManager::kHalf);
    pot.tag = "Untagged";  // the step that makes it draggable tags it
    WaterPot& w = waterPotOn(pot);
    w.waterPosOrignalPos = &rest;
    w.waterPosNewPos = &pour;
    w.potLed = &button("potLed", {0, 1, 0});
    node("lidMarker", {}, w.potLed.get()).setActive(false);
    e.runFrames(1);
    m->callStep("waterPostClicked");
    // Exactly 60 frames. A call due at 1.01 s falls at frame 60.6, so it has not run yet and comes
    // with the single frame that is run further down.
    frames(1.0);
    expectNear(pot.worldPosition(), pour.worldPosition());
    expectNear(pot.localScale(), RecipeManager::kOne);
    EXPECT_NE(pot.tag, "SelectAble") << "not yet: EnableWaterPotAgain comes 1.01 s after the tap";
    e.runFrames(1);
    EXPECT_EQ(pot.tag, "SelectAble");
    EXPECT_EQ(drag.indicatorObject.get(), &pot);
    // The same step as before, but the pot now stands at the pouring place, so this call takes it
    // home.
    m->callStep("waterPostClicked");
    frames(1.02);
    expectNear(pot.worldPosition(), rest.worldPosition());
    EXPECT_TRUE(w.potLed->child(0)->activeSelf())
        << "EnableWaterPotLedAgain shows the lid's marker";
}

TEST_F(Kitchen, OilBottleTogglesBetweenShelfAndPouringPlace) {
    SceneNode& rest = node("oilRest", {4, -2, 0});
    SceneNode& pour = node("oilPour", {1, 1, 0});
    SceneNode& bottle = draggable("waterPot", rest.worldPosition(), 1);
    SceneNode& bowl = button("CholayBowlNew", {0, -3, 0});
    // Six children, so that index 4, the one the recipe goes on with, exists; their buttons are
    // off so the check can see that one switched on.
    for (int i = 0; i < 6; ++i) button("bowlChild" + std::to_string(i), {0, -3, 0}, &bowl, false);
    Bottle& b = bottle.addComponent<Bottle>();
    b.restPlace = &rest;
    b.pourPlace = &pour;
    b.hideHandAfterLiftOnly = true;  // as the Cholay scene sets it
    m->oilBottle = &b;
    m->CholayBowlNew = &bowl;
    e.runFrames(1);
    m->OilFlaskClicked();
    frames(1.02);
    expectNear(bottle.worldPosition(), pour.worldPosition());
    expectNear(bottle.localScale(), RecipeManager::kOne * 1.5f);
    EXPECT_TRUE(bottle.getComponent<Button>()->interactable);
    EXPECT_EQ(drag.indicatorObject.get(), &bottle);
    m->OilFlaskClicked();
    // Checked with no frame run since the second click: the next tap opens at once, while the
    // bottle is still on its way back.
    EXPECT_TRUE(bowl.child(4)->getComponent<Button>()->interactable)
        << "the bowl's tap child is next";
    frames(1.0);
    expectNear(bottle.worldPosition(), rest.worldPosition());
    expectNear(bottle.localScale(), RecipeManager::kOne);
}

TEST_F(Kitchen, CuttingChainRunsTwiceThenContinuesTheRecipe) {
    CuttingBoard& b = boardOn(node("board", {0, -1, 0}));
    b.tomato = &button("tomato", {-3, 0, 0});
    // Off at first, unlike the tomato: the onion's turn comes second.
    b.onion = &button("onion", {3, 0, 0}, nullptr, false);
    SceneNode& knife = button("knife", {2, -1, 0}, nullptr, false);
    auto& cutting = knife.addComponent<FrameAnimation>();
    cutting.frames = {e.assets().sprite("art/knife1.png"), e.assets().sprite("art/knife2.png")};
    cutting.setEnabled(false);
    b.cuttingKnife = &knife;
    b.knifeOrignalPos = &node("knifeRest", {2, -1, 0});
    b.cuttedTomato = &button("cutTomato", {0, -0.7f, 0});
    b.cuttedOnion = &button("cutOnion", {0, -0.7f, 0});
    b.cuttedTomatoPos = &node("tomatoBowl", {-4, -3, 0});
    b.cuttedOnionPos = &node("onionBowl", {4, -3, 0});
    b.cuttedTomato->setActive(false);
    b.cuttedOnion->setActive(false);
    m->stoveButton = &button("stove", {5, -3, 0});
    m->demo3 = {&node("demo3")};
    m->demo2 = {&node("demo2")};
    // Hidden here while demo2 shows, so the final checks can tell that the fade swapped the two
    // stages.
    m->demo3[0]->setActive(false);
    e.runFrames(1);
    // The same three steps run for both vegetables, tomato names included. The board remembers how
    // far it is, so the second round moves the onion and its cut pieces.
    for (SceneNode* veg : {b.tomato.get(), b.onion.get()}) {
        m->callStep("MoveTomato");
        frames(1.02);
        expectNear(veg->worldPosition(), {0, -0.7f, 0});
        EXPECT_TRUE(knife.getComponent<Button>()->interactable);
        m->callStep("UseKnifeFOrTomatoCutting");
        EXPECT_TRUE(knife.getComponent<FrameAnimation>()->isPlaying());
        // 115 frames from the start of the cutting; by then the whole vegetable has been hidden.
        frames(1.92);
        EXPECT_FALSE(veg->activeSelf());
        // Lets the knife travel back to its rest place before the cut pieces are moved.
        frames(1.2);
        expectNear(knife.worldPosition(), {2, -1, 0});
        m->callStep("MoveCuttedTomatos");
        frames(1.12);
    }
    expectNear(b.cuttedTomato->worldPosition(), {-4, -3, 0});
    expectNear(b.cuttedOnion->worldPosition(), {4, -3, 0});
    frames(1.1);  // the fade swaps the stages and the stove hint follows 1 s after
    EXPECT_TRUE(m->demo3[0]->activeSelf());
    EXPECT_FALSE(m->demo2[0]->activeSelf());
    expectNear(m->hand->worldPosition(), m->stoveButton->worldPosition() + Vec3{0.25f, -0.25f, 0});
}

TEST_F(Kitchen, BowlGoesToTheShelfAtHalfSizeThenToTheTableAtFullSize) {
    SceneNode& bowl = draggable("waterPot", {0, -2, 0}, 5);
    m->CholayBowlNew = &bowl;
    m->cholayPosOnShelf = &node("shelf", {5, 3, 0});
    m->cholayPosOnTable = &node("table", {1, -2, 0});
    boardOn(node("board")).tomato = &node("tomato", {-2, 0, 0});
    m->demo1 = {&node("demo1")};
    m->demo2 = {&node("demo2")};
    e.runFrames(1);
    // The same call serves both directions: the first sends the bowl to the shelf and schedules
    // the steps that lead to the cutting stage, the second brings it down to the table.
    m->PlaceCholayOnShelf();
    EXPECT_TRUE(m->isInvoking("ShowFadingDemo"));
    EXPECT_TRUE(m->isInvoking("HideWaterLayer"));
    EXPECT_TRUE(m->isInvoking("HandforTomato"));
    frames(1.0);
    expectNear(bowl.worldPosition(), {5, 3, 0});
    expectNear(bowl.localScale(), RecipeManager::kHalf);
    // Four seconds in all since the call. The hand is still hidden here and shows within the next
    // 0.2 s, which brackets its call between 4.0 and 4.2 s.
    frames(3.0);
    EXPECT_FALSE(m->hand->activeSelf()) << "the hand waits until the cutting stage has faded in";
    frames(0.2);
    EXPECT_TRUE(m->hand->activeSelf());
    m->PlaceCholayOnShelf();
    frames(1.0);
    expectNear(bowl.worldPosition(), {1, -2, 0});
    expectNear(bowl.localScale(), RecipeManager::kOne);
}

// --- the drop check and the pours ---

// Counts the presses that reach its collider.
struct PressCounter : Component {
    int presses = 0;
    void onPointerDown(const PointerEvent&) override { ++presses; }
};

TEST_F(Kitchen, NoPressReachesAButtonAColliderOrADraggableWhileAStageFades) {
    int clicks = 0;
    SceneNode& knob = button("knob", {-4, 2, 0});
    knob.getComponent<Button>()->addListener([&] { ++clicks; });
    SceneNode& spot = node("spot", {0, 2, 0});
    spot.addComponent<BoxCollider>();
    auto& spotPresses = spot.addComponent<PressCounter>();
    SceneNode& salt = draggable("salt", {4, 2, 0}, 0);
    // Without this the salt could not be grabbed at any time, and the checks during the fade would
    // pass for the wrong reason.
    salt.getComponent<Button>()->interactable = true;
    SceneNode& stage = node("stage");
    stage.setActive(false);
    e.runFrames(1);
    auto press = [&](Vec3 w) { e.input().queue({InputEvent::PointerDown, screen(w)}); };
    auto release = [&](Vec3 w) { e.input().queue({InputEvent::PointerUp, screen(w)}); };
    // Taps the knob and the spot, and presses and releases the salt: what each reached.
    auto tryEach = [&] {
        // The counters run on through the whole test, so each round reports only what was added
        // since its own start.
        const int clicksBefore = clicks, spotBefore = spotPresses.presses;
        tap(knob);
        tap(spot);
        press(salt.worldPosition());
        e.runFrames(1);
        // Read between the press and the release, while the pointer is still down; after the
        // release there is no selection left to see.
        const bool grabbed = drag.SelectedReference.get() == &salt;
        release(salt.worldPosition());
        e.runFrames(1);
        return std::tuple{clicks - clicksBefore, spotPresses.presses - spotBefore, grabbed};
    };

    m->startRoutine(m->FadingImageEffect({&stage}, {}));
    // The moments in the loop are counted from this frame, so the frames tryEach() uses up do not
    // shift them.
    const uint64_t start = e.clock().frame();
    // From the first frame, through the frame the stage shows, to the last dark frame.
    for (uint64_t at : {0, 30, 61, 90, 116}) {
        // Runs only what is still missing. Each tryEach() takes four frames, so after the round at
        // 0 this runs 26 to reach 30, and the last round covers frames 116 to 120, just inside the
        // 121-frame fade.
        e.runFrames(static_cast<int>(start + at - e.clock().frame()));
        if (at == 61) {
            ASSERT_TRUE(stage.activeSelf()) << "the stage shows in this frame";
        }
        EXPECT_EQ(tryEach(), std::tuple(0, 0, false)) << at << " frames into the fade";
    }
    frames(0.1);
    ASSERT_NEAR(m->fadingImage->color.a, 0.0f, 1e-4f);
    EXPECT_EQ(tryEach(), std::tuple(1, 1, true)) << "after the fade";
    EXPECT_FALSE(e.eventSystem().pressesBlocked());
    // A fade dropped with its disabled manager blocks nothing more.
    m->startRoutine(m->FadingImageEffect({}, {}));
    frames(0.5);
    ASSERT_TRUE(e.eventSystem().pressesBlocked());
    // Half a second in, the fade can no longer finish by itself once its manager is off, so the
    // block on presses has to end with it. No frame is run before the check: it must lift at once.
    m->setEnabled(false);
    EXPECT_FALSE(e.eventSystem().pressesBlocked());
    EXPECT_EQ(tryEach(), std::tuple(1, 1, true)) << "after a dropped fade";
}

TEST_F(Kitchen, ATomatoTapInTheFrameTheCuttingStageShowsReachesNothing) {
    SceneNode& bowl = draggable("waterPot", {0, -2, 0}, 5);
    m->CholayBowlNew = &bowl;
    m->cholayPosOnShelf = &node("shelf", {5, 3, 0});
    m->cholayPosOnTable = &node("table", {1, -2, 0});
    m->demo1 = {&node("demo1")};
    SceneNode& demo2 = node("demo2");
    // Hidden before the fade, and with it the tomato, the board and the knife, which are its
    // children. They appear only when the fade shows this stage.
    demo2.setActive(false);
    m->demo2 = {&demo2};
    CuttingBoard& b = boardOn(node("board", {0, -1, 0}, &demo2));
    b.tomato = &button("tomato", {-3, 0, 0}, &demo2);
    b.tomato->getComponent<Button>()->addListener([&] { m->callStep("MoveTomato"); });
    b.cuttingKnife = &button("knife", {2, -1, 0}, &demo2, false);
    e.runFrames(1);
    m->PlaceCholayOnShelf();
    while (!demo2.activeSelf()) e.runFrames(1);
    // The earliest tap possible, queued as soon as the stage is active while the picture is still
    // dark. If it got through, the tomato would move and the knife would be scheduled before the
    // child could see either.
    tap(*b.tomato);
    frames(1.0);
    expectNear(b.tomato->worldPosition(), {-3, 0, 0});
    EXPECT_FALSE(m->isInvoking("EnableKnife")) << "the knife step waits for its tap";
    frames(0.2);  // the hand comes to the tomato once the stage has faded in
    expectNear(m->hand->worldPosition(), {-2.75f, -0.25f, 0});
    // The same tap as before, now that the fade is over: it shows that the first was held back by
    // the fade and not by a button that does not work.
    tap(*b.tomato);
    frames(1.1);
    EXPECT_TRUE(m->hand->activeSelf());
    expectNear(m->hand->worldPosition(), {2.25f, -1.25f, 0});  // moved on to the knife
}

// A water pot ready to be dragged onto a cooking pot at the origin, with the water layer that its
// pour raises.
struct Pours : Kitchen {
    SceneNode* pot = nullptr;
    SceneNode* water = nullptr;
    WaterAdditionController* controller = nullptr;

    void SetUp() override {
        Kitchen::SetUp();
        pot = &target("cookingPot", {0, 0, 0}, 40);
        water = &draggable("waterPot", {-5, -2, 0}, 3);
        controller = &water->addComponent<WaterAdditionController>();
        controller->liquidType = enLiquids::Water;
        // The controller wants a mask, not an index: layer 8 is passed as the bit for 8, and a
        // target on another layer is not seen.
        controller->CurrentlySelectedLayer.bits = layerBit(kPotLayer);
        controller->dragDropManager = &drag;
        controller->cholayBhotrayManager = m;
        // The pour brings the pot back here and not to where it was grabbed, so the place has to
        // be set before a pour runs.
        waterPotOn(*water).waterPosNewPos = &node("pourPlace", {-2, 1, 0});
        m->waterInPotLayer = &node("waterLayer", {0, -1, 0});
        // Starts low and almost flat, so that the rise to y = 0.5 and the growth from 0.2 to 1 can
        // be checked apart.
        m->waterInPotLayer->setLocalScale({1, 0.2f, 1});
        m->waterLayerFinalPos = &node("waterTop", {0, 0.5f, 0});
        arm(*water);
        e.runFrames(1);
    }
    void arm(SceneNode& n) { n.getComponent<Button>()->interactable = true; }
    void press(Vec3 w) {
        e.input().queue({InputEvent::PointerDown, screen(w)});
        e.runFrames(1);
    }
    // Repeats the same pointer position for `n` frames, which gives the dragged node time to come
    // to it. The node can be taken over by a target on the way.
    void dragTo(Vec3 w, int n) {
        for (int i = 0; i < n; ++i) {
            e.input().queue({InputEvent::PointerMove, screen(w)});
            e.runFrames(1);
        }
    }
};

TEST_F(Pours, DropHappensWhileHeldAndOnlyByThePivot) {
    press(water->worldPosition());
    ASSERT_EQ(drag.SelectedReference.get(), water);
    EXPECT_TRUE(controller->StartWorking);
    dragTo({-1.6f, 0, 0}, 120);  // the edge of the pot's box is at x = -1: the pivot stays outside
    EXPECT_EQ(drag.SelectedReference.get(), water);
    dragTo({0.2f, 0.2f, 0}, 120);
    EXPECT_EQ(drag.SelectedReference.get(), nullptr) << "taken over without letting go";
    EXPECT_FALSE(controller->StartWorking);
    EXPECT_FALSE(pot->getComponent<BoxCollider>()->enabled()) << "the target can't be hit again";
    EXPECT_EQ(water->getComponent<Canvas>()->sortingOrder, 1);
}

TEST_F(Pours, MaskWithoutThePotsLayerNeverTriggers) {
    // One layer off the pot's. Three seconds over the middle of the pot must then leave the water
    // in the child's hand and the pot's collider on.
    controller->CurrentlySelectedLayer.bits = layerBit(kPotLayer + 1);
    press(water->worldPosition());
    dragTo({0, 0, 0}, 180);
    EXPECT_EQ(drag.SelectedReference.get(), water);
    EXPECT_TRUE(pot->getComponent<BoxCollider>()->enabled());
}

TEST_F(Pours, WaterPourTimelineAndHandOver) {
    press(water->worldPosition());
    // Goes one frame at a time and stops as soon as the pot takes the water, so that the start
    // time read next belongs to the drop. The limit keeps a drop that never comes from hanging the
    // test.
    for (int i = 0; i < 300 && drag.SelectedReference; ++i) dragTo({0, 0, 0}, 1);
    ASSERT_EQ(drag.SelectedReference.get(), nullptr);
    double t0 = e.clock().time();
    auto at = [&](double s) {
        // Runs up to a moment counted from the drop instead of adding up waits, so rounding to
        // whole frames does not build up from one check to the next.
        e.runFrames(static_cast<int>((t0 + s - e.clock().time()) * 60 + 0.5));
    };
    // Place: onto the pot, tilting to its angle over 1 s.
    at(1.0);
    expectNear(water->worldPosition(), pot->worldPosition());
    EXPECT_NEAR(water->worldEuler().z, 40, 0.1);
    // The layer rises for 5 s from 1 s; it grows only from 3 s (2 s after the pour began).
    at(2.9);
    // Just before the growth begins the layer is still at 0.2; by 4.0 s it has reached full
    // height, so the growth takes place within the second from 3 to 4.
    EXPECT_NEAR(m->waterInPotLayer->localScale().y, 0.2f, 1e-4);
    at(4.0);
    EXPECT_NEAR(m->waterInPotLayer->localScale().y, 1.0f, 1e-4);
    at(6.0);
    expectNear(m->waterInPotLayer->worldPosition(), {0, 0.5f, 0});
    EXPECT_FALSE(water->child(3)->activeSelf());
    // Back to the pouring place, then the marker with the hand, and no more grabbing.
    at(7.02);
    expectNear(water->worldPosition(), m->waterPot->waterPosNewPos->worldPosition());
    EXPECT_TRUE(water->child(3)->activeSelf());
    // Losing the tag is what ends the grabbing: from here on the pot is tapped by its marker.
    EXPECT_EQ(water->tag, "Untagged");
    expectNear(m->hand->worldPosition(), water->worldPosition());
}

TEST_F(Pours, ReleaseAwayFromTheTargetPutsItBackAndHintsItAgain) {
    Vec3 home = water->worldPosition();
    press(home);
    dragTo({-5, 3, 0}, 60);  // up the shelf, never over the pot
    e.input().queue({InputEvent::PointerUp, screen({-5, 3, 0})});
    e.runFrames(1);
    // One frame after the release, so the way back is a jump and not a slide.
    expectNear(water->worldPosition(), home);
    EXPECT_EQ(drag.indicatorObject.get(), water);
    EXPECT_FALSE(controller->StartWorking);
}

// --- the stirring spoon ---

struct Stirring : Kitchen {
    SceneNode* spoon = nullptr;
    Drag1* tool = nullptr;
    void SetUp() override {
        Kitchen::SetUp();
        // This and max1 bound the spoon's travel sideways, from x = -2 to 2; the counting test
        // checks that the spoon stays within it.
        m->mini1 = &node("mini1", {-2, 0, 0});
        m->max1 = &node("max1", {2, 0, 0});
        m->beensLayerInPan = &node("beans", {0, -0.5f, 0});
        m->cholayCookedFinalLayer = &node("cooked");
        m->cholayCookedFinalLayer->setActive(false);
        m->handSpoonMixing = &node("spoonHand");
        m->pan1 = &node("pan1");
        m->pan2 = &node("pan2");
        m->pan2->setActive(false);
        spoon = &node("CuttingMachine2", {0, 0, -1});
        m->CuttingMachine2 = spoon;
        // The pointer finds the spoon by this box, as the node has no picture to press.
        spoon->addComponent<BoxCollider>().size = {1, 1, 1};
        tool = &spoon->addComponent<Drag1>();
        e.runFrames(1);
    }
    void pressSpoon() {
        e.input().queue({InputEvent::PointerDown, screen(spoon->worldPosition())});
        e.runFrames(1);
    }
    // Kept across calls so the rubbing goes on where it left off. If each call began at zero,
    // rub(1) in a loop would always pull the same way and the spoon would come to rest.
    int rubbed = 0;
    // Rubs back and forth between x = -1.5 and 1.5 for `n` frames.
    void rub(int n) {
        for (int i = 0; i < n && spoon->activeSelf(); ++i, ++rubbed) {
            // Forty frames to each side: frames 0 to 39 pull to the right, 40 to 79 to the left,
            // and so on.
            float x = ((rubbed / 40) % 2 == 0) ? 1.5f : -1.5f;
            e.input().queue({InputEvent::PointerMove, screen({x, 0, 0})});
            e.runFrames(1);
        }
    }
};

TEST_F(Stirring, CountsOneStepEverySecondFrameAndNothingWhenStill) {
    pressSpoon();
    float afterPress = tool->dragCounter;
    EXPECT_NEAR(afterPress, 0.001f, 1e-7) << "one step on the first drag frame";
    e.runFrames(30);  // pointer held still on the spoon: it rests, nothing more is counted
    EXPECT_NEAR(tool->dragCounter, afterPress, 1e-7);
    rub(40);
    // Forty frames make about 20 steps of 0.001, or 0.02; the tolerance allows one step more or
    // less for where the count falls.
    EXPECT_NEAR(tool->dragCounter, afterPress + 20 * 0.001f, 1.5e-3)
        << "about one step every second frame";
    EXPECT_LE(std::fabs(spoon->worldPosition().x), 2.0f + 1e-4f);
}

TEST_F(Stirring, CompletesOnThe200thStepActivatingTheCurryBeforeTheManagerStep) {
    pressSpoon();
    int frames = 0;
    // At a step every second frame, 200 steps need about 400 frames, so the limit of 2000 only
    // ends a run that no longer advances.
    while (spoon->activeSelf() && frames < 2000) {
        rub(1);
        ++frames;
    }
    EXPECT_FALSE(spoon->activeSelf());
    EXPECT_GE(tool->dragCounter, 0.2f);
    // Taking one step of 0.001 away must fall below 0.2, which shows that the stirring did not run
    // on past the threshold.
    EXPECT_LT(tool->dragCounter - 0.001f, 0.2f)
        << "completes on the step that reaches the threshold";
    EXPECT_TRUE(m->cholayCookedFinalLayer->activeSelf());
    EXPECT_TRUE(m->pan2->activeSelf()) << "CholayCookingCompleted1 ran";
    EXPECT_FALSE(m->pan1->activeSelf());
    EXPECT_EQ(drag.indicatorObject.get(), m->pan2.get());
    EXPECT_FALSE(m->handSpoonMixing->activeSelf());
}

TEST_F(Stirring, ReleaseHalfwayKeepsTheProgressAndStopsTheBobbing) {
    Vec3 beansHome = m->beensLayerInPan->worldPosition();
    pressSpoon();
    // About 50 steps, or 0.05: well past the 0.02 checked next and far from the 0.2 that would
    // finish the stirring.
    rub(100);
    float progress = tool->dragCounter;
    EXPECT_GT(progress, 0.02f);
    e.input().queue({InputEvent::PointerUp, screen(spoon->worldPosition())});
    e.runFrames(1);
    expectNear(m->beensLayerInPan->worldPosition(), beansHome);
    EXPECT_TRUE(m->handSpoonMixing->activeSelf());
    pressSpoon();
    // At least the old value and not exactly it, since a new press counts a step of its own.
    EXPECT_GE(tool->dragCounter, progress);
}

}  // namespace
}  // namespace kk

namespace kk {
namespace {

// Each pour ends by handing the recipe on, and not a frame before its last wait is over.
struct HandOvers : Kitchen {
    SceneNode* pot = nullptr;
    void SetUp() override {
        Kitchen::SetUp();
        pot = &target("pan", {0, 0, 0}, 30);
        // These are what the pours hint at next, not what is dropped; the test builds a separate
        // draggable for each case.
        m->lalMirchi = &draggable("waterPot", {5, 3, 0}, 1, &node("chilliSlot"));
        m->haldi = &draggable("waterPot", {5, 2, 0}, 1, &node("haldiSlot"));
        m->misalaPlate = &draggable("waterPot", {5, 1, 0}, 1, &node("masalaSlot"));
        m->cholayPlate = &draggable("Pan", {5, 0, 0}, 1);
        m->CuttingMachine2 = &node("spoon");
        // Hidden with its hand, because the spice plate's hand-over is recognised by both of them
        // showing.
        m->CuttingMachine2->setActive(false);
        m->handSpoonMixing = &node("spoonHand");
        m->handSpoonMixing->setActive(false);
        m->beensLayerInPan = &node("beans");
        m->vegitablesPos = &node("vegSpot", {0, -0.5f, 0});
        m->cholayLayerInWater = &node("soaking");
        m->cholayLayerInWaterPos = &node("soaked");
    }
    // Drops `d` (carrying controller `c`) on the pan through the real pointer path.
    void drop(SceneNode& d, IngredientController& c) {
        c.CurrentlySelectedLayer.bits = layerBit(kPotLayer);
        c.dragDropManager = &drag;
        d.getComponent<Button>()->interactable = true;
        e.runFrames(1);
        e.input().queue({InputEvent::PointerDown, screen(d.worldPosition())});
        e.runFrames(1);
        ASSERT_EQ(drag.SelectedReference.get(), &d) << "not grabbed";
        // Up to five seconds for the pan to take it; after that the check below fails in place of
        // an endless loop.
        for (int i = 0; i < 300 && drag.SelectedReference; ++i) {
            e.input().queue({InputEvent::PointerMove, screen({0, 0, 0})});
            e.runFrames(1);
        }
        ASSERT_EQ(drag.SelectedReference.get(), nullptr) << "the pour did not take the ingredient";
        // Only queued here: it is handled in the first frame the caller runs, when the pour
        // already has the ingredient.
        e.input().queue({InputEvent::PointerUp, screen({0, 0, 0})});
    }
};

TEST_F(HandOvers, EachPourHandsOnAfterItsLastWait) {
    struct Case {
        const char* what;
        enLiquids type;  // for the water controller's pourables
        // Picks the class to add. The liquid type is read only for 0, so the value in the salt and
        // chickpea rows has no effect.
        int controller;  // 0 water, 1 salt, 2 chickpeas
        double seconds;  // from the drop to the hand-over
        std::function<bool(CholayBhotrayManager&, GernalDragAndDropManager&)> handedOver;
    } cases[] = {
        {"vegetables", enLiquids::Vegitables, 0, 3.01,
         [](auto& m, auto& g) { return g.indicatorObject.get() == m.lalMirchi.get(); }},
        {"red chilli", enLiquids::lalMirchi, 0, 5.02,
         [](auto& m, auto& g) { return g.indicatorObject.get() == m.haldi.get(); }},
        {"turmeric", enLiquids::haldi, 0, 5.02,
         [](auto& m, auto& g) { return g.indicatorObject.get() == m.misalaPlate.get(); }},
        {"spice plate", enLiquids::misalaPlate, 0, 3.01,
         [](auto& m, auto&) {
             // This hand-over brings out the spoon and its hand instead of hinting at another
             // ingredient.
             return m.CuttingMachine2->activeSelf() && m.handSpoonMixing->activeSelf();
         }},
        {"salt", enLiquids::Water, 1, 5.01,
         [](auto& m, auto& g) { return g.indicatorObject.get() == m.cholayPlate.get(); }},
        {"chickpeas", enLiquids::Water, 2, 7.02,
         [](auto& m, auto&) { return m.isInvoking("EnableCholayPlacemntonShelf"); }},
    };
    // The first case stands at x = -5.8 and the sixth at 0.2, all at y = -3, which keeps them
    // clear of the pan's box around the origin.
    float shelfX = -7;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        shelfX += 1.2f;  // each on its own shelf place
        // The node's name has to go with its controller, because drag rules are registered as a
        // pair of node name and controller class.
        SceneNode& d = draggable(c.controller == 1   ? "salt"
                                 : c.controller == 2 ? "Pan"
                                                     : "waterPot",
                                 {shelfX, -3, 0}, 9, &node(std::string("slot_") + c.what));
        IngredientController* ctl = nullptr;
        if (c.controller == 0) {
            auto& w = d.addComponent<WaterAdditionController>();
            w.liquidType = c.type;
            w.cholayBhotrayManager = m;
            ctl = &w;
        } else if (c.controller == 1) {
            auto& s = d.addComponent<SaltController>();
            s.cholayBhotrayManager = m;
            ctl = &s;
        } else {
            auto& s = d.addComponent<CholayController>();
            s.cholayBhotrayManager = m;
            ctl = &s;
        }
        // Clears the hint the previous case left, so it cannot count as this one's hand-over.
        drag.indicatorObject.reset();
        // A drop switches the target's collider off, so without this the second case would never
        // be taken.
        pot->getComponent<BoxCollider>()->setEnabled(true);
        drop(d, *ctl);
        // The drop happened inside the frame just run, so the time is counted from that frame's
        // start.
        double dropped = e.clock().time() - 1.0 / 60;
        // Checks each frame up to the last one before the hand-over is due; the tiny addition
        // absorbs rounding in the clock. For 3.01 s it stops at 3.0 s, still not handed over, and
        // the two frames below reach 3.03 s, by when it must be.
        while (e.clock().time() + 1e-9 < dropped + c.seconds - 1.0 / 60) {
            e.runFrames(1);
            ASSERT_FALSE(c.handedOver(*m, drag))
                << "handed over early, at " << e.clock().time() - dropped << " s";
        }
        e.runFrames(2);
        EXPECT_TRUE(c.handedOver(*m, drag))
            << "not handed over by " << e.clock().time() - dropped << " s";
        // Timed calls the hand-over left behind would otherwise run during the next case; hiding
        // the spoon and its hand again likewise keeps the cases independent of their order.
        m->cancelInvoke();
        m->CuttingMachine2->setActive(false);
        m->handSpoonMixing->setActive(false);
    }
}

}  // namespace
}  // namespace kk
