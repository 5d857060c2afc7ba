/*
 * Describes the Biryani kitchen as data: groups of steps in playing order, then a table of the
 * child nodes that steps and pours take by index. A step names what sets it off, such as a tap on
 * a node path, a drop, a finished tool or a delay after another step. Steps refer to each other by
 * name and to nodes by path, both plain strings, so a rename has to be made everywhere the name
 * appears.
 */
#include "recipes/baryani/baryani_flow.h"

#include "recipes/baryani/baryani_manager.h"

namespace kk {

// Delays add up along a chain: ShowDemo2 comes 2 after placeRiceBowlOnShelf and EnableTomatoHand 1
// after that, so 3 after the tap. One step may start several others, even in a later group, as
// placeRiceBowlOnShelf also starts EnableRiceAndChnayAddition. One step may also have several
// triggers, as the tomato and the onion both start MoveTomato.
const DishFlow& baryaniFlow() {
    using M = BaryaniManager;
    using namespace baryani;
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. The child entries use the ChildSlot constants that the pours use, which keeps
    // both on the same index. kRice serves both riceBowl and riceDryiedBowl, so changing it moves
    // the child taken in each.
    static const DishFlow f{
        "Biryani",
        {
            // Water pot and lid.
            {tap("openWaterPot", "kitchen/demo1/potGroup/potLed"),
             tap("waterPostClicked",
                 "kitchen/demo1/waterPotSlot/BaryaniMakingDragableIngredient/marker"),
             tap("CloseWaterPot", "kitchen/demo1/potGroup/potLed/lidMarker")},
            waterPotFlow(),
            // The pot of rice goes to the shelf while the cutting stage fades in.
            {tap("placeRiceBowlOnShelf",
                 "kitchen/riceBowlSlot/BaryaniMakingDragableIngredient/tapArea"),
             after("ShowDemo2", "placeRiceBowlOnShelf", 2),
             after("EnableTomatoHand", "ShowDemo2", 1)},
            // Cutting chain, then the meat.
            {tap("MoveTomato", "kitchen/demo2/tomato"), tap("MoveTomato", "kitchen/demo2/onion"),
             tap("UseKnifeFOrTomatoCutting", "kitchen/demo2/cuttingKnife"),
             tap("MoveCuttedTomatos", "kitchen/demo2/cuttedTomato"),
             tap("MoveCuttedTomatos", "kitchen/demo2/cuttedOnion")},
            cuttingChainFlow(),
            {tap("UseKnifeForMeatCutting", "kitchen/demo2/meatCuttingKnifeButton"),
             after("ShowCuttedMeat", "UseKnifeForMeatCutting", 4),
             tap("cuttedMeatPacleOnPlate", "kitchen/demo2/cuttedMeatButton"),
             after("ShowDemo3", "cuttedMeatPacleOnPlate", 3),
             after("EnableHandForRiceAddition", "ShowDemo3", 1)},
            // The pot of rice to the table, drained, and back to the shelf; the cooking stage.
            {after("EnableRiceAndChnayAddition", "placeRiceBowlOnShelf", 1),
             tap("placeRiceBowlBackOnShelf",
                 "kitchen/riceBowlSlot/BaryaniMakingDragableIngredient/backMarker"),
             after("ShowDemo4", "placeRiceBowlBackOnShelf", 3),
             after("ShowStoveHandButton", "ShowDemo4", 1)},
            // Stove and oil, then the vegetables.
            {tap("TurnOnStove", "kitchen/demo4/stoveButton"),
             tap("OilFlaskClicked1",
                 "kitchen/demo4/oilSlot/BaryaniMakingDragableIngredient/marker"),
             after("EnableVegitablesAddition", "OilFlaskClicked1", 1)},
            bottleFlow("OilFlaskClicked1", "EnableOilFlaskAgain1"),
            // Stirred, served, eaten.
            {toolDone("BaryaniMixingCompleted", "kitchen/demo4/spoonBaryaniMixing",
                      "BaryaniMixingController"),
             drop("loadFinalScene", "kitchen/demo4/potSlot/BaryaniMakingDragableIngredient",
                  "BaryaniIngredientsController"),
             after("ShowDemo5", "loadFinalScene", 2), after("DisableFirePs", "ShowDemo5", 1)},
        },
        {
            childOf<M>("placeRiceBowlOnShelf", "newBowlOfRice", &M::newBowlOfRice, kBowlTap),
            childOf<M>("placeRiceBowlBackOnShelf", "newBowlOfRice", &M::newBowlOfRice, kBowlBack),
            childOf<M>("TurnOnStove", "oilBottle", &M::oilBottle, kOilMarker),
            childOf<M>("BaryaniMixingCompleted", "ingredientsParent", &M::ingredientsParent,
                       kDishLayer),
            // What the pours empty, fill and mark.
            childOf<M>("pour Water", "waterPot", &M::waterPot, kPotWater),
            childOf<M>("pour SugarBowl", "saltBowl", &M::waterPot, &WaterPot::saltBowl, kSugar),
            childOf<M>("pour RiceBowl", "riceBowl", &M::riceBowl, kRice),
            childOf<M>("pour Rice", "newBowlOfRice", &M::newBowlOfRice, kBowlRice),
            childOf<M>("pour Rice", "newBowlOfRice", &M::newBowlOfRice, kBowlWater),
            childOf<M>("pour VegitablesPlate", "vegitablesPlate", &M::vegitablesPlate, kFirstPiece),
            childOf<M>("pour MisalaPlate", "misalaPlate", &M::misalaPlate, kFirstPiece),
            childOf<M>("pour ChickenPlate", "chickenPlate", &M::chickenPlate, kFirstPiece),
            ChildUse{"pour of the plates", "ingredientsParent",
                     [](const Component& c) -> const SceneNode* {
                         // The added pieces lie two levels down: child 6 of ingredientsParent is
                         // the dish layer, and its child 1 holds them. The lookup therefore
                         // returns the layer, not a member of the manager. The cast is unchecked,
                         // so `c` must be a BaryaniManager.
                         return kDishLayer.in(static_cast<const M&>(c).ingredientsParent);
                     },
                     kPotPieces},
            childOf<M>("pour DryedRiceBowl", "riceDryiedBowl", &M::riceDryiedBowl, kRice),
        }};
    return f;
}

}  // namespace kk
