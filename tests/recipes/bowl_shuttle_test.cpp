// The bowl shuttle on a small hand-built kitchen: the first tap sends the bowl to the shelf,
// every later one to the table, the back marker takes it to the shelf again with the sorting
// orders its tap asks for (its own and its children's), and each tap schedules what follows with
// the delays of the flow table.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../interaction/kit_scene.h"
#include "platform/scene_data/fields.h"
#include "recipes/kit/kitchen_tools.h"

namespace kk {
namespace {

using test::expectNear;

// Checks how the bowl shuttle moves, scales and sorts a bowl and which steps it puts on the clock.
// ShuttleKitchen supplies a flow table with the delays and steps that do nothing, so only the
// scheduling shows. The fixture builds the bowl, its two places and their shadows, and shuttle()
// describes the two trips afresh for each tap. The one thing remembered between taps is
// tappedOnce, which the first tap sets, so the order of the taps in the test matters.
class ShuttleKitchen : public RecipeManager {
  public:
    void Tap() {}
    void Back() {}
    void OnShelf() {}
    void Fade() {}
    void OnTable() {}
    void BackOnShelf() {}
    SceneNode* tapToEatLabelNode() const override { return nullptr; }
    // The shuttle's taps call their steps by time with the delays of these rows.
    const DishFlow& flowTable() const override {
        // Built once and handed out by reference, so it has to outlive the call. The numbers are
        // the delays dueOf() reads back: OnShelf 4 s and Fade 2 s after a Tap, BackOnShelf 1.5 s
        // after a Back.
        static const DishFlow f{
            "Shuttle",
            {{spare("Tap"), spare("Back"), after("OnShelf", "Tap", 4), after("Fade", "Tap", 2),
              after("OnTable", "Tap", 1), after("BackOnShelf", "Back", 1.5)}}};
        return f;
    }
    static const ComponentType& type() {
        using K = ShuttleKitchen;
        // Steps are found by name, so these strings must match the rows of the flow table and the
        // step lists given to the taps.
        static const StepTable<K> steps{{"Tap", &K::Tap},         {"Back", &K::Back},
                                        {"OnShelf", &K::OnShelf}, {"Fade", &K::Fade},
                                        {"OnTable", &K::OnTable}, {"BackOnShelf", &K::BackOnShelf}};
        static const ComponentType t = TypeBuilder<K>("ShuttleKitchen").steps(steps).build();
        return t;
    }
};

// The node must carry a Canvas, since the result of the lookup is used unchecked.
int order(SceneNode* n) { return n->getComponent<Canvas>()->sortingOrder; }

struct BowlShuttleKit : ::testing::Test, test::Kit {
    ShuttleKitchen& m = e.createNode("manager").addComponent<ShuttleKitchen>();
    SceneNode& bowl = element("bowl", {0, -1, 0}, 20);
    SceneNode& shelf = e.createNode("shelf");
    SceneNode& table = e.createNode("table");
    SceneNode& shelfShadow = element("shelfShadow", {4, 1.5f, 0}, -4);
    SceneNode& tableShadow = element("tableShadow", {0, -2, 0}, -4);
    // Passed to the shuttle by the test, which finds it true after the first tap; while it is
    // false the bowl goes to the shelf.
    bool tappedOnce = false;

