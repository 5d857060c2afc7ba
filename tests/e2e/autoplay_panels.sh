#!/usr/bin/env bash
# The player finds the menu as a child might leave it: the settings panel open (game time stands
# still), the exit question asked. It closes the panel and answers no, and its limits and
# --seconds run on real frames, so each run ends well within a minute. A game quit by the exit
# question's yes ends the run with exit 1 and a line that says so.
. "$(dirname "$0")/lib.sh"

# run_with SCRIPT [OPTION...]: the player from the start-up scene after SCRIPT; sets out and rc.
run_with() {
  printf '%b' "$1" >"$tmp/script.input"
  shift
  out=$(timeout 60 "$bin" --headless --prefs "$tmp/prefs" --input "$tmp/script.input" --autoplay "$@" 2>&1); rc=$?
  [ "$rc" -ne 124 ] || fail "still running after 60 s: $(tail -n 3 <<<"$out")"
}

settings='6 tap 0MainScene:uiCanvas/settingsButton\n'
run_with "$settings"
[ "$rc" -eq 0 ] || fail "settings left open: exited $rc: $(tail -n 5 <<<"$out")"
grep -q '^autoplay: [0-9.]* s tap settingPanel/board/closeButton$' <<<"$out" || fail "the panel was not closed: $out"
grep -q '^back in menu: ' <<<"$(tail -n 1 <<<"$out")" || fail "no trip after the panel: $(tail -n 3 <<<"$out")"

run_with "$settings" --seconds 60
[ "$rc" -eq 0 ] || fail "settings left open, --seconds 60: exited $rc: $(tail -n 5 <<<"$out")"
grep -q '^autoplay: stopped at ' <<<"$(tail -n 1 <<<"$out")" || fail "--seconds did not end it: $(tail -n 3 <<<"$out")"

# The grown-up gate holds game time too: --seconds still ends the run.
run_with '6 tap 0MainScene:uiCanvas/rateButton\n' --seconds 20
[ "$rc" -eq 0 ] || fail "the gate left open, --seconds 20: exited $rc: $(tail -n 5 <<<"$out")"

run_with '6 back\n'
[ "$rc" -eq 0 ] || fail "exit question left open: exited $rc: $(tail -n 5 <<<"$out")"
grep -q '^autoplay: [0-9.]* s tap ExitPopBg/noButton$' <<<"$out" || fail "the exit question was not answered no: $out"

run_with '6 back\n6.5 tap 0MainScene:ExitPopBg/yesButton\n'
[ "$rc" -eq 1 ] || fail "the game quit by the exit question exited $rc: $out"
grep -Eq '^autoplay: the game was quit at [0-9.]+ s game time, before the dish was done$' <<<"$(tail -n 1 <<<"$out")" ||
  fail "no line about the quit: $out"
echo "autoplay_panels: ok"
