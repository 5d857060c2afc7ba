#pragma once
// The Cholay Bhotray kitchen's flow: every step of its manager with what starts it and its
// delay, and the children of its nodes that the steps and pours take by index.
#include "recipes/kit/dish_flow.h"

namespace kk {

namespace cholay {
// The soaking bowl (CholayBowlNew).
inline constexpr ChildSlot kBowlContents{"contents", 1};    // the chickpeas, poured into the pan
inline constexpr ChildSlot kBowlSoakWater{"soakWater", 2};  // gone once soaked
inline constexpr ChildSlot kBowlTap{"tapArea", 4};          // armed for its taps to shelf and table
inline constexpr ChildSlot kBowlBack{"backMarker", 5};      // its tap back to the shelf
// The water pot (its tap marker and the lid's are the kit's WaterPot's).
inline constexpr ChildSlot kPotWater{"water", 1};
// The oil bottle.
inline constexpr ChildSlot kOilMarker{"marker", 1};
inline constexpr ChildSlot kOilLeft{"oil", 2};
// The spices, the chickpea plate, the cooked pan and the serving bowl.
inline constexpr ChildSlot kPowder{"powder", 1};
inline constexpr ChildSlot kContents{"contents", 1};
inline constexpr ChildSlot kCurryLayer{"curryLayer", 0};
}  // namespace cholay

const DishFlow& cholayFlow();

}  // namespace kk
