// Every kitchen keeps the timings of its flow table: cooked through by the follow-the-hints
// player, every timed call its manager makes is a row of the table with the row's delay, every
// timed row is made (Dosa's few the player never reaches are its own test's), and no step calls
// one without a row. Every shipped kitchen scene loads with its table. The test kitchen keeps to
// its own table alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shipped_game.h"
#include "game/registry.h"
#include "recipes/dish_flow_checks.h"
#include "testkit/test_kitchen.h"
#include "testkit/testkit_registry.h"

namespace kk::test {
namespace {

class KitchenFlow : public ::testing::TestWithParam<FlowKitchen> {};

TEST_P(KitchenFlow, EveryTimedCallOfTheDishHasTheDelayOfItsRowAndEveryRowIsCalled) {
    const FlowKitchen& k = GetParam();
    ShippedGame g(1280, 720);
    bool finished = false;
    const std::vector<ScheduledCall> seen = playAndWatchTimedCalls(g.e, k.scene, finished);
    expectNoCallWithoutARow(g.e);
    ASSERT_TRUE(finished) << "the dish was not cooked through";
    expectCallsKeepToTheTable(seen, k.flow(),
                              [&](const FlowRow& r) { return !k.unplayed || !k.unplayed(r); });
}

INSTANTIATE_TEST_SUITE_P(Kitchens, KitchenFlow, ::testing::ValuesIn(flowKitchens()),
                         [](const ::testing::TestParamInfo<FlowKitchen>& i) {
                             return std::string(i.param.name);
                         });

struct ShippedKitchens : ::testing::Test {};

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

// The test kitchen's fixture, on an engine with the game's and the test kitchen's components.
struct TestKitchenTable : ::testing::Test {
    TestKitchenTable() : loader(registry, "unused") {
        registerPlatformComponents(registry);
        registerGameComponents(registry);
        registerTestComponents(registry);
        loader.install(e);
    }
    static std::string fixture() {
        return std::string(KK_SOURCE_DIR) + "/tests/fixtures/test_kitchen.json";
    }
    Engine e;
    ComponentRegistry registry;
    SceneLoader loader;
};

TEST_F(TestKitchenTable, EveryTimedCallHasTheDelayOfItsRowAndEveryRowIsCalled) {
    bool finished = false;
    const std::vector<ScheduledCall> seen =
        playAndWatchTimedCalls<TestKitchenManager>(e, fixture(), finished);
    expectNoCallWithoutARow(e);
    ASSERT_TRUE(finished) << "the test kitchen was not cooked through";
    expectCallsKeepToTheTable(seen, testKitchenFlow());
}

TEST_F(TestKitchenTable, AKnobRunningAnotherStepRefusesTheScene) {
    std::ifstream in(fixture());
    std::stringstream ss;
    ss << in.rdbuf();
    bool built = false;
    const auto errors = sceneRefusals(
        e, loader, replaced(ss.str(), R"("step": "KnobTapped")", R"("step": "ShowSpoon")"),
        "test_kitchen.json", built);
    EXPECT_FALSE(built);
    ASSERT_EQ(errors.size(), 2u) << joined(errors);
    const std::string dish = R"(test_kitchen.json: node "manager": dish "test kitchen": )";
    EXPECT_NE(errors[0].find(dish + R"(step "KnobTapped": field "source": the button of )"
                                    R"("kitchen/stoveKnob" does not run it in the scene)"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find(dish + R"(step "ShowSpoon": field "trigger": the scene binds it to )"
                                    R"(the button of "kitchen/stoveKnob", which no row names)"),
              std::string::npos)
        << errors[1];
}

}  // namespace
}  // namespace kk::test
