#!/usr/bin/env bash
# Nothing leaves the menu without the grown-up gate: tapping the rate button, then the settings,
# website and privacy page buttons opens no address (the gate takes the taps that follow it), its
# pictures are all there, and once it is closed the menu plays on.
. "$(dirname "$0")/lib.sh"

cat >"$tmp/ways_out.txt" <<'SCRIPT'
6.0 tap 0MainScene:uiCanvas/rateButton
6.5 tap 0MainScene:uiCanvas/settingsButton
7.0 tap 0MainScene:settingPanel/board/websiteButton
7.5 tap 0MainScene:settingPanel/board/privacyPageButton
SCRIPT
out=$("$bin" --headless --prefs "$tmp/prefs" --input "$tmp/ways_out.txt" --seconds 9 --log info 2>&1) ||
  fail "run exited $?: $out"
grep -q "open url:" <<<"$out" && fail "an address was opened: $out"
grep -qx "grown-up gate shown for market://details?id=.*" <<<"$out" || fail "no gate for the rate button: $out"
grep -qx "input: tap 0MainScene:uiCanvas/settingsButton" <<<"$out" || fail "the settings tap did not come: $out"
[ "$(grep -c "^fault: input script: line [34]: no active node .*skipped$" <<<"$out")" -eq 2 ] ||
  fail "the settings panel opened under the gate: $out"
grep -q 'image "art/ui/gate_' <<<"$out" && fail "a picture of the gate is missing: $out"

# Closed, the gate leaves the menu as it was: the settings open, then a dish opens its kitchen.
cat >"$tmp/closed.txt" <<'SCRIPT'
6.0 tap 0MainScene:uiCanvas/rateButton
7.0 tap 0MainScene:grownUpGate/panel/close
7.5 tap 0MainScene:uiCanvas/settingsButton
8.0 tap 0MainScene:settingPanel/board/closeButton
8.5 tap 0MainScene:uiCanvas/dish1
SCRIPT
out=$("$bin" --headless --prefs "$tmp/prefs" --input "$tmp/closed.txt" --seconds 14 --log info 2>&1) ||
  fail "closed run exited $?: $out"
grep -q "open url:" <<<"$out" && fail "the closed gate opened an address: $out"
grep -qx "grown-up gate left for market://details?id=.*" <<<"$out" || fail "the close control did not end the gate: $out"
grep -q "input script: line" <<<"$out" && fail "a tap after the gate found nothing: $out"
grep -qx "scene loaded: 1.0LoadingScene" <<<"$out" || fail "the dish button did not work after the gate: $out"
grep -qx "scene loaded: 2CholayBathuray" <<<"$out" || fail "the kitchen did not open after the gate: $out"

# A parent gets through: the follow-the-hints player reads the words and taps their digits on the
# pad; the store page opens once and the menu plays on.
store='market://details?id=com.kidskitchen.cooking'
printf '6.0 tap 0MainScene:uiCanvas/rateButton\n' >"$tmp/rate.txt"
out=$("$bin" --headless --prefs "$tmp/prefs-adult" --input "$tmp/rate.txt" --autoplay --seconds 10 --log info 2>&1) ||
  fail "adult run exited $?: $out"
grep -qx "grown-up gate passed for $store" <<<"$out" || fail "the player did not pass the gate: $out"
[ "$(grep -c "^open url: " <<<"$out")" -eq 1 ] || fail "not one address opened: $out"
[ "$(grep -Ec "^autoplay: [0-9.]+ s tap grownUpGate/panel/key[0-9]$" <<<"$out")" -eq 5 ] ||
  fail "the player did not tap five keys: $out"

# Three wrong digits in a row earn a wait that a restart does not end: the next run's gate shows
# its hourglass, and the player gets through once the sand has run out (--seconds counts the
# real frames, which go on under the gate).
cat >"$tmp/fail.txt" <<'SCRIPT'
6.0 tap 0MainScene:uiCanvas/rateButton
6.5 tap 0MainScene:grownUpGate/panel/key9
6.7 tap 0MainScene:grownUpGate/panel/key1
7.0 tap 0MainScene:uiCanvas/rateButton
7.5 tap 0MainScene:grownUpGate/panel/key8
7.7 tap 0MainScene:grownUpGate/panel/key1
8.0 tap 0MainScene:uiCanvas/rateButton
8.5 tap 0MainScene:grownUpGate/panel/key7
8.7 tap 0MainScene:grownUpGate/panel/key1
SCRIPT
out=$("$bin" --headless --prefs "$tmp/prefs-child" --input "$tmp/fail.txt" --seconds 10 --log info 2>&1) ||
  fail "failing run exited $?: $out"
[ "$(grep -c "^grown-up gate failed for $store$" <<<"$out")" -eq 3 ] || fail "not three failed tries: $out"
grep -qx "grown-up gate waits 60 s after 3 failed tries" <<<"$out" || fail "no wait after three failures: $out"
out=$("$bin" --headless --prefs "$tmp/prefs-child" --input "$tmp/rate.txt" --autoplay --seconds 80 --log info 2>&1) ||
  fail "run after the restart exited $?: $out"
grep -Eqx "grown-up gate shows its hourglass: (5[0-9]|6[0-9]) s to wait" <<<"$out" ||
  fail "the wait did not survive the restart: $out"
grep -qx "grown-up gate passed for $store" <<<"$out" || fail "the player did not pass after the wait: $out"
echo "shell_grown_up_gate: ok"
