// The grown-up gate on a bare engine, and the OS layer's refusal of opens that did not pass it.
#include "platform/ui/grown_up_gate.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/engine.h"
#include "platform/os/os_services.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

// Checks that an outside address opens only after a grown-up has dragged each shape onto its
// outline in the order of the row. The first tests use the OS layer alone, where a grant lets one
// open through in the frame it was given. The others run on a whole engine: openThroughGate shows
// the gate and stops the time scale, queued pointer events move the shapes as frames run, and the
// gate ends by being passed, failed, closed or destroyed. What happened is read from the log,
// where an open leaves an "open url: " line and a refusal an error.
constexpr const char* kA = "https://maker.example/a";
constexpr const char* kB = "https://maker.example/b";

TEST(OsServicesGate, OpensOnlyAnAddressGrantedForItInTheSameFrameAndOnlyOnce) {
    struct Case {
        const char* what;
        const char* granted;  // null: no grant
        int framesBetween;
        const char* opened;
        bool gateRequired;
        bool opens;
    } cases[] = {
        {"granted for it, same frame", kA, 0, kA, true, true},
        {"no grant", nullptr, 0, kA, true, false},
        {"a grant for another address", kB, 0, kA, true, false},
        {"a grant from the frame before", kA, 1, kA, true, false},
        {"gate off, no grant", nullptr, 0, kA, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        Clock clock;
        OsServices os(log);
        os.gateRequired = c.gateRequired;
        clock.advance(1.0 / 60);
        if (c.granted) os.grantOpenFromGate(c.granted, clock);
        // A grant belongs to the clock's frame, so a single advance is enough to make it stale.
        for (int i = 0; i < c.framesBetween; ++i) clock.advance(1.0 / 60);
        EXPECT_EQ(os.openUrl(c.opened), c.opens);
        EXPECT_EQ(log.count(std::string("open url: ") + c.opened), c.opens ? 1 : 0);
        // The bare prefix counts opens of whatever address, so an open of the wrong one would show
        // up here.
        EXPECT_EQ(log.count("open url: "), c.opens ? 1 : 0);
        EXPECT_EQ(
            log.containsError(std::string("refused to open address without the grown-up gate: ") +
                              c.opened),
            !c.opens);
    }
}

TEST(OsServicesGate, AGrantIsUsedUpByTheFirstOpenWhateverItAsksFor) {
    Log log;
    Clock clock;
    OsServices os(log);
    clock.advance(1.0 / 60);
    os.grantOpenFromGate(kA, clock);
    EXPECT_TRUE(os.openUrl(kA));
    EXPECT_FALSE(os.openUrl(kA)) << "a second open on one grant";

    os.grantOpenFromGate(kA, clock);
    EXPECT_FALSE(os.openUrl(kB));
    EXPECT_FALSE(os.openUrl(kA)) << "the refused open used the grant up";
    EXPECT_EQ(log.count("open url: "), 1);

    os.grantOpenFromGate(kA, clock);
    // An address refused for its scheme uses the grant up as well, which is why the good address
    // fails right after it.
    EXPECT_FALSE(os.openUrl("javascript:alert(1)"));
    EXPECT_TRUE(log.containsError("refused to open address: javascript:alert(1)"));
    EXPECT_FALSE(os.openUrl(kA));
}

/// A bare engine with a button under where the gate shows.
struct Gate : ::testing::Test {
    Engine engine;
    // Counts the clicks that got past the gate; it has to stay 0 for as long as one shows.
    int clicksUnder = 0;

    Gate() {
        SceneNode& under = engine.createNode("under");
        under.addComponent<Canvas>().sortingOrder = 1000;
        under.rect().size = {30, 12};
        under.addComponent<UiImage>();
        under.addComponent<Button>().addListener([this] { ++clicksUnder; });
        engine.runFrames(1);
    }

    // Looked up afresh on each call and null once the gate has ended, so the helpers that go
    // through it need a gate on show.
    GrownUpGate* gate() { return GrownUpGate::showing(engine); }
    SceneNode* part(const std::string& name) {
        return engine.findNode(std::string(GrownUpGate::kNodeName) + "/panel/" + name);
    }
    SceneNode* shape(int s) { return part(GrownUpGate::kShapeNames[s]); }
    // A slot is a place in the row of outlines, while outlineAt gives the index of the shape that
    // belongs there. If outlineAt(0) is 2, outline(0) finds the node named kShapeNames[2] plus
    // "Outline".
    SceneNode* outline(int slot) {
        return part(std::string(GrownUpGate::kShapeNames[gate()->outlineAt(slot)]) + "Outline");
    }
    Vec2 at(SceneNode* n) { return engine.camera().worldToScreen(n->worldPosition()); }
    Vec2 at(Vec3 w) { return engine.camera().worldToScreen(w); }

    void press(Vec2 p) { engine.input().queue({InputEvent::PointerDown, p}); }
    void move(Vec2 p) { engine.input().queue({InputEvent::PointerMove, p}); }
    void release(Vec2 p) { engine.input().queue({InputEvent::PointerUp, p}); }
    // Press and release fall in separate frames, so the engine sees the pointer held down for one
    // frame in between.
    void tap(Vec2 p) {
        press(p);
        engine.runFrames(1);
        release(p);
        engine.runFrames(1);
    }
    /// Press on `from`, move over two frames, release on `to`.
    void drag(Vec2 from, Vec2 to) {
        press(from);
        engine.runFrames(1);
        move({(from.x + to.x) / 2, (from.y + to.y) / 2});
        engine.runFrames(1);
        // The last move and the release share a frame, so the shape is let go at the target itself
        // and not at the midpoint of the frame before.
        move(to);
        release(to);
        engine.runFrames(1);
    }
    void dropShapeOn(int s, int slot) { drag(at(shape(s)), at(outline(slot))); }
    // Fills the outlines from slot 0 upwards, the one order the gate accepts. The last drop ends
    // the gate, so g must not be used after the loop. A failed ASSERT_NE leaves this helper only,
    // and the calling test goes on to its own checks.
    void pass() {
        GrownUpGate* g = gate();
        ASSERT_NE(g, nullptr);
        for (int slot = 0; slot < GrownUpGate::kShapes; ++slot)
            dropShapeOn(g->outlineAt(slot), slot);
    }
    int opens() { return engine.log().count("open url: "); }
};

TEST_F(Gate, PassingOpensExactlyTheAddressAskedOnceAndLetsTheGameGoOn) {
    ASSERT_NE(openThroughGate(engine, kA), nullptr);
    engine.runFrames(3);
    EXPECT_EQ(opens(), 0) << "nothing opens while the gate shows";
    EXPECT_EQ(engine.clock().timeScale, 0.0f) << "the game stands still under the gate";
    for (int slot = 0; slot < GrownUpGate::kShapes; ++slot) {
        // Checked before each drop, so an open that came one shape too early would be caught with
        // the number of outlines filled by then.
        EXPECT_EQ(opens(), 0) << "opened with " << slot << " outlines filled";
        EXPECT_EQ(gate()->filled(), slot);
        dropShapeOn(gate()->outlineAt(slot), slot);
    }
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kA), 1);
    EXPECT_EQ(opens(), 1);
    EXPECT_EQ(engine.clock().timeScale, 1.0f);
    // gate() is null straight after the last drop, but the node is looked for only after further
    // frames, which also give a second open the chance to show itself.
    engine.runFrames(2);
    EXPECT_EQ(engine.findNode(GrownUpGate::kNodeName), nullptr) << "the gate is gone";
    EXPECT_EQ(opens(), 1);
    tap({640, 360});
    EXPECT_EQ(clicksUnder, 1) << "the game takes presses again";
}

