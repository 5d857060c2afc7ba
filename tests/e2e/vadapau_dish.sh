#!/usr/bin/env bash
# The follow-the-hints player cooks Vada Pau from start to finish: every step of the dish in its
# order (the bun, the cutting board, the filling on the first stove, the egg and the three tikis
# through each of their stages, the second stove, the sauce, the bun closed), four bites (the bun's
# top from its right edge: bite2 before bite1; then the vada, then the bun's bottom), then
# "dish complete". Started from the start-up scene it picks the dish in the menu, cooks, taps next
# and is back in the menu.
. "$(dirname "$0")/lib.sh"

cook_log=$tmp/log cook 5VadaPau --log error

# The actions without their times; a rub that takes more than one go is folded into one line (the
# spoons' repeated drags are not).
actions=$(played | awk '!(/^rub / && $0 == prev) { print } { prev = $0 }')
K=kitchen
I=VadaPauMakingDragableIngredient
oil=$K/oilSlot/$I
spoon="drag $K/demo4/spoonSlot/$I to $K/demo4/tray/trayCentre"
collect="drag $K/demo4/collectSlot/$I to $K/demo4/tikiCollectionCollider"
expected="tap $K/demo1/knifeBunCuttingButton
$cutting_board
tap $K/demo3/stoveButton
tap $oil/marker
drag $oil to $K/oilSlot/oilPourSpot
tap $oil/marker
tap $K/demo3/potatoArea/knifePotatoCutting
drag $K/demo3/potatoArea/$I to $K/demo3/panTargets/potatoTarget
drag $K/demo3/chilliSlot/$I to $K/demo3/panTargets/chilliTarget
drag $K/demo3/saltSlot/$I to $K/demo3/panTargets/saltTarget
drag $K/demo3/vegSlot/$I to $K/demo3/panTargets/vegTarget
rub $K/demo3/doughMixer
drag $K/demo4/eggSlot/$I to $K/demo4/eggBowl/eggTarget
$spoon
$spoon
$spoon
tap $K/demo4/spots/spot1
tap $K/demo4/spots/spot2
tap $K/demo4/spots/spot3
drag $K/demo4/tikis1/$I to $K/demo4/eggBowl/tikiSpoonCollider
drag $K/demo4/tikis2/$I to $K/demo4/eggBowl/tikiSpoonCollider
drag $K/demo4/tikis3/$I to $K/demo4/eggBowl/tikiSpoonCollider
$collect
$collect
$collect
tap $K/demo5/stoveButton2
tap $oil/marker
drag $oil to $K/oilSlot/oilPourSpot
tap $oil/marker
drag $K/demo5/fry1/$I to $K/demo5/panSpot1
drag $K/demo5/fry2/$I to $K/demo5/panSpot2
drag $K/demo5/fry3/$I to $K/demo5/panSpot3
drag $K/demo5/fried1/$I to $K/demo5/bunSpot1
drag $K/demo5/fried2/$I to $K/demo5/bunSpot2
drag $K/demo5/fried3/$I to $K/demo5/bunSpot3
drag $K/demo6/sauceSlot/$I to $K/demo6/bunTarget
rub $K/demo6/sauceSlot/$I
tap $K/demo6/tikiAdditionButton
tap $K/demo6/bunPlacingButton
tap $K/demo6/bitesParent/bite2
tap $K/demo6/bitesParent/bite1
tap $K/demo6/bitesParent/bite3
tap $K/demo6/bitesParent/bite4"
steps_are "$expected" "$actions"

# The bottle's name goes to the error log each time it becomes draggable: once at each stove.
logged=$(grep -c "$I\$" "$tmp/log")
[ "$logged" -eq 2 ] || fail "the oil bottle's name was logged $logged times: $(cat "$tmp/log")"

# Through the menu and the loading screen and back.
menu_trip 5VadaPau
echo "vadapau_dish: ok ($last)"
