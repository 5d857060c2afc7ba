#!/usr/bin/env bash
# Button clicks are heard whenever effects are on: the settings button's click is not muted by
# the pause it starts, the buttons of the paused panel click at full volume, and with effects
# switched off the click is silent. Read from the sound log of a headless run.
. "$(dirname "$0")/lib.sh"

out=$("$bin" --headless --prefs "$tmp/prefs" --input "$src/tests/e2e/shell_clicks.input" --log-sounds \
  --seconds 10 --log info 2>&1) || fail "run exited $?: $out"
seen=$(grep -E "^(input: tap|sound: sound/click.ogg|sound: buttonclick volume)" <<<"$out")
expected="input: tap 0MainScene:uiCanvas/settingsButton
sound: sound/click.ogg on buttonclick at volume 1.00
input: tap 0MainScene:settingPanel/board/privacyButton
sound: sound/click.ogg on buttonclick at volume 1.00
input: tap 0MainScene:privacyPolicyPanal/board/okButton
sound: sound/click.ogg on buttonclick at volume 1.00
input: tap 0MainScene:settingPanel/board/closeButton
sound: sound/click.ogg on buttonclick at volume 1.00
input: tap 0MainScene:uiCanvas/settingsButton
sound: sound/click.ogg on buttonclick at volume 1.00
input: tap 0MainScene:settingPanel/board/soundButton
sound: buttonclick volume 0.00
input: tap 0MainScene:settingPanel/board/closeButton
sound: sound/click.ogg on buttonclick at volume 0.00"
[ "$seen" = "$expected" ] || fail "unexpected clicks:
$seen"
# The pause silenced the game's sounds all the same.
grep -qx "sound: loop1 volume 0.00" <<<"$out" || fail "the pause did not silence the stove: $out"
"$bin" --help | grep -q -- '^  --log-sounds' || fail "--help does not list --log-sounds"
echo "shell_clicks: ok"
