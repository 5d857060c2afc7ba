// The Samosas kitchen's scene against its flow table: a fault of the scene refuses it with one
// error naming the dish, the step and the field. (Its timed calls, and the shipped scene's load,
// are the kitchens' flow test's rows.)
#include "recipes/samosas/samosas_flow.h"

#include <gtest/gtest.h>

#include "recipes/dish_flow_checks.h"

namespace kk::test {
namespace {

// Keeps the scene as text, so that a case can spoil one place in it by swapping a piece of that
// text.
struct SamosasScene : ShippedSceneText {
    SamosasScene() : ShippedSceneText("3Samosay") {}
};

// A case is a description, the text to find, the text put in its place and the errors expected.
// The text to find has to match the scene's own spelling down to spaces and commas, so rewriting
// one of these nodes in the scene means changing its case here too. Where a component is cut out,
// one adjoining comma goes with it, so that what is left is still well-formed.
TEST_F(SamosasScene, EachFaultOfTheSceneAgainstTheTableIsNamedByItsStepAndField) {
    // The opening shared by the flow check's errors; the misspelt step's line goes without it,
    // because the loader reports that one.
    const std::string dish = dishError("Samosas");
    // One swap can be wrong twice over. Giving tapMarker the step PlaceBowlBack leaves
    // PlacePotatoMixtureOnShelf without its button and also binds PlaceBowlBack to a button no row
    // names, so two lines are expected. Removing backMarker's button likewise fails both the
    // step's source and the bowl's child 5. The renamed frying place is reported under
    // oilLayerInPot, the field it is reached through, though the oil layer itself is untouched.
    expectRefused({
        {"the second fold's button runs nothing of the manager",
         R"([{"target": "manager", "component": "SamosasManager", "step": "foldPati2"}])",
         "[]",
         {dish +
          R"(step "foldPati2": field "source": the button of "kitchen/demo2/patiFloding2Button" does not run it in the scene)"}},
        {"the bowl's tap area runs another step",
         R"("step": "PlacePotatoMixtureOnShelf")",
         R"("step": "PlaceBowlBack")",
         {dish +
              R"(step "PlacePotatoMixtureOnShelf": field "source": the button of "kitchen/fillingBowl/newPatatoMixtureBowl/tapMarker" does not run it in the scene)",
          dish +
              R"(step "PlaceBowlBack": field "trigger": the scene binds it to the button of "kitchen/fillingBowl/newPatatoMixtureBowl/tapMarker", which no row names)"}},
        {"the pan's frying place, found through the oil layer, has another name",
         R"({"name": "frying")",
         R"({"name": "fried")",
         {dish +
          R"(step "pour SamosasPlate": field "oilLayerInPot": "kitchen/demo4/pan" has "fried" where it needs child 0 "frying")"}},
        {"the bowl's back marker is not a button",
         R"("image": {"sprite": "art/cholay/tap_marker.png", "raycastTarget": true}, "button": {"interactable": true, "onClick": [{"target": "manager", "component": "SamosasManager", "step": "PlaceBowlBack"}]}, )",
         R"("image": {"sprite": "art/cholay/tap_marker.png", "raycastTarget": true}, )",
         {dish +
              R"(step "PlaceBowlBack": field "source": node "kitchen/fillingBowl/newPatatoMixtureBowl/backMarker" has no button)",
          dish +
              R"(step "PlaceBowlBack": field "newPatatoMixtureBowl": its child 5 "backMarker" has no Button)"}},
        {"the rolling pin is not the sheet's tool",
         R"({"type": "RollingPanController", )",
         R"({"type": "DoughMixerController", )",
         {dish +
          R"(step "DoughMakingWithRollingPanCompleted": field "component": node "kitchen/demo2/rollingPin" has no RollingPanController)"}},
        {"the knife runs a step the manager lacks, named by the loader alone",
         R"("step": "KnifeClicked")",
         R"("step": "KnifeClickd")",
         {R"(unknown step "KnifeClickd" of SamosasManager)"}},
        {"the milk bottle has lost its Bottle",
         R"(, {"type": "Bottle", "fields": {"restPlace": "kitchen/demo1/oilFlaskOrignalPos", )"
         R"("pourPlace": "kitchen/demo1/oilFlaskNewPos", )"
         R"("shelfShadow": "kitchen/demo1/milkSlot/oilFlaskShadow", )"
         R"("pourShadow": "kitchen/demo1/milkSlot/milkflaskShadow2", "liftScale": 1, )"
         R"("restScale": 0.5, "disarmAtTap": true, "returnPourShadowSeconds": 0.5, )"
         R"("returnShelfShadowScale": 0}})",
         "",
         {dish + R"(field "milkBottle": node "kitchen/demo1/milkSlot/SamosaDragableIngredient" )"
                 R"(has no Bottle)"}},
        {"the potato knife has lost its PotatoKnife",
         R"(, {"type": "PotatoKnife", "fields": {)"
         R"("potatoOrignal": "kitchen/demo3/plateSlot/SamosaDragableIngredient/potatoOrignal", )"
         R"("potatoNew": "kitchen/demo3/plateSlot/SamosaDragableIngredient/potatoNew", )"
         R"("potatoPlate": "kitchen/demo3/plateSlot/SamosaDragableIngredient", )"
         R"("parentAfterCut": "kitchen/knifeHolder"}})",
         "",
         {dish + R"(field "knifePotatoCutting": node "kitchen/demo3/knifePotatoCutting" has no )"
                 R"(PotatoKnife)"}},
    });
}

}  // namespace
}  // namespace kk::test
