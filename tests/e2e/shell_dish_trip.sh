#!/usr/bin/env bash
# A dish button leads through the loading screen to its kitchen 4 s later; the kitchen's next
# button leads back the same way. The first trip after start-up shows no interstitial, the
# second one does; the game goes on while it shows.
. "$(dirname "$0")/lib.sh"

# The trips need a kitchen with a way straight back.
quick_kitchen_assets

# The way back uses that kitchen's next button; the menu is up at 4.5 s and its buttons at 5.5 s.
cat >"$tmp/trip.txt" <<'SCRIPT'
6.0 tap 0MainScene:uiCanvas/dish3
12  tap 4Dosa:nextButton
22  tap 0MainScene:uiCanvas/dish4
SCRIPT
# The plain ad rules: the way back shows an interstitial though no dish was finished.
run() { "$bin" --headless --families off --prefs "$tmp/prefs" --assets "$tmp/assets" --input "$tmp/trip.txt" --log info "$@" 2>&1; }

out=$(run --seconds 28) || fail "trip run exited $?: $out"
trip=$(grep -E "^(scene loaded: |Interstitial opened|input: )" <<<"$out")
expected="scene loaded: Startup
scene loaded: 0MainScene
input: tap 0MainScene:uiCanvas/dish3
scene loaded: 1.0LoadingScene
scene loaded: 4Dosa
input: tap 4Dosa:nextButton
scene loaded: 1.0LoadingScene
Interstitial opened.
scene loaded: 0MainScene
input: tap 0MainScene:uiCanvas/dish4
scene loaded: 1.0LoadingScene
Interstitial opened.
scene loaded: 5VadaPau"
[ "$trip" = "$expected" ] || fail "unexpected trip:
$trip"
grep -qx "error: Int Shown" <<<"$out" || fail "the menu reached through the loading screen did not log Int Shown"

# The kitchen comes 4 s after the loading screen (which opens at about 6.1 s).
out=$(run --seconds 10.0) || fail "short run exited $?"
grep -qx "scene loaded: 4Dosa" <<<"$out" && fail "the kitchen came before 4 s"
out=$(run --seconds 10.3) || fail "short run exited $?"
grep -qx "scene loaded: 4Dosa" <<<"$out" || fail "no kitchen 4 s after the loading screen: $out"

# An ad that never closes and ads that fail to show: the trips go on all the same.
out=$(run --seconds 28 --ad-close never) || fail "never-closing run exited $?"
grep -qx "scene loaded: 0MainScene" <<<"$out" || fail "no way back with an ad open: $out"
out=$(run --seconds 28 --ad-fail-show) || fail "failing-show run exited $?"
grep -qx "error: Interstitial failed with error : The ad failed to show (simulated failure)." <<<"$out" ||
  fail "no show failure line: $out"
[ "$(grep -cx "scene loaded: 5VadaPau" <<<"$out")" -eq 1 ] || fail "the second dish was not reached: $out"
echo "shell_dish_trip: ok"
