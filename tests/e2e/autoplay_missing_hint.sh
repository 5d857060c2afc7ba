#!/usr/bin/env bash
# With one hint removed from the test kitchen, the follow-the-hints player waits 30 s of game
# time, exits 1 and reports what was on screen.
set -u
bin=$3  # the game with the test kitchen registered
src=$2
fail() { echo "FAIL: $*"; exit 1; }

out=$("$bin" --headless --autoplay --scene "$src/tests/fixtures/test_kitchen_missing_hint.json" 2>&1); rc=$?
[ "$rc" -eq 1 ] || fail "autoplay exited $rc, expected 1: $out"
grep -q "nothing indicated for 30 s" <<<"$out" || fail "no reason given: $out"
for seen in "active hand: none" "hint pointers: none" \
            "interactable buttons: kitchen/shelfRight/TestKitchenDragableIngredient" "pending timed calls: "; do
  grep -qF "$seen" <<<"$out" || fail "report lacks '$seen': $out"
done
grep -q "dish complete" <<<"$out" && fail "claims the dish was completed: $out"
echo "autoplay_missing_hint: ok"
