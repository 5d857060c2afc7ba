// Every kitchen keeps the timings of its flow table: cooked through by the follow-the-hints
// player, every timed call its manager makes is a row of the table with the row's delay, every
// timed row is made (Dosa's few the player never reaches are its own test's), and no step calls
// one without a row. Every shipped kitchen scene loads with its table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shipped_game.h"
#include "recipes/dish_flow_checks.h"

namespace kk::test {
namespace {

class KitchenFlow : public ::testing::TestWithParam<FlowKitchen> {};

TEST_P(KitchenFlow, EveryTimedCallOfTheDishHasTheDelayOfItsRowAndEveryRowIsCalled) {
    const FlowKitchen& k = GetParam();
    resetRunWideState();
    ShippedGame g(1280, 720);
    bool finished = false;
    const std::vector<ScheduledCall> seen = playAndWatchTimedCalls(g.e, k.scene, finished);
    expectNoCallWithoutARow(g.e);
    ASSERT_TRUE(finished) << "the dish was not cooked through";
    expectCallsKeepToTheTable(seen, k.flow(),
                              [&](const FlowRow& r) { return !k.unplayed || !k.unplayed(r); });
    resetRunWideState();
}

INSTANTIATE_TEST_SUITE_P(Kitchens, KitchenFlow, ::testing::ValuesIn(flowKitchens()),
                         [](const ::testing::TestParamInfo<FlowKitchen>& i) {
                             return std::string(i.param.name);
                         });

struct ShippedKitchens : ::testing::Test {
    void SetUp() override { resetRunWideState(); }
    void TearDown() override { resetRunWideState(); }
};

TEST_F(ShippedKitchens, EachSceneLoadsWithItsFlowTable) {
    const std::filesystem::path prefs = freshFolder("flow-kitchens");
    {
        GameRun g(prefs);
        for (const FlowKitchen& k : flowKitchens()) {
            const std::string text = shippedSceneText(k.scene);
            ASSERT_FALSE(text.empty()) << k.scene;
            bool built = false;
            const auto errors =
                sceneRefusals(g.engine, *g.loader, text, std::string(k.scene) + ".json", built);
            EXPECT_TRUE(built) << k.scene << joined(errors);
            auto* m = g.engine.findFirst<RecipeManager>();
            ASSERT_TRUE(m) << k.scene;
            EXPECT_EQ(&m->flowTable(), &k.flow()) << k.scene << " runs by another table";
        }
    }
    std::filesystem::remove_all(prefs);
}

}  // namespace
}  // namespace kk::test
