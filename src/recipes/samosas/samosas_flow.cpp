#include "recipes/samosas/samosas_flow.h"

#include "recipes/samosas/samosas_manager.h"

namespace kk {

namespace {
using M = SamosasManager;

// A child of the parent of the node in the manager's field `field`: the sheet half under its
// filling, the pan under its oil.
ChildUse childOfParent(std::string_view user, std::string_view field, NodeRef M::*ref,
                       ChildSlot slot) {
    return {user,
            field,
            [ref](const Component& c) -> const SceneNode* {
                const SceneNode* n = (static_cast<const M&>(c).*ref).get();
                return n ? n->parent() : nullptr;
            },
            slot,
            {}};
}
}  // namespace

const DishFlow& samosasFlow() {
    using namespace samosas;
    static const DishFlow f{
        "Samosas",
        {
            // Dough: the milk bottle there and back, then the egg; salt and flour are drops
            // that hand on to the next ingredient; the whisk.
            {tap("OilFlaskClicked", "kitchen/demo1/milkSlot/SamosaDragableIngredient/marker"),
             after("EnableEggAddition", "OilFlaskClicked", 1.01)},
            bottleFlow("OilFlaskClicked", "EnableOilFlaskAgain"),
            {toolDone("SamosasDoughMakingCompleted", "kitchen/demo1/CuttingMachine2",
                      "GarvieMixerSamosas"),
             after("ShowFadingImageForSamosaPAtiMaking", "SamosasDoughMakingCompleted", 3)},
            // Pastry sheets: rolled, cut in two, then the filling stage.
            {toolDone("DoughMakingWithRollingPanCompleted", "kitchen/demo2/rollingPin",
                      "RollingPanController"),
             tap("KnifeClicked", "kitchen/demo2/knife"),
             after("MoveCuttedSamosaPati", "KnifeClicked", 2),
             after("ShowDemo3", "MoveCuttedSamosaPati", 3), after("EnableHand", "ShowDemo3", 1)},
            // Potato filling: the potato knife, the masher, the bowl to the shelf while the
            // sheets come back, then to the table for the spoon, and back to the shelf.
            {tap("KnifePotatoCuttingClicked", "kitchen/demo3/knifePotatoCutting")},
            potatoKnifeFlow(),
            {toolDone("DoughMakingWithMixerCompleted", "kitchen/demo3/doughMixer",
                      "DoughMixerController"),
             tap("PlacePotatoMixtureOnShelf", "kitchen/fillingBowl/newPatatoMixtureBowl/tapMarker"),
             after("MoveToDemo2Scene", "PlacePotatoMixtureOnShelf", 4),
             after("ShowClickIndicatorAgain", "MoveToDemo2Scene", 1),
             after("EnablePotatoAdditionInSamosas", "PlacePotatoMixtureOnShelf", 1),
             tap("PlaceBowlBack", "kitchen/fillingBowl/newPatatoMixtureBowl/backMarker"),
             after("EnablePatiFolding", "PlaceBowlBack", 1)},
            // Each sheet folded by two taps; then the frying stage.
            {tap("foldPati1", "kitchen/demo2/patiFolding1Button"),
             tap("foldPati2", "kitchen/demo2/patiFloding2Button"),
             after("ShowSamosasBackingScene", "foldPati2", 2),
             after("EnableHandforStove", "ShowSamosasBackingScene", 1)},
            // Frying: the stove, the oil bottle there and back, three samosas taken out.
            {tap("TurnOnStove", "kitchen/demo4/stoveButton"),
             tap("OilFlaskClicked1", "kitchen/demo4/oilSlot/SamosaDragableIngredient/marker")},
            bottleFlow("OilFlaskClicked1", "EnableOilFlaskAgain1"),
            {tap("TakeOutSamosas",
                 "kitchen/demo4/samosaPlateSlot/SamosaDragableIngredient/samosa1"),
             tap("TakeOutSamosas",
                 "kitchen/demo4/samosaPlateSlot/SamosaDragableIngredient/samosa2"),
             tap("TakeOutSamosas",
                 "kitchen/demo4/samosaPlateSlot/SamosaDragableIngredient/samosa3"),
             // The plate.
             after("ShowFinalEatingScene", "TakeOutSamosas", 3),
             after("StopFirePs", "ShowFinalEatingScene", 1)},
        },
        {
            childOf<M>("OilFlaskClicked", "milkBottle", &M::milkBottle, kMilkMarker, "Button"),
            childOf<M>("TurnOnStove", "oilBottle", &M::oilBottle, kOilMarker),
            childOf<M>("OilFlaskClicked1", "oilBottle", &M::oilBottle, kOilMarker, "Button"),
            childOf<M>("MoveCuttedSamosaPati", "cuttedSamosaPati", &M::cuttedSamosaPati, kSheet1),
            childOf<M>("MoveCuttedSamosaPati", "cuttedSamosaPati", &M::cuttedSamosaPati, kSheet2),
            childOf<M>("PlacePotatoMixtureOnShelf", "newPatatoMixtureBowl",
                       &M::newPatatoMixtureBowl, kBowlTap, "Button"),
            childOf<M>("ShowClickIndicatorAgain", "newPatatoMixtureBowl", &M::newPatatoMixtureBowl,
                       kBowlTap),
            childOf<M>("PlaceBowlBack", "newPatatoMixtureBowl", &M::newPatatoMixtureBowl, kBowlBack,
                       "Button"),
            childOf<M>("PlaceBowlBack", "newPatatoMixtureBowl", &M::newPatatoMixtureBowl,
                       kBowlFilling),
            childOf<M>("PlaceBowlBack", "newPatatoMixtureBowl", &M::newPatatoMixtureBowl,
                       kBowlFront),
            childOfParent("foldPati1", "finalMixtureOnSamosaPati1", &M::finalMixtureOnSamosaPati1,
                          kSheetFolded),
            childOfParent("foldPati2", "finalMixtureOnSamosaPati2", &M::finalMixtureOnSamosaPati2,
                          kSheetFolded),
            // What the pours empty, fill and hand on.
            childOf<M>("pour Milk", "milkBottle", &M::milkBottle, kMilk),
            childOf<M>("pour Milk", "milkBottle", &M::milkBottle, kMilkMarker),
            childOf<M>("pour Egg", "egg", &M::egg, kHint),
            childOf<M>("pour Flour", "flour", &M::flour, kContents),
            childOf<M>("pour PotatoPlate", "potatoPlate", &M::knifePotatoCutting,
                       &PotatoKnife::potatoPlate, kCutPotato),
            childOf<M>("pour RedMirchi", "redMirchi", &M::redMirchi, kPowder),
            childOf<M>("pour GreenMirchi", "greenMirchi", &M::greenMirchi, kChilliRings[0]),
            childOf<M>("pour GreenMirchi", "greenMirchi", &M::greenMirchi, kChilliRings[1]),
            childOf<M>("pour GreenMirchi", "greenMirchi", &M::greenMirchi, kChilliRings[2]),
            childOf<M>("pour PotatoMixture", "spoonForMixtureAddition", &M::spoonForMixtureAddition,
                       kSpoonFilling),
            childOf<M>("pour PotatoMixture", "newPatatoMixtureBowl", &M::newPatatoMixtureBowl,
                       kBowlBack),
            childOf<M>("pour NewOil", "oilBottle", &M::oilBottle, kOilMarker),
            childOf<M>("pour SamosasPlate", "samosaPlate", &M::samosaPlate, kRawSamosas[0]),
            childOf<M>("pour SamosasPlate", "samosaPlate", &M::samosaPlate, kRawSamosas[1]),
            childOf<M>("pour SamosasPlate", "samosaPlate", &M::samosaPlate, kRawSamosas[2]),
            childOfParent("pour SamosasPlate", "oilLayerInPot", &M::oilLayerInPot, kPanFrying),
        }};
    return f;
}

}  // namespace kk
