/*
 * Lays out the dosa recipe as data: the manager's steps with their triggers and delays, then the
 * node children that steps and pours use. The main line runs from water pot and batter through
 * cutting and the potato filling to the second stove, where the dosa is spread, filled, folded and
 * served. Entries are joined by step name alone, so a finished step can set off others in a later
 * group. The dough branch at the end joins the main line again at ShowFadingImageForMasalaMaking.
 */
#include "recipes/dosa/dosa_flow.h"

#include "recipes/dosa/dosa_making_manager.h"

namespace kk {

// Delays add up when steps are chained. After placeRiceBowlOnShelf, EnableRiceAndChnayAddition has
// a delay of 1 and ShowDemo2 a delay of 2; EnableHandforTomato waits 1 more after ShowDemo2, so it
// comes 3 after the tap. In the same way DisableFire follows collectFinalDosa by 3 + 1 = 4.
// ShowFadingImageForMasalaMaking has two entries, 1 after EnableOnionCutting and 2 after
// DosaDoughMakingCompleted, and EnableStoveClick follows it by 1 whichever one led there. Changing
// an early delay moves the whole chain behind it.
const DishFlow& dosaFlow() {
    using M = DosaMakingManager;
    using namespace dosa;
    // Mind the near-identical names: OilFlaskClicked1 and EnableOilFlaskAgain1 belong to the oil
    // bottle, while OilFlaskClicked, without the digit, is the tap on the milk slot. Each pair
    // gets its own bottleFlow. In the child list a pour may need several rows: "pour
    // RiceAndCholay" takes one child of newBowlOfRice and three of garviOfDosa. Some slots serve
    // two users, as kClayTap does for that pour and for placeRiceBowlOnShelf, so a changed index
    // affects both. The salt bowl and the potato plate are reached through a second member
    // pointer, because they sit inside the waterPot and knifePotatoCutting groups.
    static const DishFlow f{
        "Dosa",
        {
            {atStart("loadfirstInt", 0.1)},
            // Water pot and lid.
            {tap("openWaterPot", "kitchen/demo1/oldBowlOfRice/potLed"),
             tap("waterPostClicked",
                 "kitchen/demo1/waterPotSlot/DosaMakingDragableIngredient/marker"),
             tap("CloseWaterPot", "kitchen/demo1/oldBowlOfRice/potLed/lidMarker")},
            waterPotFlow(),
            // The batter is mashed and poured into the clay pot, which goes to the shelf while the
            // cutting stage fades in.
            {toolDone("RiceMixingCompleted", "kitchen/demo1/riceMesher", "RiceMixerController"),
             tap("placeRiceBowlOnShelf", "kitchen/clayPot/garviOfDosa/tapMarker"),
             after("ShowDemo2", "placeRiceBowlOnShelf", 2),
             after("EnableRiceAndChnayAddition", "placeRiceBowlOnShelf", 1),
             tap("placeRiceBowlBackOnShelf", "kitchen/clayPot/garviOfDosa/backMarker"),
             after("EnableHandforTomato", "ShowDemo2", 1)},
            // Cutting chain, then the filling stage and its stove.
            {tap("MoveTomato", "kitchen/demo2/tomato"), tap("MoveTomato", "kitchen/demo2/onion"),
             tap("UseKnifeFOrTomatoCutting", "kitchen/demo2/cuttingKnife"),
             tap("MoveCuttedTomatos", "kitchen/demo2/cuttedTomato"),
             tap("MoveCuttedTomatos", "kitchen/demo2/cuttedOnion")},
            cuttingChainFlow(),
            {after("ShowFadingImageForMasalaMaking", "EnableOnionCutting", 1),
             after("EnableStoveClick", "ShowFadingImageForMasalaMaking", 1),
             tap("TurnOnStove", "kitchen/demo4/stoveButton")},
            // Oil into the filling pan (and later onto the griddle), the potato knife, the mixer.
            {tap("OilFlaskClicked1", "kitchen/oilSlot/DosaMakingDragableIngredient/marker"),
             after("EnableHandForPotato", "OilFlaskClicked1", 1)},
            bottleFlow("OilFlaskClicked1", "EnableOilFlaskAgain1"),
            {tap("KnifePotatoCuttingClicked", "kitchen/demo4/knifePotatoCutting")},
            potatoKnifeFlow(),
            {toolDone("DoughMakingWithMixerDosaCompleted", "kitchen/demo4/doughMixer",
                      "DoughMixerController"),
             after("ShowDemo4Working", "DoughMakingWithMixerDosaCompleted", 2),
             after("disableFirePs", "ShowDemo4Working", 1)},
            // The dosa on the second stove: spread, filled, folded, served and eaten.
            {tap("TurnOnStove2", "kitchen/demo5/stoveButton2"),
             toolDone("DosaApreadingCompleted", "kitchen/demo5/dosaSpreadingDoi",
                      "DoiDoaSpreadingController"),
             tap("foldFinalDosa", "kitchen/demo5/dosaFoldingButton"),
             tap("collectFinalDosa", "kitchen/demo5/finalDosaCollectionButton"),
             after("ShowFinalTapToEatScene", "collectFinalDosa", 3),
             after("DisableFire", "ShowFinalTapToEatScene", 1)},
            // The dough branch: its stage is in the scene, but the dish never shows it.
            {tap("EnableMilkAddition",
                 "kitchen/demo1/batterSlot/DosaMakingDragableIngredient/doughMarker"),
             tap("OilFlaskClicked", "kitchen/demo3/milkSlot/DosaMakingDragableIngredient/marker"),
             after("EnableEggAddition", "OilFlaskClicked", 1.01)},
            bottleFlow("OilFlaskClicked", "EnableOilFlaskAgain"),
            {toolDone("DosaDoughMakingCompleted", "kitchen/demo3/MixerDosa", "GarvieMixerSamosas"),
             after("ShowFadingImageForMasalaMaking", "DosaDoughMakingCompleted", 2)},
        },
        {
            childOf<M>("placeRiceBowlOnShelf", "garviOfDosa", &M::garviOfDosa, kClayTap),
            childOf<M>("placeRiceBowlBackOnShelf", "garviOfDosa", &M::garviOfDosa, kClayBack),
            childOf<M>("EnableHandforTomato", "newBowlOfRice", &M::newBowlOfRice, kBatterReady),
            childOf<M>("TurnOnStove", "oilBottle", &M::oilBottle, kOilMarker),
            childOf<M>("EnableMilkAddition", "milkBottle", &M::milkBottle, kMilkMarker),
            childOf<M>("collectFinalDosa", "finalDosaPlate", &M::finalDosaPlate, kLanding),
            childOf<M>("the filling mixer", "oldPatatoMixtureBowl", &M::oldPatatoMixtureBowl,
                       kFrying),
            // What the pours empty and fill.
            childOf<M>("pour Water", "waterPot", &M::waterPot, kPitcherWater),
            childOf<M>("pour SugarBowl", "saltBowl", &M::waterPot, &WaterPot::saltBowl, kContents),
            childOf<M>("pour RiceBowl", "riceBowl", &M::riceBowl, kContents),
            childOf<M>("pour CholayPlate", "cholayPlate", &M::cholayPlate, kContents),
            childOf<M>("pour Milk", "milkBottle", &M::milkBottle, kContents),
            childOf<M>("pour Milk", "milkBottle", &M::milkBottle, kMilkMarker),
            childOf<M>("pour Egg", "egg", &M::egg, kHint),
            childOf<M>("pour Flour", "flour", &M::flour, kContents),
            childOf<M>("pour Flour", "newBowlOfRice", &M::newBowlOfRice, kBatterDough),
            childOf<M>("pour RiceAndCholay", "newBowlOfRice", &M::newBowlOfRice, kContents),
            childOf<M>("pour RiceAndCholay", "garviOfDosa", &M::garviOfDosa, kClayBatter),
            childOf<M>("pour RiceAndCholay", "garviOfDosa", &M::garviOfDosa, kClayBatterEnd),
            childOf<M>("pour RiceAndCholay", "garviOfDosa", &M::garviOfDosa, kClayTap),
            childOf<M>("pour PotatoPlate", "potatoPlate", &M::knifePotatoCutting,
                       &PotatoKnife::potatoPlate, kCutPotatoes),
            childOf<M>("pour RedMirchi", "redMirchi", &M::redMirchi, kContents),
            childOf<M>("pour GreenMirchi", "greenMirchi", &M::greenMirchi, kFirstChilli),
            childOf<M>("pour Oil1", "oilBottle", &M::oilBottle, kOilMarker),
            childOf<M>("pour Vegitables1", "vegitablesPlate", &M::vegitablesPlate, kFirstPiece),
            childOf<M>("pour DosaDoi", "doiForDosa", &M::doiForDosa, kLadleBatter),
            childOf<M>("pour DoiForMixtureAddition", "doiForMixtureAddition",
                       &M::doiForMixtureAddition, kLadleFilling),
            childOf<M>("pour cuttedTomatos", "cuttedTomatos", &M::cuttedTomatos, kToppings),
            childOf<M>("pour cuttedOnions", "cuttedOnions", &M::cuttedOnions, kToppings),
        }};
    // Each call returns this same table, built on the first one, and the reference stays valid
    // until the program ends.
    return f;
}

}  // namespace kk