// Each row fills some outlines correctly and then makes one wrong drop. In the last row slots 0
// and 1 are filled and the shape due at slot 2 lands on slot 3: the right shape is not enough, it
// has to meet the leftmost empty outline.
TEST_F(Gate, AnyOtherDropOnAnOutlineFailsAndOpensNothing) {
    struct Case {
        const char* what;
        int filledFirst;  // outlines filled correctly before the wrong drop
        int shapeOfSlot;  // the dropped shape: the one whose outline is at this slot
        int slot;         // where it is dropped
    } cases[] = {
        {"a shape on its own outline, not the leftmost empty one", 0, 1, 1},
        {"another shape on the leftmost empty outline", 0, 2, 0},
        {"the last shape on an outline already filled", 3, 3, 0},
        {"the next shape on the outline after its own", 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.log().clear();
        ASSERT_NE(openThroughGate(engine, kA), nullptr);
        engine.runFrames(1);
        GrownUpGate* g = gate();
        for (int slot = 0; slot < c.filledFirst; ++slot) dropShapeOn(g->outlineAt(slot), slot);
        ASSERT_EQ(g->filled(), c.filledFirst);
        ASSERT_EQ(gate(), g);
        // Shape and target are worked out while the gate still stands, since outline() reads the
        // gate and the drop ends it.
        const int s = g->outlineAt(c.shapeOfSlot);
        const Vec2 target = at(outline(c.slot));
        drag(at(shape(s)), target);
        EXPECT_EQ(gate(), nullptr) << "the gate ended";
        EXPECT_TRUE(engine.log().contains(std::string("grown-up gate failed for ") + kA));
        EXPECT_EQ(opens(), 0);
        EXPECT_EQ(engine.clock().timeScale, 1.0f);
        engine.runFrames(1);
    }
}

TEST_F(Gate, LettingGoBesideTheOutlinesPutsTheShapeBackAndTheGateStays) {
    openThroughGate(engine, kA);
    engine.runFrames(1);
    const int first = gate()->outlineAt(0);
    const Vec3 home = shape(first)->worldPosition();
    // A drop that hits no outline counts neither as right nor as wrong. The shape goes back to its
    // place, and the gate can still be passed afterwards.
    drag(at(shape(first)), at(Vec3{home.x + 0.3f, home.y - 0.2f, 0}));  // a tap-like slip
    drag(at(shape(first)), at(part("order")));                          // between the rows
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(gate()->filled(), 0);
    EXPECT_NEAR(shape(first)->worldPosition().x, home.x, 1e-4);
    EXPECT_NEAR(shape(first)->worldPosition().y, home.y, 1e-4);
    pass();
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kA), 1);
}

