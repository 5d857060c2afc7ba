#!/usr/bin/env bash
# The follow-the-hints player cooks Cholay Bhotray from start to finish: every step of the dish in
# its order, each pour on its own target, the stir, seven bites, then "dish complete". Started
# from the start-up scene it picks the dish in the menu, cooks, taps next and is back in the menu,
# with the run-wide ads on screen.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$bin" --headless --prefs "$tmp/prefs" --autoplay --scene 2CholayBathuray 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "autoplay exited $rc: $out"
last=$(tail -n 1 <<<"$out")
grep -Eq '^dish complete: 2CholayBathuray in [0-9]+\.[0-9] s game time$' <<<"$last" || fail "last line is not dish complete: $out"

# The actions without their times; a rub that takes more than one go, and the bites, whose order
# follows the dome cover as it lifts, are folded into one line each.
actions=$(sed -En 's/^autoplay: [0-9]+\.[0-9] s //p' <<<"$out" |
  sed -E 's#^tap kitchen/demo4/bite[1-7]$#tap a bite#' | uniq)
K=kitchen
expected="tap $K/demo1/potGroup/potLed
tap $K/demo1/waterPotSlot/waterPot/marker
drag $K/demo1/waterPotSlot/waterPot to $K/demo1/potTargetWater
tap $K/demo1/waterPotSlot/waterPot/marker
tap $K/demo1/potGroup/potLed/lidMarker
drag $K/demo1/saltSlot/salt to $K/demo1/potTargetSalt
drag $K/demo1/chickpeaPlateSlot/Pan to $K/demo1/potTargetCholay
tap $K/soakBowl/waterPot/tapArea
tap $K/demo2/tomato
tap $K/demo2/cuttingKnife
tap $K/demo2/cuttedTomato
tap $K/demo2/onion
tap $K/demo2/cuttingKnife
tap $K/demo2/cuttedOnion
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
[ "$actions" = "$expected" ] || fail "the dish did not go step by step:
$(diff <(echo "$expected") <(echo "$actions"))"
bites=$(grep -Ec '^autoplay: [0-9]+\.[0-9] s tap kitchen/demo4/bite[1-7]$' <<<"$out")
[ "$bites" -eq 7 ] || fail "$bites bites instead of 7: $out"

# Through the menu and the loading screen and back, with the banners of the ad manager showing.
out=$("$bin" --headless --prefs "$tmp/prefs2" --autoplay --autoplay-dish 2CholayBathuray 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "the trip through the menu exited $rc: $out"
grep -Eq '^dish complete: 2CholayBathuray in [0-9]+\.[0-9] s game time$' <<<"$out" || fail "no dish complete on the trip: $out"
grep -Eq '^back in menu: 0MainScene' <<<"$out" || fail "not back in the menu: $out"
echo "cholay_dish: ok ($last)"
