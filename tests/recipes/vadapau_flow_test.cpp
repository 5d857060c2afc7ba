// The Vada Pau kitchen's scene against its flow table: a child its steps, pours or tools take by
// index, or a button of a step, that is not where the table says refuses the scene with one
// error naming the dish. (Its timed calls, and the shipped scene's load, are the kitchens' flow
// test's rows.)
#include <gtest/gtest.h>

#include "recipes/dish_flow_checks.h"
#include "recipes/vadapau/vada_pau_flow.h"

namespace kk::test {
namespace {

struct VadaPauScene : ShippedSceneText {
    VadaPauScene() : ShippedSceneText("5VadaPau") {}
};

TEST_F(VadaPauScene, AChildOrAButtonNotWhereTheTableSaysIsOneErrorNamingTheDish) {
    const std::string dish = dishError("Vada Pau");
    expectRefused({
        {"the egg bowl's second tiki renamed",
         R"("name": "inEgg2")",
         R"("name": "inEggB")",
         {dish +
          R"(step "pour TikiwithOutEgg": field "tikiSpoonCollider": )"
          R"("kitchen/demo4/eggBowl/tikiSpoonCollider" has "inEggB" where it needs child 1 "inEgg2")"}},
        {"the coated plate's third tiki renamed",
         R"("name": "coated3")",
         R"("name": "coatedC")",
         {dish +
          R"(step "pour SpoonTikiCollection": field "tikiCollectionCollider": )"
          R"("kitchen/demo4/tikiCollectionCollider" has "coatedC" where it needs child 2 "coated3")"}},
        {"the spreader's own sauce renamed",
         R"("name": "sauceOnSpoon")",
         R"("name": "sauce")",
         {dish +
          R"(step "spreading the sauce": field "souceSpoon": )"
          R"("kitchen/demo6/sauceSlot/VadaPauMakingDragableIngredient" has "sauce" where it needs )"
          R"(child 1 "sauceOnSpoon")"}},
        {"the first pan's frying node renamed",
         R"("name": "fry")",
         R"("name": "frying")",
         {dish +
          R"(step "pour PotatoPlate": field "oilLayerInPot": "kitchen/demo3/pan1" has "frying" )"
          R"(where it needs child 3 "fry")"}},
        {"the bun's button runs nothing",
         R"("onClick": [{"target": "manager", "component": "VadaPauManager", "step": "PlaceBunLayer"}])",
         R"("onClick": [])",
         {dish +
          R"(step "PlaceBunLayer": field "source": the button of "kitchen/demo6/bunPlacingButton" )"
          R"(does not run it in the scene)"}},
        {"the manager's cutting board is misspelt",
         R"("cuttingBoard": "kitchen/demo2/cuttingBoard")",
         R"("cuttingBoard": "kitchen/demo2/cuttingBord")",
         {dish + R"(field "cuttingBoard": no node "kitchen/demo2/cuttingBord" in the scene)"}},
        {"the manager names no potato knife",
         R"("knifePotatoCutting": "kitchen/demo3/potatoArea/knifePotatoCutting", )",
         "",
         {dish + R"(field "knifePotatoCutting": not set: it names the node of its PotatoKnife)"}},
    });
}

}  // namespace
}  // namespace kk::test
