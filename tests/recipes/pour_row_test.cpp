// The kit's pour shape on a small hand-built kitchen: the order and timing of a row's phases,
// where D returns to, the sorting orders it leaves, and a pour whose ingredient dies.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../interaction/kit_scene.h"
#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/indicator_manager.h"
#include "interaction/shadow_script.h"
#include "recipes/kit/ingredient_controller.h"

namespace kk {
namespace {

using test::expectNear;

// Lifts the routines under test into public reach and answers the remaining hooks as plainly as
// possible, so that what a test observes comes from the row it passed in.
class PourProbe : public IngredientController {
  public:
    using IngredientController::clearPendingHint;
    using IngredientController::pourRoutine;
    using IngredientController::scatter;
    std::string_view dragControllerClass() const override { return "PourProbe"; }

  protected:
    RecipeManager* recipeManager() const override { return nullptr; }
    // Left empty so that a pour runs only when a test starts pourRoutine itself.
    void startAnimation(SceneNode&, SceneNode&) override {}
    // With the opening leaving the shadow's order alone, a change seen there comes from the row's
    // shadowSortOnReturn.
    bool openingSortsShadow() const override { return false; }
};

// The node must carry a Canvas; there is no check for a missing one.
int order(SceneNode& n) { return n.getComponent<Canvas>()->sortingOrder; }

// The members are references set up in the order they are written: the manager's node must come
// before the component added to it. The engine `e` belongs to the Kit base and so exists before
// them all.
struct PourShape : ::testing::Test, test::Kit {
    SceneNode& managerNode = e.createNode("manager");
    GernalDragAndDropManager& g = managerNode.addComponent<GernalDragAndDropManager>();
    SceneNode& d = draggable("jug", {-4, -2, 0});
    SceneNode& shadow = element("jugShadow", {-4, -3, 0}, -4);
    SceneNode& target = e.createNode("pot");
    SceneNode& tablePlace = e.createNode("table");
    // On a node of its own, so that D can die while the routine's owner lives on.
    PourProbe& ctl = e.createNode("controller").addComponent<PourProbe>();
    // A hook that runs again overwrites its earlier time, and one that never ran has no entry,
    // which is how the tests tell that a phase was skipped.
    std::map<std::string, double> calls;  // hook name -> game time of its call

