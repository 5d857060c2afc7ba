// The Biryani kitchen's scene against its flow table and its tools: each fault of the scene is
// refused with one error naming the step and the field, or the field of the tool. (Its timed calls,
// and the shipped scene's load, are the kitchens' flow test's rows.)
#include "recipes/baryani/baryani_flow.h"

#include <gtest/gtest.h>

#include "recipes/dish_flow_checks.h"

namespace kk::test {
namespace {

// Takes the text of the shipped scene, puts one fault into it per table row and expects loading to
// be refused with exactly the listed error. The faults are of two kinds: a node, button or child
// that a step of the flow table relies on is missing or renamed, or a tool field of the manager
// leads to a node without the needed component. Because the rows quote the scene's text, an edit
// to those parts of the scene has to be repeated here.
struct BaryaniScene : ShippedSceneText {
    BaryaniScene() : ShippedSceneText("6Baryani") {}
};

TEST_F(BaryaniScene, EachFaultOfTheSceneAgainstTheTableIsOneErrorNamingTheStepAndTheField) {
    // The common start of the expected messages, so that a row spells out just the step, the field
    // and the reason.
    const std::string dish = dishError("Biryani");
    // A row gives a label, the quoted text, its replacement and the errors. Two nodes are called
    // "water", so those quotes include the position to tell them apart. The WaterPot quote starts
    // at the comma before the component, so replacing it with nothing leaves a valid list.
    expectRefused({
        {"nothing lights the stove",
         R"("onClick": [{"target": "manager", "component": "BaryaniManager", "step": "TurnOnStove"}])",
         R"("onClick": [])",
         {dish +
          R"(step "TurnOnStove": field "source": the button of "kitchen/demo4/stoveButton" does not run it)"}},
        {"the pot's pieces have another node in their place",
         R"({"name": "piecesInPot",)",
         R"({"name": "pieces",)",
         {dish +
          R"(step "pour of the plates": field "ingredientsParent": )"
          R"("kitchen/demo4/potSlot/BaryaniMakingDragableIngredient/fill" has "pieces" where it )"
          R"(needs child 1 "piecesInPot")"}},
        {"the water pot's water is renamed",
         R"({"name": "water", "position": [0, -1.016)",
         R"({"name": "waterLeft", "position": [0, -1.016)",
         {dish +
          R"(step "pour Water": field "waterPot": )"
          R"("kitchen/demo1/waterPotSlot/BaryaniMakingDragableIngredient" has "waterLeft" where )"
          R"(it needs child 1 "water")"}},
        {"the pot of cooked rice has its water out of place",
         R"({"name": "water", "position": [0, 0.84, 0])",
         R"({"name": "soak", "position": [0, 0.84, 0])",
         {dish +
          R"(step "pour Rice": field "newBowlOfRice": )"
          R"("kitchen/riceBowlSlot/BaryaniMakingDragableIngredient" has "soak" where it needs )"
          R"(child 2 "water")"}},
        // The kit's tools the manager holds.
        {"the water pot has lost its WaterPot",
         R"(, {"type": "WaterPot", "fields": {"potLed": "kitchen/demo1/potGroup/potLed", )"
         R"("waterPosOrignalPos": "kitchen/demo1/waterPosOrignalPos", )"
         R"("waterPosNewPos": "kitchen/demo1/waterPosNewPos", )"
         R"("waterPotShadow": "kitchen/demo1/waterPotSlot/waterPotShadow", )"
         R"("saltBowl": "kitchen/demo1/sugarSlot/BaryaniMakingDragableIngredient", )"
         R"("pourShadow": "kitchen/demo1/waterPotSlot/waterPotShadow2", "tagSelectable": false, )"
         R"("sortBeforeLidHint": true}})",
         "",
         {dish +
          R"(field "waterPot": node )"
          R"("kitchen/demo1/waterPotSlot/BaryaniMakingDragableIngredient" has no WaterPot)"}},
        {"the manager takes the tomato for its cutting board",
         R"("cuttingBoard": "kitchen/demo2/cuttingBoard")",
         R"("cuttingBoard": "kitchen/demo2/tomato")",
         {dish + R"(field "cuttingBoard": node "kitchen/demo2/tomato" has no CuttingBoard)"}},
    });
}

}  // namespace
}  // namespace kk::test
