#pragma once
// The Biryani kitchen's flow: every step of its manager with what starts it and its delay, and
// the children of its nodes that the steps and pours take by index.
#include "recipes/kit/dish_flow.h"

namespace kk {

namespace baryani {
// The water pot (its tap marker and the lid's are the kit's WaterPot's).
inline constexpr ChildSlot kPotWater{"water", 1};
// The bowls of sugar and rice, and the bowl of drained rice.
inline constexpr ChildSlot kSugar{"sugar", 1};
inline constexpr ChildSlot kRice{"rice", 1};
// The pot of cooked rice (newBowlOfRice), shuttled between shelf and table and drained.
inline constexpr ChildSlot kBowlRice{"rice", 1};
inline constexpr ChildSlot kBowlWater{"water", 2};
inline constexpr ChildSlot kBowlTap{"tapArea", 4};      // its taps to the shelf and the table
inline constexpr ChildSlot kBowlBack{"backMarker", 5};  // its tap back to the shelf
// The oil bottle.
inline constexpr ChildSlot kOilMarker{"marker", 1};
// The plates: their pieces from child 1 on.
inline constexpr ChildSlot kFirstPiece{"piece1", 1};
// The cooking pot (ingredientsParent): what is cooked in it, drawn last and served onto the
// plate, and in that the node the added pieces go to.
inline constexpr ChildSlot kDishLayer{"fill", 6};
inline constexpr ChildSlot kPotPieces{"piecesInPot", 1};
}  // namespace baryani

const DishFlow& baryaniFlow();

}  // namespace kk
