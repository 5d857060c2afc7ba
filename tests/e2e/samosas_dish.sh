#!/usr/bin/env bash
# The follow-the-hints player cooks Samosas from start to finish: every step of the dish in its
# order, each drop on its own target, the three rubs, the filling bowl there and back, both
# sheets filled and folded twice, three samosas fried and taken out, four bites, then "dish
# complete". Started from the start-up scene it picks the dish in the menu, cooks, taps next and
# is back in the menu.
. "$(dirname "$0")/lib.sh"

cook 3Samosay

# The actions without their times, every one of them: a tap or drag that the dish asks for twice
# shows twice; a rub that takes more than one go and the bites are folded into one line each.
actions=$(played |
  sed -E 's#^tap kitchen/demo5/bite[1-4]$#tap a bite#' |
  awk '!(/^(rub |tap a bite)/ && $0 == prev) { print } { prev = $0 }')
K=kitchen
D=SamosaDragableIngredient
B=$K/fillingBowl/newPatatoMixtureBowl
expected="tap $K/demo1/milkSlot/$D/marker
drag $K/demo1/milkSlot/$D to $K/demo1/milkTarget
tap $K/demo1/milkSlot/$D/marker
drag $K/demo1/eggSlot/$D to $K/demo1/eggTarget
drag $K/demo1/saltSlot/$D to $K/demo1/saltTarget
drag $K/demo1/flourSlot/$D to $K/demo1/flourTarget
rub $K/demo1/CuttingMachine2
rub $K/demo2/rollingPin
tap $K/demo2/knife
tap $K/demo3/knifePotatoCutting
drag $K/demo3/plateSlot/$D to $K/demo3/potatoTarget
drag $K/demo3/chilliSlot/$D to $K/demo3/redMirchiTarget
drag $K/demo3/greenSlot/$D to $K/demo3/greenMirchiTarget
rub $K/demo3/doughMixer
tap $B/tapMarker
tap $B/tapMarker
drag $K/demo2/spoonSlot/$D to $K/demo2/fillingHintPos
drag $K/demo2/spoonSlot/$D to $K/demo2/fillingHintPos
tap $B/backMarker
tap $K/demo2/patiFolding1Button
tap $K/demo2/patiFolding1Button
tap $K/demo2/patiFloding2Button
tap $K/demo2/patiFloding2Button
tap $K/demo4/stoveButton
tap $K/demo4/oilSlot/$D/marker
drag $K/demo4/oilSlot/$D to $K/demo4/oilTarget
tap $K/demo4/oilSlot/$D/marker
drag $K/demo4/samosaPlateSlot/$D to $K/demo4/samosaTarget
tap $K/demo4/pan/frying/samosa2
tap $K/demo4/pan/frying/samosa1
tap $K/demo4/pan/frying/samosa3
tap a bite"
steps_are "$expected" "$actions"
bites_are 'kitchen/demo5/bite[1-4]' 4

# Through the menu and the loading screen and back.
menu_trip 3Samosay
echo "samosas_dish: ok ($last)"
