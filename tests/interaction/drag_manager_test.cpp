// The drag-and-drop manager on the headless clock: the hint timer, grab, drag with lag and the
// shadow band, release, controllers taking a drop over, and the drag rules dishes register.
#include "interaction/drag_rules.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/indicator_manager.h"
#include "interaction/kit_scene.h"
#include "interaction/shadow_script.h"
#include "platform/core/component_type.h"
#include "platform/physics/physics.h"
#include "testkit/test_kitchen.h"

namespace kk {
namespace {

using test::expectNear;
using test::FakeController;

// The fixture builds a small scene in its member initialisers, which run in declaration order, so
// a node has to be declared before the member that adds a component to it. SetUp then registers
// the rules and wires the shadow and its band before the first frame starts the components. The
// tests queue pointer events, run a counted number of frames of 1/60 s and read back positions,
// sorting orders and the controller's flag.
struct DragManagerTest : test::KitScene {
    SceneNode& shelf = e.createNode("shelf");
    // Created ahead of the pot, the jar leaves the pot at sibling index 1, so a release that moves
    // the pot to index 0 can be told from one that never happened.
    SceneNode& jar = draggable("jar", {-6, 3, 0}, &shelf);  // a sibling before the pot
    // The depth of 0.5 differs from the pointer's 0, which lets the drag tests show that an
    // element keeps its own depth.
    SceneNode& pot = draggable("kitPot", {-5, 2, 0.5f}, &shelf);
    SceneNode& shadow = element("potShadow", {-5, 1.2f, 0}, -4);
    SceneNode& low = e.createNode("shadowMin");
    SceneNode& high = e.createNode("shadowMax");
    FakeController& controller = pot.addComponent<FakeController>("KitPotController");
    IndicatorManager& hint = addHint(pot);
    SceneNode& managerNode = e.createNode("manager");
    GernalDragAndDropManager& g = managerNode.addComponent<GernalDragAndDropManager>();

