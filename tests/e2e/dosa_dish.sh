#!/usr/bin/env bash
# The follow-the-hints player cooks Dosa from start to finish: every step of the dish in its order,
# each pour on its own target, the masher, the filling mixer and the spreader, three bites, then
# "dish complete". Started from the start-up scene it picks the dish in the menu, cooks, taps next
# and is back in the menu.
. "$(dirname "$0")/lib.sh"

cook 4Dosa

# The actions without their times; a rub that takes more than one go, and the bites, are folded
# into one line each.
actions=$(played_folded 'kitchen/demo6/bite[1-3]')
K=kitchen
I=DosaMakingDragableIngredient
expected="tap $K/demo1/oldBowlOfRice/potLed
tap $K/demo1/waterPotSlot/$I/marker
drag $K/demo1/waterPotSlot/$I to $K/demo1/waterTarget
tap $K/demo1/waterPotSlot/$I/marker
tap $K/demo1/oldBowlOfRice/potLed/lidMarker
drag $K/demo1/sugarSlot/$I to $K/demo1/sugarTarget
drag $K/demo1/riceSlot/$I to $K/demo1/riceTarget
drag $K/demo1/lentilSlot/$I to $K/demo1/lentilTarget
rub $K/demo1/riceMesher
drag $K/demo1/batterSlot/$I to $K/demo1/garviTarget
tap $K/clayPot/garviOfDosa/tapMarker
$cutting_board
tap $K/demo4/stoveButton
tap $K/oilSlot/$I/marker
drag $K/oilSlot/$I to $K/oilAim
tap $K/oilSlot/$I/marker
tap $K/demo4/knifePotatoCutting
drag $K/demo4/potatoSlot/$I to $K/demo4/panTargets/potatoTarget
drag $K/demo4/chilliSlot/$I to $K/demo4/panTargets/chilliTarget
drag $K/demo4/greenChilliSlot/$I to $K/demo4/panTargets/greenTarget
drag $K/demo4/saltSlot/$I to $K/demo4/panTargets/saltTarget
drag $K/demo4/vegSlot/$I to $K/demo4/panTargets/vegTarget
rub $K/demo4/doughMixer
tap $K/demo5/stoveButton2
tap $K/oilSlot/$I/marker
drag $K/oilSlot/$I to $K/oilAim
tap $K/oilSlot/$I/marker
drag $K/demo5/ladleSlot/$I to $K/demo5/dosaTargets/batterTarget
rub $K/demo5/dosaSpreadingDoi
drag $K/demo5/fillingSlot/$I to $K/demo5/dosaTargets/fillingTarget
drag $K/demo5/tomatoSlot/$I to $K/demo5/dosaTargets/tomatoTarget
drag $K/demo5/onionSlot/$I to $K/demo5/dosaTargets/onionTarget
tap $K/demo5/dosaFoldingButton
tap $K/demo5/finalDosaCollectionButton
tap a bite"
steps_are "$expected" "$actions"
bites_are 'kitchen/demo6/bite[1-3]' 3

# Through the menu and the loading screen and back.
menu_trip 4Dosa
echo "dosa_dish: ok ($last)"
