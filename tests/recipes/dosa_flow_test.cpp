// The Dosa kitchen against its flow table: the timed rows the follow-the-hints player never
// reaches have their delays when their steps are called directly, and a fault of the scene
// against the table refuses the scene with one error naming the dish, the step and the field.
// (The rest of its timed calls, and the shipped scene's load, are the kitchens' flow test's rows.)
#include "recipes/dosa/dosa_flow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "recipes/dish_flow_checks.h"
#include "recipes/dosa/dosa_making_manager.h"
#include "recipes/kitchen_fixture.h"

namespace kk::test {
namespace {

struct DosaUnplayedSteps : KitchenTest<DosaMakingManager> {
    DosaUnplayedSteps() : KitchenTest("4Dosa", 12) {}
};

TEST_F(DosaUnplayedSteps, TheirTimedCallsHaveTheDelaysOfTheirRows) {
    const std::string owner = timedCallOwner(*m);
    std::multiset<std::pair<std::string, double>> before;
    std::vector<ScheduledCall> seen;
    collectNewCalls(*e, owner, before, seen);
    seen.clear();
    // Each call, then `s` seconds frame by frame, watching what is scheduled.
    DosaMakingManager& mm = *m;
    Engine& en = *e;
    auto step = [&](void (DosaMakingManager::*f)(), double s) {
        (mm.*f)();
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            collectNewCalls(en, owner, before, seen);
            en.runFrames(1);
        }
        collectNewCalls(en, owner, before, seen);
    };
    step(&DosaMakingManager::RiceMixingCompleted, 0.1);
    step(&DosaMakingManager::placeRiceBowlOnShelf, 0);  // up to the shelf
    step(&DosaMakingManager::placeRiceBowlOnShelf, 4);  // and down to the table
    m->demo3[0]->setActive(true);
    step(&DosaMakingManager::OilFlaskClicked, 1.2);  // the milk bottle lifted
    step(&DosaMakingManager::OilFlaskClicked, 1.2);  // and back
    step(&DosaMakingManager::DosaDoughMakingCompleted, 0);
    expectNoCallWithoutARow(*e);

    std::vector<std::string> steps;
    for (const ScheduledCall& s : seen) steps.push_back(s.step);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"ShowDemo2", "EnableRiceAndChnayAddition",
                                        "EnableHandforTomato", "EnableOilFlaskAgain",
                                        "EnableEggAddition", "ShowFadingImageForMasalaMaking"}));
    expectCallsKeepToTheTable(seen, dosaFlow(), dosaRowThePlayerNeverReaches,
                              "never called by its steps");
}

// --- the shipped scene against the table ---

struct DosaScene : ShippedSceneText {
    DosaScene() : ShippedSceneText("4Dosa") {}
};

TEST_F(DosaScene, AMissingToolAButtonOfAnotherStepAndAMissingChildAreOneErrorEach) {
    std::string text = shipped;
    // The masher has lost its tool: nothing would finish the mashing.
    text = replaced(
        text,
        R"({"type": "RiceMixerController", "fields": {"mini1": "kitchen/demo1/masherMin", "max1": "kitchen/demo1/masherMax"}})",
        "");
    // The second stove's knob runs the first stove's step.
    text = replaced(text, R"("step": "TurnOnStove2")", R"("step": "TurnOnStove")");
    // The green chilli plate has lost its first chilli: its line goes, with the comma after it.
    const size_t chilli = text.find(R"({"name": "chilli1", )");
    ASSERT_NE(chilli, std::string::npos);
    text.erase(chilli, text.find('\n', chilli) + 1 - chilli);
    const auto errors = load(text);
    ASSERT_FALSE(built);
    ASSERT_EQ(errors.size(), 4u) << joined(errors);
    const std::string all = joined(errors);
    for (
        const char* want : {
            R"(dish "Dosa": step "RiceMixingCompleted": field "component": node "kitchen/demo1/riceMesher" has no RiceMixerController)",
            R"(dish "Dosa": step "TurnOnStove2": field "source": the button of "kitchen/demo5/stoveButton2" does not run it in the scene)",
            R"(dish "Dosa": step "TurnOnStove": field "trigger": the scene binds it to the button of "kitchen/demo5/stoveButton2", which no row names)",
            R"(dish "Dosa": step "pour GreenMirchi": field "greenMirchi": "kitchen/demo4/greenChilliSlot/DosaMakingDragableIngredient" has "chilli2" where it needs child 1 "chilli1")",
        })
        EXPECT_NE(all.find(want), std::string::npos) << want << all;
}

}  // namespace
}  // namespace kk::test
