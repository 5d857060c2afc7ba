#!/usr/bin/env bash
# The menu reloaded by the ad manager while the settings panel pauses the game (privacy confirmed
# before the ads were initialised, consent denied) starts unpaused: its button layer comes and a
# dish tapped 20 s into the run opens the loading screen.
. "$(dirname "$0")/lib.sh"

script=$src/tests/e2e/shell_frozen_menu.input
out=$("$bin" --headless --prefs "$tmp/prefs" --input "$script" --consent denied --seconds 26 --log info 2>&1) ||
  fail "run exited $?: $out"
flow=$(scene_flow)
expected="scene loaded: Startup
scene loaded: 0MainScene
input: tap 0MainScene:uiCanvas/settingsButton
input: tap 0MainScene:settingPanel/board/privacyButton
input: tap 0MainScene:privacyPolicyPanal/board/okButton
scene loaded: 0MainScene
input: tap 0MainScene:uiCanvas/dish1
scene loaded: 1.0LoadingScene
scene loaded: 2CholayBathuray"
[ "$flow" = "$expected" ] || fail "unexpected flow:
$flow"
echo "shell_frozen_menu: ok"