TEST_F(Gate, EachEndingRestoresTheTimeScaleTheGameHad) {
    enum Ending { Passed, Failed, Closed, TornDown };
    // Three scales and four endings make twelve runs. The 0 and 0.5 runs matter most: a gate that
    // simply set the scale to 1 would start a paused game or speed up a slowed one.
    for (float before : {1.0f, 0.0f, 0.5f})
        for (Ending how : {Passed, Failed, Closed, TornDown}) {
            SCOPED_TRACE("time scale " + std::to_string(before) + ", ending " +
                         std::to_string(how));
            engine.log().clear();
            engine.clock().timeScale = before;
            openThroughGate(engine, kA);
            engine.runFrames(1);
            ASSERT_NE(gate(), nullptr);
            EXPECT_EQ(engine.clock().timeScale, 0.0f);
            // time() is the scaled clock, so ten frames at scale 0 must leave it exactly equal,
            // with no tolerance.
            const double scaled = engine.clock().time();
            engine.runFrames(10);
            EXPECT_EQ(engine.clock().time(), scaled) << "no game time passes under the gate";
            switch (how) {
                case Passed:
                    pass();
                    break;
                case Failed:
                    // The shape of the second slot goes onto the first outline, which is a wrong
                    // drop whatever the random order is.
                    dropShapeOn(gate()->outlineAt(1), 0);
                    break;
                case Closed:
                    tap(at(part("close")));
                    break;
                case TornDown:
                    // The node is destroyed without the gate ending itself first, and the scale is
                    // checked before another frame runs, so the teardown itself has to put it
                    // back.
                    engine.destroyImmediate(*engine.findNode(GrownUpGate::kNodeName));
                    break;
            }
            EXPECT_EQ(gate(), nullptr);
            EXPECT_EQ(engine.clock().timeScale, before);
            EXPECT_EQ(opens(), how == Passed ? 1 : 0);
            engine.runFrames(1);
        }
    EXPECT_EQ(clicksUnder, 0) << "no press reached the button under the gate";
}

TEST_F(Gate, NothingUnderTheGateTakesAPress) {
    openThroughGate(engine, kA);
    engine.runFrames(1);
    // The list is built before the first tap, while the shape and the outline can still be found.
    // Tapping them drags nothing onto an outline, so the gate is still there for the close button.
    for (Vec2 p : {Vec2{20, 20}, Vec2{640, 360}, Vec2{1260, 700}, at(shape(0)), at(outline(2))})
        tap(p);
    drag({20, 20}, {1200, 600});
    EXPECT_EQ(clicksUnder, 0);
    EXPECT_EQ(engine.eventSystem().currentSelected(), nullptr);
    tap(at(part("close")));
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(engine.log().contains(std::string("grown-up gate left for ") + kA));
    EXPECT_EQ(opens(), 0);
    engine.runFrames(1);
    tap({640, 360});
    EXPECT_EQ(clicksUnder, 1);
}

