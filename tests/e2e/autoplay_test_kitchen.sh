#!/usr/bin/env bash
# The follow-the-hints player finishes the test kitchen: drags, a tap, a rub and the bites, then
# "dish complete:" and exit code 0.
set -u
bin=$3  # the game with the test kitchen registered
src=$2
fail() { echo "FAIL: $*"; exit 1; }

out=$(cd "$src" && "$bin" --headless --autoplay --scene tests/fixtures/test_kitchen.json 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "autoplay exited $rc: $out"
for action in "drag kitchen/shelfLeft/TestKitchenDragableIngredient to kitchen/pot" \
              "drag kitchen/shelfRight/TestKitchenDragableIngredient to kitchen/bowl" \
              "tap kitchen/stoveKnob" "rub kitchen/spoon" "tap plate/bite1"; do
  grep -Eq "^autoplay: [0-9]+\.[0-9] s $action\$" <<<"$out" || fail "no line for '$action': $out"
done
last=$(tail -n 1 <<<"$out")
grep -Eq '^dish complete: test_kitchen in [0-9]+\.[0-9] s game time$' <<<"$last" || fail "last line is not dish complete: $out"
echo "autoplay_test_kitchen: ok ($last)"
