#!/usr/bin/env bash
# The follow-the-hints player cooks Cholay Bhotray from start to finish: every step of the dish in
# its order, each pour on its own target, the stir, seven bites, then "dish complete". Started
# from the start-up scene it picks the dish in the menu, cooks, taps next and is back in the menu,
# with the run-wide ads on screen.
. "$(dirname "$0")/lib.sh"

cook 2CholayBathuray

# The actions without their times; a rub that takes more than one go, and the bites, whose order
# follows the dome cover as it lifts, are folded into one line each.
actions=$(played_folded 'kitchen/demo4/bite[1-7]')
K=kitchen
expected="tap $K/demo1/potGroup/potLed
tap $K/demo1/waterPotSlot/waterPot/marker
drag $K/demo1/waterPotSlot/waterPot to $K/demo1/potTargetWater
tap $K/demo1/waterPotSlot/waterPot/marker
tap $K/demo1/potGroup/potLed/lidMarker
drag $K/demo1/saltSlot/salt to $K/demo1/potTargetSalt
drag $K/demo1/chickpeaPlateSlot/Pan to $K/demo1/potTargetCholay
tap $K/soakBowl/waterPot/tapArea
$cutting_board
tap $K/demo3/stoveButton
tap $K/demo3/oilSlot/waterPot/marker
drag $K/demo3/oilSlot/waterPot to $K/demo3/panTargets/oilTarget
tap $K/demo3/oilSlot/waterPot/marker
tap $K/soakBowl/waterPot/tapArea
drag $K/soakBowl/waterPot to $K/demo3/panTargets/cholayTarget
tap $K/soakBowl/waterPot/backMarker
drag $K/demo3/vegSlot/waterPot to $K/demo3/panTargets/vegTarget
drag $K/demo3/chilliSlot/waterPot to $K/demo3/panTargets/chilliTarget
drag $K/demo3/haldiSlot/waterPot to $K/demo3/panTargets/haldiTarget
drag $K/demo3/masalaSlot/waterPot to $K/demo3/panTargets/masalaTarget
rub $K/demo3/CuttingMachine2
drag $K/demo3/pan2Slot/waterPot to $K/demo3/cholayBowl/servingTarget
tap a bite"
steps_are "$expected" "$actions"
bites_are 'kitchen/demo4/bite[1-7]' 7

# Through the menu and the loading screen and back, with the banners of the ad manager showing.
menu_trip 2CholayBathuray
echo "cholay_dish: ok ($last)"