    void SetUp() override {
        registerDragRule(registry, {"kitPot", "KitPotController"});
        registerDragRule(registry, {"kitSalt", "KitSaltController"});
        // Only the heights of these two nodes matter: they hold the shadow between y -3.8 and y
        // -0.8.
        low.setWorldPosition({0, -3.8f, 0});
        high.setWorldPosition({0, -0.8f, 0});
        g.shadowMiniPosY = &low;
        g.shadowMaxPosY = &high;
        pot.addComponent<ShadowScript>().respectiveShadow = &shadow;
        frames(1);  // starts
    }
    // Gives a node a hint that starts switched off, so a test that later finds it enabled knows
    // the manager's timer did it.
    IndicatorManager& addHint(SceneNode& n) {
        SceneNode& pointer = e.createNode("hint", &n);
        pointer.setActive(false);
        auto& im = n.addComponent<IndicatorManager>();
        im.setEnabled(false);
        return im;
    }
    // The node must carry a Canvas, as the pointer is used unchecked.
    int order(SceneNode& n) { return n.getComponent<Canvas>()->sortingOrder; }
    float shadowAlpha() { return shadow.getComponent<UiImage>()->color.a; }
};

// At 60 frames a second, 119 frames are 1.98 s and 120 are 2.0 s, so single frames pin both ends
// of the window in which the hint is switched on.
TEST_F(DragManagerTest, HintComesOnFromTwoToThreeSecondsOfIdleTime) {
    g.indicatorObject = &pot;
    frames(119);
    EXPECT_FALSE(hint.enabled()) << "1.98 s";
    frames(1);
    EXPECT_TRUE(hint.enabled()) << "2.0 s";
    EXPECT_TRUE(e.log().contains("Indicator Turned On"));
    // Within that second the timer switches it on again in every frame.
    hint.setEnabled(false);
    frames(1);
    EXPECT_TRUE(hint.enabled());
    // 119 + 1 + 1 + 58 = 179 frames, still inside the window; the next frame is the 180th and ends
    // it.
    frames(58);  // 2.98 s
    hint.setEnabled(false);
    frames(1);  // 3.0 s: the timer is past its second
    EXPECT_FALSE(hint.enabled());
    // Five more seconds with the same target show that the timer does not start over by itself.
    frames(300);
    EXPECT_FALSE(hint.enabled());
}

TEST_F(DragManagerTest, HintTimerRestartsOnlyAfterAFrameWithoutTarget) {
    g.indicatorObject = &pot;
    // 200 frames are 3.3 s, past the end of the window, so the hint switched off next stays off.
    frames(200);
    hint.setEnabled(false);
    // Pointed elsewhere past 3 s without a reset: that target never gets its hint.
    SceneNode& salt = draggable("salt", {5, 2, 0});
    IndicatorManager& saltHint = addHint(salt);
    g.indicatorObject = &salt;
    frames(300);
    EXPECT_FALSE(saltHint.enabled());
    // One frame without a target resets the count; 2 s later the hint comes.
    g.indicatorObject.reset();
    // The manager notices the missing target only when it runs, so clearing and setting the target
    // again without a frame between them would leave the old count in place.
    frames(1);
    EXPECT_EQ(g.handAimCounter, 0);
    g.indicatorObject = &salt;
    frames(119);
    EXPECT_FALSE(saltHint.enabled());
    frames(1);
    EXPECT_TRUE(saltHint.enabled());
}

// The timer counts scaled time: 60 frames before the pause and 59 after it make 119, the 600
// paused frames add nothing, and one more reaches 2 s.
TEST_F(DragManagerTest, TimeScaleZeroStopsTheHintTimer) {
    g.indicatorObject = &pot;
    frames(60);
    e.clock().timeScale = 0;
    frames(600);
    EXPECT_FALSE(hint.enabled());
    e.clock().timeScale = 1;
    frames(59);
    EXPECT_FALSE(hint.enabled());
    frames(1);
    EXPECT_TRUE(hint.enabled());
}

TEST_F(DragManagerTest, GrabDragAndReleaseMoveSortAndRestore) {
    g.indicatorObject = &pot;
    // Ten frames more than the 120 the hint needs, so the grab has a lit hint to take away.
    frames(130);
    ASSERT_TRUE(hint.enabled());
    const Vec3 home = pot.worldPosition(), shadowHome = shadow.worldPosition();

    press(home);
    frames(1);
    EXPECT_EQ(g.SelectedReference.get(), &pot);
    expectNear(g.initialPos, home, "initialPos");
    expectNear(g.shadowInitalPos, shadowHome, "shadowInitalPos");
    // A grab lifts the element from its resting order 20 to 51 and its shadow from -4 to 50, so
    // the shadow is drawn just beneath the element.
    EXPECT_EQ(order(pot), 51);
    EXPECT_EQ(order(shadow), 50);
    EXPECT_FLOAT_EQ(shadowAlpha(), 0.5f);
    EXPECT_TRUE(controller.StartWorking);
    EXPECT_FALSE(hint.enabled()) << "the grab takes the pending hint away";
    EXPECT_FALSE(g.indicatorObject);
    expectNear(pot.worldPosition(), home, "no move in the grab frame");

    // Each frame closes 1/6 of the gap (1/60 s x 10), keeping the element's depth; the shadow
    // follows the pointer's x at once, 2 units below it.
    const Vec3 p{1, 0.5f, 0};
    move(p);
    frames(1);
    // From home (-5, 2) towards (1, 0.5) the first frame gives x = -5 + 6/6 = -4 and y = 2 - 1.5/6
    // = 1.75. The second starts from there, giving x = -4 + 5/6, about -3.17.
    Vec3 expected = home + (Vec3{p.x, p.y, home.z} - home) * (1.0f / 6.0f);
    expectNear(pot.worldPosition(), expected, "after one drag frame", 1e-3f);
    // The shadow rests at depth 0 but is expected at 0.5 here, the depth of the element being
    // dragged.
    expectNear(shadow.worldPosition(), {1, -1.5f, 0.5f}, "shadow", 1e-3f);
    frames(1);
    expected = expected + (Vec3{p.x, p.y, home.z} - expected) * (1.0f / 6.0f);
    expectNear(pot.worldPosition(), expected, "after two drag frames", 1e-3f);

    release(p);
    frames(1);
    // The way home is a single jump in the release frame, without the lag of the drag.
    expectNear(pot.worldPosition(), home, "element home");
    expectNear(shadow.worldPosition(), shadowHome, "shadow home");
    EXPECT_EQ(order(pot), 20);
    EXPECT_EQ(order(shadow), -4);
    EXPECT_FLOAT_EQ(shadowAlpha(), 1.0f);
    // The release makes the pot the first child of its shelf, ahead of the jar.
    EXPECT_EQ(pot.siblingIndex(), 0);
    EXPECT_FALSE(controller.StartWorking);
    EXPECT_FALSE(g.SelectedReference);
    EXPECT_EQ(g.indicatorObject.get(), &pot);
    frames(119);  // the count began in the frame after the release
    EXPECT_FALSE(hint.enabled());
    frames(1);
    EXPECT_TRUE(hint.enabled()) << "the released element's own hint, 2 s later";
}

TEST_F(DragManagerTest, ShadowStaysInsideItsBand) {
    struct Case {
        float pointerY, shadowY;
    };
    // The shadow's height is the pointer's y minus 2, held to the band. Pointer 10 gives 8, cut to
    // -0.8; -20 gives -22, raised to -3.8; 0.5 gives -1.5, which is inside; 1.2 and -1.8 land
    // exactly on the two edges.
    const Case cases[] = {{10, -0.8f}, {-20, -3.8f}, {0.5f, -1.5f}, {1.2f, -0.8f}, {-1.8f, -3.8f}};
    press(pot.worldPosition());
    frames(1);
    for (const Case& c : cases) {
        move({2, c.pointerY, 0});
        frames(1);
        EXPECT_NEAR(shadow.worldPosition().y, c.shadowY, 1e-3f) << "pointer y " << c.pointerY;
        EXPECT_NEAR(shadow.worldPosition().x, 2, 1e-3f);
    }
}

TEST_F(DragManagerTest, AtTimeScaleZeroTheElementStandsButTheShadowFollows) {
    const Vec3 home = pot.worldPosition();
    press(home);
    frames(1);
    // The pause comes after the grab. The element's step is scaled by frame time and becomes zero,
    // while the shadow is placed straight from the pointer.
    e.clock().timeScale = 0;
    move({3, 0, 0});
    frames(5);
    expectNear(pot.worldPosition(), home, "element");
    expectNear(shadow.worldPosition(), {3, -2, 0.5f}, "shadow", 1e-3f);
}

TEST_F(DragManagerTest, ReleaseAfterAControllerTookTheDropDoesNothing) {
    SceneNode& other = draggable("other", {4, 4, 0});
    press(pot.worldPosition());
    frames(1);
    move({0, 0, 0});
    frames(3);
    // What a controller does over its target: disarm itself, end the drag, own the element.
    controller.StartWorking = false;
    g.SelectedReference.reset();
    pot.getComponent<Canvas>()->sortingOrder = 1;
    pot.setWorldPosition({0, -1, 0});
    // A release that ran its course would make the pot the hint target, so a different target here
    // shows whether it did.
    g.indicatorObject = &other;
    frames(2);
    release({0, 0, 0});
    frames(1);
    expectNear(pot.worldPosition(), {0, -1, 0}, "not sent home");
    EXPECT_EQ(order(pot), 1);
    // The shadow still has its grab order, since it is the skipped release that would have put it
    // back to -4.
    EXPECT_EQ(order(shadow), 50);
    EXPECT_EQ(g.indicatorObject.get(), &other);
    EXPECT_EQ(pot.siblingIndex(), 1);
}

TEST(DragManagerTakeOver, AControllerOverItsTargetTakesTheElementMidDrag) {
    test::Kit k;
    registerTestKitchen(k.registry);  // the test kitchen's drag rule
    SceneNode& pot = k.e.createNode("pot");
    // The target's layer has to match the mask given to the controller below, which is how the
    // drop target is picked out.
    pot.setLayer(8);
    pot.setWorldPosition({3, 0, 0});
    auto& target = pot.addComponent<BoxCollider>();
    // Two units wide around x = 3, the box begins at x = 2, the bound the tomato's position is
    // checked against further down.
    target.size = {2, 2, 1};
    auto& g = k.e.createNode("manager").addComponent<GernalDragAndDropManager>();
    SceneNode& tomato = k.draggable("TestKitchenDragableIngredient", {-3, 0, 0});
    auto& ctl = tomato.addComponent<TestKitchenIngredientController>();
    ctl.dragDropManager = &g;
    ctl.CurrentlySelectedLayer.bits = layerBit(8);
    k.frames(1);
    k.press({-3, 0, 0});
    k.frames(1);
    ASSERT_TRUE(ctl.StartWorking);
    k.move({3, 0, 0});
    int frames = 0;
    // With 1/6 of the gap closed in each frame, 6 units shrink to 6 x (5/6)^n, which falls below 1
    // at the tenth drag frame and brings the pivot into the box. The limit of 120 only keeps a
    // failed take-over from looping for ever.
    while (g.SelectedReference && frames < 120) {
        k.frames(1);
        ++frames;
    }
    ASSERT_FALSE(g.SelectedReference) << "taken over while still held";
    EXPECT_FALSE(ctl.StartWorking);
    EXPECT_FALSE(target.enabled()) << "the target takes no second drop";
    EXPECT_GT(tomato.worldPosition().x, 2.0f) << "only the pivot over the target counts";
    k.release({3, 0, 0});
    k.frames(1);
    EXPECT_FALSE(g.indicatorObject) << "no hint after a taken-over drop";
    EXPECT_EQ(tomato.getComponent<Canvas>()->sortingOrder, 1);
    EXPECT_NE(tomato.worldPosition().x, -3.0f) << "not sent home";
}

TEST_F(DragManagerTest, APressAndReleaseInOneFrameLetGoInThatFrameAsASlowReleaseWould) {
    // A quick tap on the element itself, and a press on it whose release lands elsewhere within
    // the same frame: either way the element is let go at once, home and hinted again.
    const Vec3 home = pot.worldPosition(), shadowHome = shadow.worldPosition();
    for (Vec3 releaseAt : {home, Vec3{2, -1, 0}}) {
        g.indicatorObject = &pot;
        frames(130);
        ASSERT_TRUE(hint.enabled());
        press(home);
        // Both events are queued before any frame runs, so the manager meets the press and its
        // release in the same update.
        release(releaseAt);
        frames(1);
        EXPECT_FALSE(g.SelectedReference);
        EXPECT_FALSE(controller.StartWorking);
        expectNear(pot.worldPosition(), home, "element home");
        expectNear(shadow.worldPosition(), shadowHome, "shadow home");
        EXPECT_EQ(order(pot), 20);
        EXPECT_EQ(order(shadow), -4);
        EXPECT_FLOAT_EQ(shadowAlpha(), 1.0f);
        EXPECT_FALSE(hint.enabled()) << "the grab took the hint away";
        EXPECT_EQ(g.indicatorObject.get(), &pot);
        frames(119);
        EXPECT_FALSE(hint.enabled());
        frames(1);
        EXPECT_TRUE(hint.enabled()) << "hinted again 2 s after the release";
        // The next press elsewhere drags nothing.
        press({0, 0, 0});
        frames(1);
        move({1, 1, 0});
        frames(3);
        expectNear(pot.worldPosition(), home, "not dragged by a later press");
        EXPECT_FALSE(g.SelectedReference);
        release({1, 1, 0});
        frames(1);
        // A frame without a target sets the hint timer back to zero, so the second pass can count
        // its 130 frames from the start.
        g.indicatorObject.reset();
        frames(1);
    }
}

TEST_F(DragManagerTest, AReleaseAndANewPressInOneFrameLetTheHeldElementGoFirst) {
    SceneNode& salt = draggable("kitSalt", {5, 2, 0});
    auto& saltController = salt.addComponent<FakeController>("KitSaltController");
    const Vec3 home = pot.worldPosition();
    press(home);
    frames(1);
    move({1, 1, 0});
    frames(2);
    ASSERT_TRUE(controller.StartWorking);
    // The order of these two calls is the point of the test: the pot's release has to be handled
    // in full before the press on the salt.
    release({1, 1, 0});
    press(salt.worldPosition());
    frames(1);
    EXPECT_EQ(g.SelectedReference.get(), &salt);
    EXPECT_TRUE(saltController.StartWorking);
    EXPECT_FALSE(controller.StartWorking)
        << "no controller stays armed for an element it does not hold";
    EXPECT_EQ(order(pot), 20);
    EXPECT_EQ(order(shadow), -4);
    expectNear(pot.worldPosition(), home, "pot home");
    // Releasing the pot makes it the hint target, and the grab of the salt in the same frame
    // clears that again.
    EXPECT_FALSE(g.indicatorObject) << "the grab takes the pending hint away";
}

TEST_F(DragManagerTest, PressesOnOtherThingsGrabNothingAndLeaveTheHintRunning) {
    SceneNode& plain = element("plainButton", {4, -2, 0}, 5);
    plain.addComponent<Button>();  // selectable, but not tagged "SelectAble"
    SceneNode& asleep = draggable("salt", {4, 2, 0});
    asleep.getComponent<Button>()->interactable = false;
    g.indicatorObject = &pot;
    // The three places are an element without the tag, a tagged one that is not interactable, and
    // empty background. Each takes two frames, so six have passed when the loop ends and 114 more
    // make the 120 the hint needs.
    for (Vec3 where : {plain.worldPosition(), asleep.worldPosition(), Vec3{0, -4.5f, 0}}) {
        press(where);
        frames(1);
        release(where);
        frames(1);
        EXPECT_FALSE(g.SelectedReference);
    }
    EXPECT_EQ(g.indicatorObject.get(), &pot);
    frames(114);  // 120 frames since the target was set
    EXPECT_TRUE(hint.enabled());
}

TEST_F(DragManagerTest, ElementDestroyedMidDragIsNoElement) {
    press(pot.worldPosition());
    frames(1);
    move({1, 1, 0});
    frames(2);
    // From here on the fixture's pot, controller and hint refer to a destroyed element, so the
    // rest of the test looks only at the manager, whose references must read as empty.
    e.destroy(pot);
    frames(1);
    move({2, 2, 0});
    frames(2);
    release({2, 2, 0});
    frames(2);
    EXPECT_FALSE(g.SelectedReference);
    EXPECT_FALSE(g.indicatorObject) << "a dead element is not made the hint";
}

TEST(DragManagerRules, ARuleSwitchesOnlyTheControllerItNamesOnTheElement) {
    struct Case {
        const char* objectName;
        const char* controllerClass;
        bool switched;
    };
    const Case cases[] = {
        {"kitJar", "KitJarController", true},         {"kitBowl", "KitBowlController", true},
        {"kitJar", "KitBowlController", false},        // the name picks the class
        {"onion", "KitJarController", false},          // a name without a rule
        {"KitJar", "KitJarController", false},         // names match exactly
        {"kitPlainThing", "KitJarController", false},  // a rule that names no controller
    };
    for (const Case& c : cases) {
        // A fresh kit for each case keeps the rules and elements of one case out of the next.
        test::Kit s;
        registerDragRule(s.registry, {"kitJar", "KitJarController"});
        registerDragRule(s.registry, {"kitBowl", "KitBowlController"});
        registerDragRule(s.registry, {"kitPlainThing", ""});
        SceneNode& n = s.draggable(c.objectName, {-3, 0, 0});
        auto& ctl = n.addComponent<FakeController>(c.controllerClass);
        auto& g = s.e.createNode("manager").addComponent<GernalDragAndDropManager>();
        s.frames(1);
        s.press({-3, 0, 0});
        s.frames(1);
        // Grabbing does not depend on a rule: an element with no rule, or with a rule for another
        // class, is still picked up, dragged and sent home. The rule only decides whose flag is
        // switched.
        EXPECT_EQ(g.SelectedReference.get(), &n) << c.objectName;
        EXPECT_EQ(ctl.StartWorking, c.switched) << c.objectName << " / " << c.controllerClass;
        s.move({2, 0, 0});
        s.frames(3);
        s.release({2, 0, 0});
        s.frames(1);
        EXPECT_FALSE(ctl.StartWorking);
        test::expectNear(n.worldPosition(), {-3, 0, 0}, c.objectName);
    }
}

TEST(DragManagerRules, ARulesHooksRunOnceAtStartGrabAndReleaseHoweverOftenItIsRegistered) {
    // The hooks capture these three by reference, so they are declared before the kit and outlive
    // the registry that holds the hooks.
    int starts = 0;
    std::vector<bool> switches;  // the controller's flag each time the hook ran
    FakeController* ctl = nullptr;
    test::Kit s;
    auto registerSpoon = [&] {
        DragRule rule{"kitSpoon", "KitSpoonController"};
        rule.onStart = [&](GernalDragAndDropManager&) { ++starts; };
        rule.onSwitch = [&](GernalDragAndDropManager&, SceneNode& element) {
            EXPECT_EQ(element.name, "kitSpoon");
            // The rule is registered before the controller exists, hence the null check; the
            // pointer is filled in once the spoon has been made.
            switches.push_back(ctl && ctl->StartWorking);
        };
        registerDragRule(s.registry, std::move(rule));
    };
    registerSpoon();
    // The second registration replaces the first under the same name, so one start is counted and
    // not two.
    registerSpoon();
    SceneNode& spoon = s.draggable("kitSpoon", {-3, 0, 0});
    ctl = &spoon.addComponent<FakeController>("KitSpoonController");
    s.e.createNode("manager").addComponent<GernalDragAndDropManager>();
    s.frames(1);
    EXPECT_EQ(starts, 1);
    s.press({-3, 0, 0});
    s.frames(1);
    s.release({-3, 0, 0});
    s.frames(1);
    // True comes from the grab and false from the release, which shows the hook runs once the flag
    // already has its new value.
    EXPECT_EQ(switches, (std::vector<bool>{true, false})) << "after the flag is switched";
    // A later registration for the name takes the rule's place.
    registerDragRule(s.registry, {"kitSpoon", "KitSpoonController"});
    s.press({-3, 0, 0});
    s.frames(1);
    EXPECT_TRUE(ctl->StartWorking);
    // The replacing rule has no hooks, so this grab adds no third entry although the flag was
    // switched.
    EXPECT_EQ(switches.size(), 2u);
    EXPECT_EQ(dragControllerClassFor(s.e, "kitSpoon"), "KitSpoonController");
}

// Rules belong to the registry they were registered with: an engine whose scenes another
// registry builds knows none of them, and an engine outlives the registry it read them from.
TEST(DragManagerRules, RulesReachOnlyTheEnginesOfTheirRegistry) {
    test::Kit a, b;
    registerDragRule(a.registry, {"kitJar", "KitJarController"});
    EXPECT_EQ(dragControllerClassFor(a.e, "kitJar"), "KitJarController");
    // A name without a rule gives an empty class name here, while dragRuleFor gives null.
    EXPECT_TRUE(dragControllerClassFor(b.e, "kitJar").empty());
    Engine later;
    {
        ComponentRegistry gone;
        registerDragRule(gone, {"kitBowl", "KitBowlController"});
        // The engine keeps hold of the rules themselves, so the lookup below still works after the
        // registry has gone out of scope.
        later.setRegistrations(gone.extras());
    }
    EXPECT_EQ(dragControllerClassFor(later, "kitBowl"), "KitBowlController");
    EXPECT_EQ(dragRuleFor(Engine{}, "kitBowl"), nullptr) << "an engine told of no registry";
}

}  // namespace
}  // namespace kk