    void SetUp() override {
        d.addComponent<ShadowScript>().respectiveShadow = &shadow;
        ctl.dragDropManager = &g;
        target.setWorldPosition({2, 1, 0});
        // A tilt that D does not start with, so that taking on the target's angle and coming back
        // upright can both be seen.
        target.setLocalEuler({0, 0, -40});
        tablePlace.setWorldPosition({5, -3, 0});
        // The same spot as the jug's start, and far from both the pot and the table, so D's final
        // position tells which way back it took.
        g.initialPos = {-4, -2, 0};
        frames(1);
    }
    PourRow::Action record(const std::string& name) {
        // The name is captured by value because the action is called long after record() has
        // returned.
        return [this, name](SceneNode&) { calls[name] = e.clock().time(); };
    }
};

TEST_F(PourShape, PhasesRunInOrderWithTheirWaitsAndDReturnsWhereTheRowSays) {
    struct Case {
        const char* what;
        // An empty value leaves that sorting step out of the row; the expected final orders below
        // then come from the steps that remain.
        std::optional<int> sortBefore, sortOnReturn, shadowSort;
        bool afterPour, toTable;
        int finalOrder, finalShadowOrder;
        Vec3 finalPos;
    } cases[] = {
        {"spice: sorted before Place, home to G's initialPos",
         20,
         {},
         {},
         false,
         false,
         20,
         0,
         {-4, -2, 0}},
        {"plate: a second phase, back to a table place",
         {},
         30,
         -4,
         true,
         true,
         30,
         -4,
         {5, -3, 0}},
        {"jar: sorted on return, shadow left in front",
         {},
         20,
         {},
         false,
         false,
         20,
         0,
         {-4, -2, 0}},
    };
    // The cases share one jug and one shadow, so what a case leaves behind is reset first. D's own
    // order is not: the expected 20, 30 and 20 each differ from the order left by the case before,
    // so a missing sort would still show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        d.setWorldPosition(g.initialPos);
        d.setLocalEuler({});
        shadow.getComponent<Canvas>()->sortingOrder = 0;
        PourRow row;
        row.sortBeforePlace = c.sortBefore;
        row.pour = record("pour");
        row.pourSeconds = 3.01;
        if (c.afterPour) {
            row.afterPour = record("afterPour");
            row.afterPourSeconds = 0.2;
        }
        row.stopPour = record("stop");
        row.sortOnReturn = c.sortOnReturn;
        row.shadowSortOnReturn = c.shadowSort;
        // Without returnPos D goes home to the manager's initialPos, as the spice and jar cases
        // expect.
        if (c.toTable) row.returnPos = [this](SceneNode&) { return tablePlace.worldPosition(); };
        row.handOver = record("handOver");

        const double t0 = e.clock().time();
        // The routine runs up to its first wait inside this call, which is why D's place can be
        // checked before any frame has passed.
        ctl.startRoutine(ctl.pourRoutine(&d, &target, row));
        // Place puts D on the target at once and tilts it to the target's angle over 1 s.
        expectNear(d.worldPosition(), target.worldPosition(), "placed on the target");
        if (c.sortBefore) {
            EXPECT_EQ(order(d), *c.sortBefore);
        }
        frames(60);
        EXPECT_NEAR(d.worldEuler().z, -40, 0.5f);
        frames(300 + (c.afterPour ? 12 : 0) + 61 + 2);

        // For the plate, the stop falls at 1 + 3.01 + 0.2 = 4.21 s and the hand-over at 5.22 s;
        // for the spice, at 4.01 s and 5.02 s. The 1.01 s is the row's default wait for the way
        // back.
        const double pourAt = 1.0, stopAt = pourAt + 3.01 + (c.afterPour ? 0.2 : 0),
                     handAt = stopAt + 1.01;
        // Must come before the lookups below: calls[...] on a missing hook would insert it with
        // time 0 and blur the failure.
        ASSERT_TRUE(calls.count("pour") && calls.count("stop") && calls.count("handOver"));
        // A wait can end only on a frame, so a hook may come up to 1/60 s late; the extra 1e-6
        // covers rounding.
        EXPECT_NEAR(calls["pour"] - t0, pourAt, 1.0 / 60 + 1e-6);
        if (c.afterPour) {
            EXPECT_NEAR(calls["afterPour"] - t0, pourAt + 3.01, 1.0 / 60 + 1e-6);
        }
        EXPECT_NEAR(calls["stop"] - t0, stopAt, 1.0 / 60 + 1e-6);
        EXPECT_NEAR(calls["handOver"] - t0, handAt, 1.0 / 60 + 1e-6);
        expectNear(d.worldPosition(), c.finalPos, "where D came back to", 1e-3f);
        EXPECT_NEAR(d.worldEuler().z, 0, 1e-3f) << "upright again";
        EXPECT_EQ(order(d), c.finalOrder);
        EXPECT_EQ(order(shadow), c.finalShadowOrder);
        expectNear(shadow.localScale(), {1, 1, 1}, "the shadow regrew");
    }
}

TEST_F(PourShape, AShortReturnWaitAndALastTouchDelayTheHandOverByTheirOwnWaits) {
    PourRow row;
    row.pour = record("pour");
    row.pourSeconds = 0.8;
    row.stopPour = record("stop");
    row.sortOnReturn = 22;
    row.returnSeconds = 0.8;
    row.afterReturn = [this](SceneNode& dd) {
        calls["afterReturn"] = e.clock().time();
        // Differs from the 22 set by sortOnReturn, so the final -1 proves that this touch came
        // after the return's sorting and was not overwritten.
        dd.getComponent<Canvas>()->sortingOrder = -1;
    };
    row.afterReturnSeconds = 0.2;
    row.handOver = record("handOver");
    const double t0 = e.clock().time();
    ctl.startRoutine(ctl.pourRoutine(&d, &target, row));
    // The four waits, 1, 0.8, 0.8 and 0.2 s, written as frames at 60 a second, with 3 more for
    // waits that end a frame late: 171 frames for a hand-over due at 2.8 s.
    frames(60 + 48 + 48 + 12 + 3);
    ASSERT_TRUE(calls.count("afterReturn") && calls.count("handOver"));
    EXPECT_NEAR(calls["afterReturn"] - calls["stop"], 0.8, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(calls["handOver"] - calls["afterReturn"], 0.2, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(calls["handOver"] - t0, 1 + 0.8 + 0.8 + 0.2, 1.0 / 60 + 1e-6);
    EXPECT_EQ(order(d), -1) << "the last touch's order holds once D has landed";
}

TEST_F(PourShape, ABranchWithItsOwnOpeningOrNoWayBackKeepsTheRestOfTheShape) {
    struct Case {
        const char* what;
        bool ownOpening;
        // openSeconds is the wait before the pour in every case. With its own opening the row
        // returns it; for a placed ingredient it only states the kit's fixed 1 s of placing, for
        // the checks below.
        double openSeconds, pourSeconds;
        bool withPour, returns;
        float returnZ;  // D's angle at the end of its way back
        // The stop comes at openSeconds + pourSeconds, and the hand-over 1.01 s later only if D
        // returns. The milk bottle gives 1 + 5 = 6 and then 7.01; the egg, with no way back, has 4
        // for both.
        double stopAt, handAt;
        Vec3 finalPos;
        // The shadow shrinks away when the pour opens and regrows on the way back, so a case
        // without a return ends with scale 0.
        float finalZ, shadowScale;
    } cases[] = {
        {"egg: cracked where it was dropped, 4 s, no way back",
         true,
         4,
         0,
         false,
         false,
         0,
         4,
         4,
         {-4, -2, 0},
         0,
         0},
        {"filled ladle: emptied at once, home with no pour wait",
         true,
         1,
         0,
         false,
         true,
         0,
         1,
         2.01,
         {-4, -2, 0},
         0,
         1},
        {"batter ladle: placed, poured, left over the pot",
         false,
         1,
         1,
         true,
         false,
         0,
         2,
         2,
         {2, 1, 0},
         -40,
         0},
        {"milk bottle: home tilted as its pouring place is",
         false,
         1,
         5,
         true,
         true,
         30,
         6,
         7.01,
         {-4, -2, 0},
         30,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        // The batter ladle ends over the pot, tilted and without its shadow. Unless place, angle
        // and shadow are all restored, the milk bottle's case would start from there.
        d.setWorldPosition(g.initialPos);
        d.setLocalEuler({});
        shadow.setLocalScale({1, 1, 1});
        PourRow row;
        if (c.ownOpening)
            row.openInstead = [this, &c](SceneNode&, SceneNode&) {
                // The number returned is how long the routine waits before it goes on, in place of
                // the placing second. Capturing the case by reference is fine, as the table
                // outlives the routine's run.
                calls["open"] = e.clock().time();
                return c.openSeconds;
            };
        if (c.withPour) row.pour = record("pour");
        row.pourSeconds = c.pourSeconds;
        // Recorded in every case, since the stop is due even where the row has no pour action, as
        // with the egg.
        row.stopPour = record("stop");
        row.returns = c.returns;
        // Set only for the tilted homecoming; left empty, D comes home upright, as the filled
        // ladle does.
        if (c.returnZ != 0) row.returnEuler = [&c](SceneNode&) { return Vec3{0, 0, c.returnZ}; };
        row.handOver = record("handOver");

        const double t0 = e.clock().time();
        ctl.startRoutine(ctl.pourRoutine(&d, &target, row));
        if (c.ownOpening) {
            EXPECT_TRUE(calls.count("open")) << "the opening runs with the drop";
            expectNear(d.worldPosition(), g.initialPos, "not placed by the kit");
        }
        // The cast drops the part frame, 7.01 * 60 = 420.6 becoming 420, and the 3 extra frames
        // carry the run past the hand-over.
        frames(static_cast<int>(c.handAt * 60) + 3);
        ASSERT_TRUE(calls.count("stop") && calls.count("handOver"));
        if (c.withPour) {
            EXPECT_NEAR(calls["pour"] - t0, c.openSeconds, 1.0 / 60 + 1e-6);
        }
        EXPECT_NEAR(calls["stop"] - t0, c.stopAt, 1.0 / 60 + 1e-6);
        EXPECT_NEAR(calls["handOver"] - t0, c.handAt, 1.0 / 60 + 1e-6);
        expectNear(d.worldPosition(), c.finalPos, "where D ends", 1e-3f);
        EXPECT_NEAR(d.worldEuler().z, c.finalZ, 1e-3f);
        EXPECT_NEAR(shadow.localScale().x, c.shadowScale, 1e-3f) << "the shadow";
    }
}

TEST_F(PourShape, ClearingThePendingHintSwitchesItsPointerOff) {
    SceneNode& next = draggable("salt", {3, -2, 0});
    auto& pointer = next.addComponent<IndicatorManager>();
    // A pending hint is nothing more than this reference, so clearing has two things to do: empty
    // it and disable the pointer on the object it named.
    g.indicatorObject = &next;
    ctl.clearPendingHint();
    EXPECT_FALSE(g.indicatorObject.get());
    EXPECT_FALSE(pointer.enabled());
    ctl.clearPendingHint();  // nothing pending: nothing happens
    EXPECT_FALSE(g.indicatorObject.get());
}

TEST_F(PourShape, AnUnknownBranchStopsAfterTheOpening) {
    PourRow row;
    // Ends the routine before D is placed, so the hooks set below must stay silent although they
    // are there.
    row.openingOnly = true;
    row.pour = record("pour");
    row.handOver = record("handOver");
    ctl.startRoutine(ctl.pourRoutine(&d, &target, row));
    // Ten seconds, longer than any full row in these tests takes, so a hook that was merely late
    // would still be caught.
    frames(600);
    EXPECT_TRUE(calls.empty());
    expectNear(d.worldPosition(), {-4, -2, 0}, "not placed");
}

TEST_F(PourShape, AnIngredientDestroyedDuringThePourEndsItQuietly) {
    PourRow row;
    row.pour = record("pour");
    row.pourSeconds = 3;
    row.stopPour = record("stop");
    row.handOver = record("handOver");
    ctl.startRoutine(ctl.pourRoutine(&d, &target, row));
    // 1.5 s in: the pour hook ran at 1 s and the routine is inside its 3 s wait, which would end
    // at 4 s. D is destroyed in the middle of that wait.
    frames(90);
    ASSERT_TRUE(calls.count("pour"));
    e.destroy(d);
    frames(600);
    // Neither hook may run on the dead ingredient, even though the controller that owns the
    // routine is still alive when their times pass.
    EXPECT_FALSE(calls.count("stop") || calls.count("handOver"));
}

TEST_F(PourShape, ScatteredPiecesLandInTheirSpreadBelowOrAtTheSpot) {
    struct Case {
        const char* what;
        // The least and greatest x offset from the spot, then the height offset. With the spot at
        // (1, 2), {-0.3, 0.3, -1} allows x from 0.7 to 1.3 at y 1, and {0, 0, -0.2} puts the
        // pieces at exactly (1, 1.8).
        ScatterSpread spread;
    } cases[] = {
        {"to the right of the spot, at its height", {}},
        {"either side, one below", {-0.3f, 0.3f, -1}},
        {"no spread, a little below", {0, 0, -0.2f}},
    };
    const Vec3 spot{1, 2, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneNode& plate = e.createNode("plate");
        // The pieces start far from the spot, so one that was never moved cannot pass for one that
        // landed.
        for (int k = 0; k < 8; ++k) element("piece" + std::to_string(k), {-3, -3, 0}, 0, &plate);
        ctl.scatter(plate, spot, 1, c.spread);
        frames(61);
        expectNear(plate.child(0)->worldPosition(), {-3, -3, 0}, "child 0 stays");
        // Starts at 1 because scatter leaves the plate's first child where it is; a plate needs at
        // least two children for anything to move.
        for (int k = 1; k < 8; ++k) {
            Vec3 p = plate.child(k)->worldPosition();
            EXPECT_NEAR(p.y, spot.y + c.spread.dy, 1e-4f) << "piece " << k;
            EXPECT_GE(p.x, spot.x + c.spread.minX - 1e-4f) << "piece " << k;
            EXPECT_LE(p.x, spot.x + c.spread.maxX + 1e-4f) << "piece " << k;
            EXPECT_NEAR(p.z, 0, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace kk
