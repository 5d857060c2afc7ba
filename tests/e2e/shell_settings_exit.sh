#!/usr/bin/env bash
# Both sound switches are kept across runs; the back key asks only when no panel blocks it, and
# the tick ends the game with exit code 0.
. "$(dirname "$0")/lib.sh"

cat >"$tmp/off.txt" <<'SCRIPT'
6.0 tap 0MainScene:uiCanvas/settingsButton
6.5 back                                        # the settings panel blocks the question
6.6 tap 0MainScene:settingPanel/board/soundButton
7.0 tap 0MainScene:settingPanel/board/musicButton
7.5 tap 0MainScene:settingPanel/board/closeButton
8.0 back
9.0 tap 0MainScene:ExitPopBg/yesButton
30  tap 0MainScene:uiCanvas/dish1              # never reached: the game has ended
SCRIPT
out=$("$bin" --headless --prefs "$tmp/prefs" --input "$tmp/off.txt" --seconds 60 --log info 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "the tick exited $rc, expected 0: $out"
[ "$(grep -cx "Exit Button Pressed" <<<"$out")" -eq 1 ] || fail "expected one exit question: $out"
grep -qx "input: tap 0MainScene:uiCanvas/dish1" <<<"$out" && fail "the game went on after the tick: $out"
grep -qx "here1" <<<"$out" || fail "the first run did not start with effects on: $out"
grep -q "^SoundStatusIsOff=1$" "$tmp/prefs/settings.txt" || fail "effects off not stored"
grep -q "^BGSoundStatusIsOff=1$" "$tmp/prefs/settings.txt" || fail "music off not stored"

out=$("$bin" --headless --prefs "$tmp/prefs" --seconds 6 --log info 2>&1) || fail "second run exited $?"
grep -qx "here2" <<<"$out" || fail "effects were not off in the second run: $out"

# The cross keeps the game going.
printf '6 back\n6.5 tap 0MainScene:ExitPopBg/noButton\n7 tap 0MainScene:uiCanvas/dish3\n' >"$tmp/no.txt"
out=$("$bin" --headless --prefs "$tmp/prefs" --input "$tmp/no.txt" --seconds 8 --log info 2>&1) || fail "no run exited $?"
grep -qx "scene loaded: 1.0LoadingScene" <<<"$out" || fail "the menu did not work after the cross: $out"

# A preferences folder that cannot be written: the switches still work for the run.
mkdir -p "$tmp/ro" && chmod 500 "$tmp/ro"
if [ ! -w "$tmp/ro" ]; then
  printf '6 tap 0MainScene:uiCanvas/settingsButton\n6.5 tap 0MainScene:settingPanel/board/soundButton\n' >"$tmp/ro.txt"
  out=$("$bin" --headless --prefs "$tmp/ro/prefs" --input "$tmp/ro.txt" --seconds 7 --log info 2>&1) ||
    fail "read-only run exited $?: $out"
  grep -qx "scene loaded: 0MainScene" <<<"$out" || fail "no menu with an unwritable folder: $out"
fi
chmod 700 "$tmp/ro"
echo "shell_settings_exit: ok"
