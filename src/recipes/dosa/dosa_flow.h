#pragma once
// The Dosa kitchen's flow: every step of its manager with what starts it and its delay, and the
// children of its nodes that the steps and pours take by index.
#include "recipes/kit/dish_flow.h"

namespace kk {

namespace dosa {
// What a draggable pours: its child 1 (child 0 is its hint pointer).
inline constexpr ChildSlot kHint{"hint", 0};
inline constexpr ChildSlot kContents{"contents", 1};
// The pitcher (waterPot; its tap marker and the lid's are the kit's WaterPot's).
inline constexpr ChildSlot kPitcherWater{"water", 1};
// The oil bottle and the milk bottle: their tap markers.
inline constexpr ChildSlot kOilMarker{"marker", 1};
inline constexpr ChildSlot kMilkMarker{"marker", 3};
// The batter pot (newBowlOfRice): its marker until the cutting stage, and the dough's marker.
inline constexpr ChildSlot kBatterReady{"readyMarker", 3};
inline constexpr ChildSlot kBatterDough{"doughMarker", 5};
// The clay pot (garviOfDosa): the batter rising in it to its end place, its taps to the shelf
// and back.
inline constexpr ChildSlot kClayBatter{"batterLayer", 1};
inline constexpr ChildSlot kClayBatterEnd{"batterLayerEnd", 2};
inline constexpr ChildSlot kClayTap{"tapMarker", 5};
inline constexpr ChildSlot kClayBack{"backMarker", 6};
// The filling pan (oldPatatoMixtureBowl): what fries in it.
inline constexpr ChildSlot kFrying{"fryingPieces", 0};
// The potato plate's cut potatoes; the first of the pieces on the chilli and vegetable plates
// (the rest move up into its place as each goes into the pan).
inline constexpr ChildSlot kCutPotatoes{"potatoNew", 2};
inline constexpr ChildSlot kFirstChilli{"chilli1", 1};
inline constexpr ChildSlot kFirstPiece{"piece1", 1};
// The ladles and the topping bowls: what they pour onto the griddle.
inline constexpr ChildSlot kLadleBatter{"batter", 1};
inline constexpr ChildSlot kLadleFilling{"filling", 1};
inline constexpr ChildSlot kToppings{"pieces", 1};
// The plate the dosa is served on: where it lands.
inline constexpr ChildSlot kLanding{"landing", 0};
}  // namespace dosa

const DishFlow& dosaFlow();

}  // namespace kk