TEST_F(Gate, ThePressThatAskedForTheGateMovesNoShape) {
    // The button under the gate asks for it. Its press lies on a shape and its release, in the
    // same frame, on an outline that shape does not fill first: a wrong drop, were it the gate's.
    engine.findNode("under")->getComponent<Button>()->addListener(
        [this] { openThroughGate(engine, kA); });
    engine.random().seed(7);
    openThroughGate(engine, kB);  // the same seed puts the parts where the next gate has them
    const int second = gate()->outlineAt(1);
    const Vec2 onShape = at(shape(second)), onOutline = at(outline(1));
    // The first gate serves only to measure where the parts lie. It has to be gone before the
    // press, because a request made while a gate shows is dropped.
    gate()->abandon();
    engine.runFrames(1);

    engine.random().seed(7);
    // Both events wait in the queue for the same frame. The click opens the gate during that
    // frame, and the gate must not take the same two events for a drag of its own.
    press(onShape);
    release(onOutline);
    engine.runFrames(2);
    ASSERT_NE(gate(), nullptr) << "the press and release that opened it ended it";
    EXPECT_EQ(gate()->url(), kA);
    EXPECT_EQ(gate()->outlineAt(1), second);
    EXPECT_EQ(gate()->filled(), 0);
}

TEST_F(Gate, TheOutlinesOrderIsRandomAndASeedRepeatsIt) {
    std::set<int> firsts;
    std::set<std::vector<int>> orders;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Each seed is used twice, and the two orders have to be equal, so the order may depend on
        // nothing but the engine's random source.
        std::vector<int> order[2];
        for (auto& o : order) {
            engine.random().seed(seed);
            openThroughGate(engine, kA);
            std::set<int> all;
            for (int slot = 0; slot < GrownUpGate::kShapes; ++slot) {
                o.push_back(gate()->outlineAt(slot));
                all.insert(o.back());
            }
            EXPECT_EQ(all.size(), size_t(GrownUpGate::kShapes)) << "each outline once";
            gate()->abandon();
            engine.runFrames(1);
        }
        EXPECT_EQ(order[0], order[1]) << "seed " << seed;
        firsts.insert(order[0][0]);
        orders.insert(order[0]);
    }
    EXPECT_EQ(firsts.size(), size_t(GrownUpGate::kShapes))
        << "every shape comes first for some seed";
    // Varying the first shape alone is not enough; forty seeds have to give at least 13 different
    // orders.
    EXPECT_GT(orders.size(), 12u);
}

// openThroughGate gives null both when it opened the address at once and when it refused it, so a
// caller can't take null for a failure. The log tells the two apart, and in neither case may the
// time scale change.
TEST_F(Gate, SwitchedOffOrRefusedAddressesShowNoGate) {
    engine.os().gateRequired = false;
    EXPECT_EQ(openThroughGate(engine, kA), nullptr);
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kA), 1) << "opened at once";
    EXPECT_EQ(engine.clock().timeScale, 1.0f);

    engine.os().gateRequired = true;
    EXPECT_EQ(openThroughGate(engine, "javascript:alert(1)"), nullptr);
    EXPECT_TRUE(engine.log().containsError("refused to open address: javascript:alert(1)"));
    EXPECT_EQ(engine.findNode(GrownUpGate::kNodeName), nullptr);
    EXPECT_EQ(engine.clock().timeScale, 1.0f);
}

TEST_F(Gate, ASecondRequestWhileAGateShowsIsDropped) {
    GrownUpGate* first = openThroughGate(engine, kA);
    engine.runFrames(1);
    // The second request is neither queued nor swapped in: the first gate keeps its address, and
    // passing it opens that one alone.
    EXPECT_EQ(openThroughGate(engine, kB), nullptr);
    EXPECT_EQ(gate(), first);
    pass();
    EXPECT_EQ(engine.log().count(std::string("open url: ") + kA), 1);
    EXPECT_EQ(opens(), 1);
}

TEST_F(Gate, OnlyTheOpenOfAPassedGateGetsThrough) {
    openThroughGate(engine, kA);
    engine.runFrames(1);
    EXPECT_FALSE(engine.os().openUrl(kA)) << "asked directly while the gate shows";
    pass();
    // The gate's own open has already used up the grant, so even the same address is refused right
    // after a pass, and again a frame later.
    EXPECT_FALSE(engine.os().openUrl(kA)) << "asked again after the gate's own open";
    engine.runFrames(1);
    EXPECT_FALSE(engine.os().openUrl(kA));
    EXPECT_EQ(opens(), 1);
}

}  // namespace
}  // namespace kk
