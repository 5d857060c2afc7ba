// The Cholay Bhotray kitchen's scene against its flow table: a misspelt step, a missing child
// and an unreachable step are refused with one error each. (Its timed calls, and the shipped
// scene's load, are the kitchens' flow test's rows.)
#include "recipes/cholay/cholay_flow.h"

#include <gtest/gtest.h>

#include <string>

#include "recipes/dish_flow_checks.h"

namespace kk::test {
namespace {

struct CholayScene : ShippedSceneText {
    CholayScene() : ShippedSceneText("2CholayBathuray") {}
};

TEST_F(CholayScene, AMisspeltStepAMissingChildAndAnUnreachableStepAreOneErrorEach) {
    std::string text = shipped;
    // The lid's marker runs a step the manager does not have.
    text = replaced(text, R"("step": "CloseWaterPot")", R"("step": "CloseWaterPott")");
    // The oil bottle has lost the oil that empties as it pours, its last child: its line goes,
    // with the comma before it.
    const size_t oil = text.find(R"({"name": "oil", )");
    ASSERT_NE(oil, std::string::npos);
    const size_t comma = text.rfind(',', oil), eol = text.find('\n', oil);
    text.erase(comma, eol - comma);
    // Nothing runs the stove any more.
    text = replaced(
        text,
        R"("onClick": [{"target": "manager", "component": "CholayBhotrayManager", "step": "TurnOnStove"}])",
        R"("onClick": [])");
    const auto errors = load(text);
    ASSERT_FALSE(built);
    ASSERT_EQ(errors.size(), 3u) << joined(errors);
    EXPECT_NE(errors[0].find(R"(unknown step "CloseWaterPott")"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(R"(dish "Cholay Bhotray": step "TurnOnStove": field "source": )"
                             R"(the button of "kitchen/demo3/stoveButton" does not run it)"),
              std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find(R"(dish "Cholay Bhotray": step "pour Oil": field "oilBottle": )"
                             R"("kitchen/demo3/oilSlot/waterPot" has no child 2 "oil")"),
              std::string::npos)
        << errors[2];
}

}  // namespace
}  // namespace kk::test
