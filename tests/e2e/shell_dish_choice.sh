#!/usr/bin/env bash
# The ad manager's menu reload, asked for by confirming privacy before the ads were initialised,
# replaces only the menu: a dish tapped in the meantime opens its kitchen after the loading
# screen, with no menu in between.
. "$(dirname "$0")/lib.sh"

out=$("$bin" --headless --prefs "$tmp/prefs" --input "$src/tests/e2e/shell_dish_choice.input" --consent denied \
  --seconds 20 --log info 2>&1) || fail "run exited $?: $out"
flow=$(scene_flow)
expected="scene loaded: Startup
scene loaded: 0MainScene
input: tap 0MainScene:uiCanvas/settingsButton
input: tap 0MainScene:settingPanel/board/privacyButton
input: tap 0MainScene:privacyPolicyPanal/board/okButton
input: tap 0MainScene:settingPanel/board/closeButton
input: tap 0MainScene:uiCanvas/dish3
scene loaded: 1.0LoadingScene
scene loaded: 4Dosa"
[ "$flow" = "$expected" ] || fail "unexpected flow:
$flow"
grep -q "^ad manager: the main menu load is dropped, 1.0LoadingScene has replaced" <<<"$out" ||
  fail "no line saying the menu load was dropped: $out"
echo "shell_dish_choice: ok"
