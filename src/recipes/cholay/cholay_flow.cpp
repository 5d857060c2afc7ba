/*
 * Lays out the Cholay Bhotray recipe as data: which manager step runs, what sets it off, and which
 * child of a manager's node it needs. Steps are linked by name, so one started by a tap, a drop or
 * a finished tool can be the step that a later entry waits for. The groups follow the cooking,
 * from the water pot and the soaking through cutting, oil and spices to stirring, serving and
 * eating. A second list ties steps and pours to node children, using the slots from the header.
 */
#include "recipes/cholay/cholay_flow.h"

#include "recipes/cholay/cholay_bhotray_manager.h"

namespace kk {

// A delay counts from the step it names, not from the entry above: after PlaceCholayOnShelf,
// EnableCholayAddition has 1.01, ShowFadingDemo 2, HideWaterLayer 3 and HandforTomato 4.1.
// Renaming a step therefore means changing its own entry, the entries that wait for it and its
// rows in the child list.
const DishFlow& cholayFlow() {
    using M = CholayBhotrayManager;
    using namespace cholay;
    // Built on the first call and shared by later ones. It holds pointers to members of the
    // manager, not nodes, so no manager has to exist yet. Both rows named "pour CholayFinalLayer"
    // serve one pour: the pan's contents shrink while the bowl's curry layer grows.
    static const DishFlow f{
        "Cholay Bhotray",
        {
            {atStart("loadfirstInt", 0.1)},
            // Water pot and lid.
            {tap("openWaterPot", "kitchen/demo1/potGroup/potLed"),
             tap("waterPostClicked", "kitchen/demo1/waterPotSlot/waterPot/marker"),
             tap("CloseWaterPot", "kitchen/demo1/potGroup/potLed/lidMarker")},
            waterPotFlow(),
            // The chickpeas soak, and the bowl goes to the shelf while the cutting stage fades in.
            {drop("EnableHandIndicatorForTomato", "kitchen/demo1/chickpeaPlateSlot/Pan",
                  "CholayController"),
             after("EnableCholayPlacemntonShelf", "EnableHandIndicatorForTomato", 2.1),
             tap("PlaceCholayOnShelf", "kitchen/soakBowl/waterPot/tapArea"),
             after("ShowFadingDemo", "PlaceCholayOnShelf", 2),
             after("HideWaterLayer", "PlaceCholayOnShelf", 3),
             after("HandforTomato", "PlaceCholayOnShelf", 4.1)},
            // Cutting chain, then the stove.
            {tap("MoveTomato", "kitchen/demo2/tomato"), tap("MoveTomato", "kitchen/demo2/onion"),
             tap("UseKnifeFOrTomatoCutting", "kitchen/demo2/cuttingKnife"),
             tap("MoveCuttedTomatos", "kitchen/demo2/cuttedTomato"),
             tap("MoveCuttedTomatos", "kitchen/demo2/cuttedOnion")},
            cuttingChainFlow(),
            {after("EnableStoveClick", "EnableOnionCutting", 1),
             tap("TurnOnStove", "kitchen/demo3/stoveButton")},
            // Oil, then the chickpeas from the shelf, then the vegetables and spices.
            {tap("OilFlaskClicked", "kitchen/demo3/oilSlot/waterPot/marker")},
            bottleFlow("OilFlaskClicked", "EnableOilFlaskAgain"),
            {after("EnableCholayAddition", "PlaceCholayOnShelf", 1.01),
             tap("PlaceCholayPlateBack", "kitchen/soakBowl/waterPot/backMarker"),
             after("EnableVegitablesAddition", "PlaceCholayPlateBack", 1.01)},
            // Stirred, served, eaten.
            {toolDone("CholayCookingCompleted1", "kitchen/demo3/CuttingMachine2", "Drag1"),
             drop("CholayCookingCompleted", "kitchen/demo3/pan2Slot/waterPot",
                  "WaterAdditionController"),
             after("ShowFinalEatingScene", "CholayCookingCompleted", 2),
             tap("loadSelectionScene", "kitchen/demo4/nextButton")},
            // The replay and the knife's sound are for the scene's authors to bind.
            {spare("loadSelectionScene1"), spare("PlayKnifeCuttingSound")},
        },
        {
            childOf<M>("EnableCholayPlacemntonShelf", "CholayBowlNew", &M::CholayBowlNew, kBowlTap,
                       "Button"),
            childOf<M>("HideWaterLayer", "CholayBowlNew", &M::CholayBowlNew, kBowlSoakWater),
            childOf<M>("PlaceCholayPlateBack", "CholayBowlNew", &M::CholayBowlNew, kBowlBack),
            childOf<M>("TurnOnStove", "oilBottle", &M::oilBottle, kOilMarker),
            // What the pours empty and fill.
            childOf<M>("pour Water", "waterPot", &M::waterPot, kPotWater),
            childOf<M>("pour Oil", "oilBottle", &M::oilBottle, kOilLeft),
            childOf<M>("pour lalMirchi", "lalMirchi", &M::lalMirchi, kPowder),
            childOf<M>("pour haldi", "haldi", &M::haldi, kPowder),
            childOf<M>("pour cholay", "CholayBowlNew", &M::CholayBowlNew, kBowlContents),
            childOf<M>("pour of the chickpea plate", "cholayPlate", &M::cholayPlate, kContents),
            childOf<M>("pour CholayFinalLayer", "pan2", &M::pan2, kContents),
            childOf<M>("pour CholayFinalLayer", "cholayBowl", &M::cholayBowl, kCurryLayer),
        }};
    return f;
}

}  // namespace kk
