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
[ "$(grep -c "^error: input script: line [34]: no active node .*skipped$" <<<"$out")" -eq 2 ] ||
  fail "the settings panel opened under the gate: $out"
grep -q "image art/ui/gate_" <<<"$out" && fail "a picture of the gate is missing: $out"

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
echo "shell_grown_up_gate: ok"
