#pragma once
// The Vada Pau kitchen's flow: every step of its manager with what starts it and its delay, and
// the children of its nodes that the steps, the pours, the sauce spreader and the spoon rule take
// by index.
#include <cstddef>

#include "recipes/kit/dish_flow.h"

namespace kk {

namespace vadapau {
// The oil bottle.
inline constexpr ChildSlot kOilMarker{"marker", 1};  // its tap back and forth
inline constexpr ChildSlot kOilLeft{"oil", 2};  // half gone after the first pan, all after both
// The potato plate and the first pan (the parent of oilLayerInPot).
inline constexpr ChildSlot kPotatoCubes{"potatoNew", 2};  // the cut potatoes, poured into the pan
inline constexpr ChildSlot kPanFry{"fry", 3};  // the frying node, put first by the potatoes
/// The frying node once the potatoes are in: the chillies and the vegetables go into the pan's
/// first child then. Where it is at the scene's start is kPanFry, which the table checks.
inline constexpr ChildSlot kPanFrying{"fry", 0};
// The red chilli bowl, the egg and the two spoons.
inline constexpr ChildSlot kChilliPowder{"powder", 1};
inline constexpr ChildSlot kEggHint{"hint", 0};  // gone with the shell once the egg is cracked
/// The collection spoon's first child, by which the drag manager's spoon rule knows it.
inline constexpr ChildSlot kSpoonMarker{"TikiDipping1111111", 0};
inline constexpr ChildSlot kTikiOnSpoon{"tikiOnSpoon", 1};
inline constexpr ChildSlot kSauceOnSpoon{"sauceOnSpoon", 1};
// One tiki each, by the class-wide counter of its stage: in the egg bowl (tikiSpoonCollider) and
// on the coated plate (tikiCollectionCollider).
inline constexpr ChildSlot kInEgg[] = {{"inEgg1", 0}, {"inEgg2", 1}, {"inEgg3", 2}};
inline constexpr ChildSlot kCoated[] = {{"coated1", 0}, {"coated2", 1}, {"coated3", 2}};
/// The green chilli plate's chillies after its hint. The scene offers no green chilli to drag (its
/// plate is no ingredient), so the table has nothing to check them on.
inline constexpr ChildSlot kGreenChillies[] = {{"chilli1", 1}, {"chilli2", 2}, {"chilli3", 3}};

/// Slot `i` of `slots` in `parent`; nothing past the last slot (a fourth tiki).
template <size_t N>
SceneNode* nth(const ChildSlot (&slots)[N], int i, const SceneNode* parent) {
    return i >= 0 && static_cast<size_t>(i) < N ? slots[i].in(parent) : nullptr;
}
}  // namespace vadapau

const DishFlow& vadaPauFlow();

}  // namespace kk
