#include "recipes/vadapau/vada_pau_flow.h"

#include "recipes/vadapau/vada_pau_manager.h"

namespace kk {

namespace {
using M = VadaPauManager;
using namespace vadapau;

// The first pan, which the manager knows by the oil in it.
ChildUse inFirstPan(std::string_view user, ChildSlot slot) {
    return {user,
            "oilLayerInPot",
            [](const Component& c) -> const SceneNode* {
                const NodeRef& oil = static_cast<const M&>(c).oilLayerInPot;
                return oil ? oil->parent() : nullptr;
            },
            slot,
            {}};
}

// The three tikis of a stage, one child each of the manager's node `field`.
template <class Owner, size_t N>
void eachTiki(std::vector<ChildUse>& out, std::string_view user, std::string_view field,
              NodeRef Owner::*ref, const ChildSlot (&slots)[N]) {
    for (const ChildSlot& s : slots) out.push_back(childOf<M>(user, field, ref, s));
}

std::vector<ChildUse> children() {
    std::vector<ChildUse> c{
        childOf<M>("OilFlaskClicked1", "oilBottle", &M::oilBottle, kOilMarker),
        // What the pours empty, fill and set down.
        childOf<M>("pour Oil1", "oilBottle", &M::oilBottle, kOilLeft),
        childOf<M>("pour PotatoPlate", "potatoPlate", &M::knifePotatoCutting,
                   &PotatoKnife::potatoPlate, kPotatoCubes),
        inFirstPan("pour PotatoPlate", kPanFry),
        childOf<M>("pour RedMirchi", "redMirchi", &M::redMirchi, kChilliPowder),
        childOf<M>("pour Egg", "egg", &M::egg, kEggHint),
        childOf<M>("pour SpoonTikiCollection", "spoonTikiCollection", &M::spoonTikiCollection,
                   kTikiOnSpoon),
        // The drag manager's rule for the collection spoon, at its grab and release.
        childOf<M>("spoon rule", "spoonTikiCollection", &M::spoonTikiCollection, kSpoonMarker),
        childOf<M>("spreading the sauce", "souceSpoon", &M::souceSpoon, kSauceOnSpoon),
    };
    eachTiki(c, "pour TikiwithOutEgg", "tikiSpoonCollider",
             &VadaPauManagerFields::tikiSpoonCollider, kInEgg);
    eachTiki(c, "pour SpoonTikiCollection", "tikiCollectionCollider", &M::tikiCollectionCollider,
             kCoated);
    return c;
}
}  // namespace

const DishFlow& vadaPauFlow() {
    static const DishFlow f{
        "Vada Pau",
        {
            // The bun is cut, then the cutting stage fades in.
            {tap("PlayBunCuttingAnimation", "kitchen/demo1/knifeBunCuttingButton"),
             after("ShowBunCuttedPlate", "PlayBunCuttingAnimation", 1.5),
             after("ShowVegitablesScene", "PlayBunCuttingAnimation", 4),
             after("EnableHandForVegitables", "ShowVegitablesScene", 1)},
            // Cutting chain, then the first stove.
            {tap("MoveTomato", "kitchen/demo2/tomato"), tap("MoveTomato", "kitchen/demo2/onion"),
             tap("UseKnifeFOrTomatoCutting", "kitchen/demo2/cuttingKnife"),
             tap("MoveCuttedTomatos", "kitchen/demo2/cuttedTomato"),
             tap("MoveCuttedTomatos", "kitchen/demo2/cuttedOnion")},
            cuttingChainFlow(),
            {after("EnableStoveTurningOn", "EnableOnionCutting", 1),
             tap("TurnOnStove", "kitchen/demo3/stoveButton")},
            // The oil bottle, poured twice: its first return leads to the potato knife, its
            // second to the tikis for the second pan.
            {tap("OilFlaskClicked1", "kitchen/oilSlot/VadaPauMakingDragableIngredient/marker"),
             after("EnableHandForPotato", "OilFlaskClicked1", 1),
             after("EnableTikiAddition", "OilFlaskClicked1", 1)},
            bottleFlow("OilFlaskClicked1", "EnableOilFlaskAgain1"),
            // The potato knife, the filling mixed, then the egg stage.
            {tap("KnifePotatoCuttingClicked", "kitchen/demo3/potatoArea/knifePotatoCutting")},
            potatoKnifeFlow(),
            {toolDone("DoughMakingWithMixerVadaPauCompleted", "kitchen/demo3/doughMixer",
                      "DoughMixerController"),
             after("ShowDemo4Working", "DoughMakingWithMixerVadaPauCompleted", 2),
             after("DisableFirePs", "ShowDemo4Working", 1)},
            // Three portions shaped, dipped and collected; then the second stove.
            {tap("MakeSelectedTiki", "kitchen/demo4/spots/spot1"),
             tap("MakeSelectedTiki", "kitchen/demo4/spots/spot2"),
             tap("MakeSelectedTiki", "kitchen/demo4/spots/spot3"),
             drop("TikiDippingCompleted",
                  "kitchen/demo4/collectSlot/VadaPauMakingDragableIngredient",
                  "VadaPauIngredientsController"),
             after("ShowDemo5", "TikiDippingCompleted", 2),
             after("showHandforStove2", "ShowDemo5", 1),
             tap("TurnOnStove2", "kitchen/demo5/stoveButton2")},
            // The third fried tiki on its bun, whichever it is, ends the frying.
            {drop("TikiesCookingCompleted", "kitchen/demo5/fried1/VadaPauMakingDragableIngredient",
                  "VadaPauIngredientsController"),
             drop("TikiesCookingCompleted", "kitchen/demo5/fried2/VadaPauMakingDragableIngredient",
                  "VadaPauIngredientsController"),
             drop("TikiesCookingCompleted", "kitchen/demo5/fried3/VadaPauMakingDragableIngredient",
                  "VadaPauIngredientsController"),
             after("ShowDemo6", "TikiesCookingCompleted", 2),
             after("DisableFirePsOfStove2", "ShowDemo6", 1)},
            // Sauce spread, the patty in, the bun closed.
            {toolDone("VadaPauSouceSpreadingCompleted",
                      "kitchen/demo6/sauceSlot/VadaPauMakingDragableIngredient",
                      "SouceSpreadingController"),
             tap("PlaceTikiInVadaPau", "kitchen/demo6/tikiAdditionButton"),
             tap("PlaceBunLayer", "kitchen/demo6/bunPlacingButton")},
        },
        children()};
    return f;
}

}  // namespace kk