    void SetUp() override {
        // Child k is drawn at order 21 + k, so child1 has 22 and child3 has 24 until the back
        // marker changes some of them.
        for (int k = 0; k < 6; ++k) element("child" + std::to_string(k), {0, -1, 0}, 21 + k, &bowl);
        shelf.setWorldPosition({4, 2, 0});
        table.setWorldPosition({-3, -1, 0});
        // Starts at nothing, so that finding it at full scale later proves the tap made it grow.
        shelfShadow.setLocalScale({0, 0, 1});
        m.hand = &e.createNode("hand");
        frames(1);
    }
    BowlShuttle shuttle() {
        return {
            &bowl,
            {"child4", 4},
            false,
            {&shelf,
             RecipeManager::kOne * 0.6f,
             {{&shelfShadow, RecipeManager::kOne, 1}, {&tableShadow, RecipeManager::kZero, 1}},
             {"OnShelf", "Fade"}},
            {&table, RecipeManager::kOne, {{&shelfShadow, RecipeManager::kZero, 1}}, {"OnTable"}}};
    }
    // How far ahead `step` is due, or -1 when it is not scheduled.
    double dueOf(std::string_view step) {
        // The due time is on the game clock, so the present time is taken off to get the wait that
        // is left.
        for (const auto& p : e.timedCalls().describe())
            if (p.step == step) return p.due - e.clock().time();
        return -1;
    }
};

TEST_F(BowlShuttleKit, FirstTapToTheShelfLaterTapsToTheTableAndTheBackMarkerSortsBowlAndChildren) {
    bowl.child(5)->setActive(false);
    m.hand->setActive(true);
    bowlShuttleTap(m, shuttle(), tappedOnce);
    EXPECT_TRUE(tappedOnce);
    EXPECT_FALSE(bowl.child(4)->activeSelf()) << "its tap marker hides";
    EXPECT_FALSE(m.hand->activeSelf());
    EXPECT_NEAR(dueOf("OnShelf"), 4, 1e-6) << "its calls have the delays of their rows";
    EXPECT_NEAR(dueOf("Fade"), 2, 1e-6);
    EXPECT_EQ(dueOf("OnTable"), -1);
    // At 60 frames a second this is just over one second, by when the bowl and its shadows have
    // arrived.
    frames(61);
    expectNear(bowl.worldPosition(), shelf.worldPosition(), "on the shelf");
    expectNear(bowl.localScale(), {0.6f, 0.6f, 0.6f}, "small");
    expectNear(shelfShadow.localScale(), {1, 1, 1}, "its shelf shadow shows");
    expectNear(tableShadow.localScale(), {0, 0, 0}, "its table shadow goes");
    // With the 61 frames before, 261 frames or 4.35 s have gone by, so the 4 s OnShelf call is
    // over before the next tap.
    frames(200);

    bowl.child(4)->setActive(true);
    bowlShuttleTap(m, shuttle(), tappedOnce);
    EXPECT_NEAR(dueOf("OnTable"), 1, 1e-6);
    frames(61);
    expectNear(bowl.worldPosition(), table.worldPosition(),
               "the second tap brings it to the table");
    expectNear(bowl.localScale(), {1, 1, 1}, "full size");
    EXPECT_EQ(order(&bowl), 20) << "these taps ask for no sorting order";
    frames(100);

    bowl.child(5)->setActive(true);
    BowlTap back{&shelf,
                 RecipeManager::kOne * 0.6f,
                 {{&shelfShadow, RecipeManager::kOne, 1}},
                 {"BackOnShelf"}};
    // The sorting order is applied only on request; the two shuttle taps leave this unset and the
    // bowl stays at 20.
    back.setSort = true;
    back.sort = -2;
    // child2 goes from 23 to -1 and child3 from 24 to 0, both still above the bowl's own -2.
    back.childSorts = {{{"child2", 2}, -1}, {{"child3", 3}, 0}};
    bowlShuttleBack(m, &bowl, {"child5", 5}, back);
    EXPECT_FALSE(bowl.child(5)->activeSelf()) << "its back marker hides";
    EXPECT_NEAR(dueOf("BackOnShelf"), 1.5, 1e-6);
    frames(61);
    expectNear(bowl.worldPosition(), shelf.worldPosition(), "back on the shelf");
    EXPECT_EQ(order(&bowl), -2);
    EXPECT_EQ(order(bowl.child(2)), -1) << "the layers keep their order behind the shelf's things";
    EXPECT_EQ(order(bowl.child(3)), 0);
    EXPECT_EQ(order(bowl.child(1)), 22) << "other children keep theirs";
}

}  // namespace
}  // namespace kk
