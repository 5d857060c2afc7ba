#!/usr/bin/env bash
# The follow-the-hints player cooks Samosas from start to finish: every step of the dish in its
# order, each drop on its own target, the three rubs, the filling bowl there and back, both
# sheets filled and folded twice, three samosas fried and taken out, four bites, then "dish
# complete". Started from the start-up scene it picks the dish in the menu, cooks, taps next and
# is back in the menu.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$bin" --headless --prefs "$tmp/prefs" --autoplay --scene 3Samosay 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "autoplay exited $rc: $out"
last=$(tail -n 1 <<<"$out")
grep -Eq '^dish complete: 3Samosay in [0-9]+\.[0-9] s game time$' <<<"$last" || fail "last line is not dish complete: $out"

# The actions without their times, every one of them: a tap or drag that the dish asks for twice
# shows twice; a rub that takes more than one go and the bites are folded into one line each.
actions=$(sed -En 's/^autoplay: [0-9]+\.[0-9] s //p' <<<"$out" |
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
[ "$actions" = "$expected" ] || fail "the dish did not go step by step:
$(diff <(echo "$expected") <(echo "$actions"))"
bites=$(grep -Ec '^autoplay: [0-9]+\.[0-9] s tap kitchen/demo5/bite[1-4]$' <<<"$out")
[ "$bites" -eq 4 ] || fail "$bites bites instead of 4: $out"

# Through the menu and the loading screen and back.
out=$("$bin" --headless --prefs "$tmp/prefs2" --autoplay --autoplay-dish 3Samosay 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "the trip through the menu exited $rc: $out"
grep -Eq '^dish complete: 3Samosay in [0-9]+\.[0-9] s game time$' <<<"$out" || fail "no dish complete on the trip: $out"
grep -Eq '^back in menu: 0MainScene' <<<"$out" || fail "not back in the menu: $out"
echo "samosas_dish: ok ($last)"
