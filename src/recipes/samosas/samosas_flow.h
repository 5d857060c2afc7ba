#pragma once
// The Samosas kitchen's flow: every step of its manager with what starts it and its delay, and
// the children of its nodes that the steps and pours take by index.
#include "recipes/kit/dish_flow.h"

namespace kk {

namespace samosas {
// Every draggable's first child is its hint pointer.
inline constexpr ChildSlot kHint{"hint", 0};
// The milk bottle: the milk that empties as it pours, and its tap marker.
inline constexpr ChildSlot kMilk{"milk", 1};
inline constexpr ChildSlot kMilkMarker{"marker", 3};
// The flour bowl's flour and the red chilli's powder.
inline constexpr ChildSlot kContents{"contents", 1};
inline constexpr ChildSlot kPowder{"powder", 1};
// The potato plate's cut potato, which slides into the bowl.
inline constexpr ChildSlot kCutPotato{"potatoNew", 2};
// The green chilli plate's pieces, scattered from the first on.
inline constexpr ChildSlot kChilliRings[] = {{"rings1", 1}, {"rings2", 2}, {"rings3", 3}};
// The rolled sheet cut in two; each half ends with its folded look.
inline constexpr ChildSlot kSheet1{"pati1", 0};
inline constexpr ChildSlot kSheet2{"pati2", 1};
inline constexpr ChildSlot kSheetFolded{"folded", 1};
// The spoon's filling.
inline constexpr ChildSlot kSpoonFilling{"filling", 1};
// The filling bowl: its filling and front (sorted as it goes back), its tap area to shelf and
// table, and its back marker.
inline constexpr ChildSlot kBowlFilling{"filling", 2};
inline constexpr ChildSlot kBowlFront{"front", 3};
inline constexpr ChildSlot kBowlTap{"tapMarker", 4};
inline constexpr ChildSlot kBowlBack{"backMarker", 5};
// The oil bottle's tap marker.
inline constexpr ChildSlot kOilMarker{"marker", 1};
// The raw samosas on their plate, and where they fry in the pan (the oil layer's parent).
inline constexpr ChildSlot kRawSamosas[] = {{"samosa1", 1}, {"samosa2", 2}, {"samosa3", 3}};
inline constexpr ChildSlot kPanFrying{"frying", 0};
}  // namespace samosas

const DishFlow& samosasFlow();

}  // namespace kk
