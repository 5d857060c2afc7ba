// The Biryani kitchen keeps the timings of its flow table: cooked through by the follow-the-hints
// player, every timed call its manager makes is a row of the table with the row's delay, every
// timed row of the table is made, and no step calls one without a row. The shipped scene loads
// with its table, and a scene that breaks it is refused with one error per fault.
#include "recipes/baryani/baryani_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shipped_game.h"
#include "recipes/baryani/baryani_manager.h"
#include "recipes/dish_flow_checks.h"

namespace kk::test {
namespace {

TEST(BaryaniFlow, EveryTimedCallOfTheDishHasTheDelayOfItsRowAndEveryRowIsCalled) {
    ShippedGame g(1280, 720);
    bool finished = false;
    const std::vector<ScheduledCall> seen =
        playAndWatchTimedCalls<BaryaniManager>(g.e, "6Baryani", "BaryaniManager", finished);
    // A call of a step the table has no timed row for would have been written here, not made.
    for (const Log::Line& l : g.e.log().lines())
        EXPECT_EQ(l.text.find("in the flow table"), std::string::npos) << l.text;
    ASSERT_TRUE(finished) << "the dish was not cooked through";
    expectCallsKeepToTheTable(seen, baryaniFlow());
}

// --- the shipped scene against the table ---

struct BaryaniScene : ShippedSceneText {
    BaryaniScene() : ShippedSceneText("6Baryani") {}
};

TEST_F(BaryaniScene, LoadsWithItsFlowTable) {
    const auto errors = load(shipped);
    EXPECT_TRUE(built) << joined(errors);
}

TEST_F(BaryaniScene, EachFaultOfTheSceneAgainstTheTableIsOneErrorNamingTheStepAndTheField) {
    struct Case {
        const char* what;
        std::string from, to;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"nothing lights the stove",
         R"("onClick": [{"target": "manager", "component": "BaryaniManager", "step": "TurnOnStove"}])",
         R"("onClick": [])",
         R"(step "TurnOnStove": field "source": the button of "kitchen/demo4/stoveButton" does not run it)"},
        {"the pot's pieces have another node in their place", R"({"name": "piecesInPot"})",
         R"({"name": "pieces"})",
         R"(step "pour of the plates": field "ingredientsParent": )"
         R"("kitchen/demo4/potSlot/BaryaniMakingDragableIngredient/fill" has "pieces" where it )"
         R"(needs child 1 "piecesInPot")"},
        {"the water pot's water is renamed", R"({"name": "water", "position": [0, -1.016)",
         R"({"name": "waterLeft", "position": [0, -1.016)",
         R"(step "pour Water": field "waterPot": )"
         R"("kitchen/demo1/waterPotSlot/BaryaniMakingDragableIngredient" has "waterLeft" where )"
         R"(it needs child 1 "water")"},
        {"the pot of cooked rice has its water out of place",
         R"({"name": "water", "position": [0, 0.84, 0])", R"({"name": "soak", "position": [0, 0.84, 0])",
         R"(step "pour Rice": field "newBowlOfRice": )"
         R"("kitchen/riceBowlSlot/BaryaniMakingDragableIngredient" has "soak" where it needs )"
         R"(child 2 "water")"},
    };
    for (const Case& c : cases) {
        const auto errors = load(replaced(shipped, c.from, c.to));
        EXPECT_FALSE(built) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what << joined(errors);
        EXPECT_NE(errors[0].find(R"(6Baryani.json: node "manager": dish "Biryani": )" + c.error),
                  std::string::npos)
            << c.what << "\n  " << errors[0];
    }
}

}  // namespace
}  // namespace kk::test
