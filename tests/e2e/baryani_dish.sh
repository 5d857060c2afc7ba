#!/usr/bin/env bash
# The follow-the-hints player cooks Biryani from start to finish: every step of the dish in its
# order (the water, sugar and rice into the pot, the pot of rice to the shelf, the tomato, the
# onion and the meat cut, the rice drained, the stove, the oil, the vegetables, the spices, the
# drained rice and the chicken into the pot, the stir, the serving), each pour on its own target,
# four bites, then "dish complete". Started from the start-up scene it picks the dish in the
# menu, cooks, taps next and is back in the menu.
. "$(dirname "$0")/lib.sh"

cook 6Baryani

# The actions without their times; a rub that takes more than one go, and the bites, whose order
# follows the dome cover as it lifts, are folded into one line each.
actions=$(played_folded 'kitchen/demo5/bite[1-4]')
K=kitchen
D=BaryaniMakingDragableIngredient
expected="tap $K/demo1/potGroup/potLed
tap $K/demo1/waterPotSlot/$D/marker
drag $K/demo1/waterPotSlot/$D to $K/demo1/potTargetWater
tap $K/demo1/waterPotSlot/$D/marker
tap $K/demo1/potGroup/potLed/lidMarker
drag $K/demo1/sugarSlot/$D to $K/demo1/potTargetSugar
drag $K/demo1/riceSlot/$D to $K/demo1/potTargetRice
tap $K/riceBowlSlot/$D/tapArea
$cutting_board
tap $K/demo2/meatCuttingKnifeButton
tap $K/demo2/cuttedMeatButton
tap $K/riceBowlSlot/$D/tapArea
drag $K/riceBowlSlot/$D to $K/demo3/colanderTarget
tap $K/riceBowlSlot/$D/backMarker
tap $K/demo4/stoveButton
tap $K/demo4/oilSlot/$D/marker
drag $K/demo4/oilSlot/$D to $K/demo4/potTargets/oilTarget
tap $K/demo4/oilSlot/$D/marker
drag $K/demo4/vegSlot/$D to $K/demo4/potTargets/vegTarget
drag $K/demo4/masalaSlot/$D to $K/demo4/potTargets/masalaTarget
drag $K/demo4/riceBowlSlot2/$D to $K/demo4/potTargets/riceTarget
drag $K/demo4/chickenSlot/$D to $K/demo4/potTargets/chickenTarget
rub $K/demo4/spoonBaryaniMixing
drag $K/demo4/potSlot/$D to $K/demo4/servingSlot/finalBaryaniPlate/servingTarget
tap a bite"
steps_are "$expected" "$actions"
bites_are 'kitchen/demo5/bite[1-4]' 4

# Through the menu and the loading screen and back.
menu_trip 6Baryani
echo "baryani_dish: ok ($last)"
