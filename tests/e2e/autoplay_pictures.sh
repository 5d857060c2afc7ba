#!/usr/bin/env bash
# Pictures of a played kitchen: --screenshot is written however the run ends (with --autoplay too,
# and when it stops early), --autoplay --seconds stops a dish that is going fine with exit 0,
# --size sets the headless screen, and tools/stage_shots.sh saves a picture around every action
# at the three screen shapes.
. "$(dirname "$0")/lib.sh"
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}'; }

out=$("$bin" --prefs "$tmp/p" --autoplay --scene 2CholayBathuray --seconds 20 --size 1560x720 --screenshot "$tmp/at20.png" 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "a dish going fine, stopped at 20 s, exited $rc: $out"
grep -q '^autoplay: stopped at 20.0 s game time, the dish still going$' <<<"$out" || fail "no stop line: $out"
[ "$(png_size "$tmp/at20.png")" = 1560x720 ] || fail "screenshot is $(png_size "$tmp/at20.png"), not 1560x720"

out=$("$bin" --prefs "$tmp/p" --autoplay --scene 2CholayBathuray --screenshot "$tmp/end.png" 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "autoplay exited $rc"
[ "$(png_size "$tmp/end.png")" = 1280x720 ] || fail "no screenshot at the end of a finished dish"

# A kitchen where the player is stuck still exits 1 before its stop time, and still leaves its picture.
out=$("$3" --prefs "$tmp/p" --autoplay --scene "$src/tests/fixtures/test_kitchen_missing_hint.json" --seconds 500 --screenshot "$tmp/stuck.png" 2>&1); rc=$?
[ "$rc" -eq 1 ] || fail "a stuck player exited $rc: $out"
[ -s "$tmp/stuck.png" ] || fail "no screenshot of the stuck run"

"$bin" --size 12x7 --headless --seconds 0 >/dev/null 2>&1 && fail "--size 12x7 accepted"

KK_GAME=$bin "$src/tools/stage_shots.sh" 2CholayBathuray "$tmp/shots" >"$tmp/log" 2>&1 || fail "stage_shots failed: $(cat "$tmp/log")"
facts=${KK_PICTURE_FACTS:-$(dirname "$bin")/kk-picture-facts}
[ -x "$facts" ] || fail "no picture checker at $facts"
hands="$(dirname "$bin")/art/cholay"
for shape in 1280x720 1024x768 1560x720; do
  dir=$tmp/shots/$shape
  n=$(grep -c '^autoplay: [0-9.]* s ' "$dir/actions.txt")
  [ "$n" -gt 20 ] || fail "$shape: only $n actions"
  [ "$(ls "$dir"/*-before.png | wc -l)" -eq "$n" ] || fail "$shape: not one picture per action"
  [ "$(png_size "$dir/001-before.png")" = "$shape" ] || fail "$shape: pictures of the wrong size"
  # What they show: no missing picture anywhere; each action leaves the screen changed for the
  # next; and the child is shown what to do: a hand (the pointing hand or a hint's) is drawn in
  # the picture of every action but the bites, which the plate itself shows.
  seen=$("$facts" clean "$dir"/*.png "$tmp/at20.png" "$tmp/end.png" 2>&1) || fail "$shape: $seen"
  i=0
  grep '^autoplay: [0-9.]* s ' "$dir/actions.txt" >"$tmp/actions"
  while read -r line; do
    i=$((i + 1))
    shot=$(printf '%s/%03d-before.png' "$dir" "$i")
    if [ "$i" -lt "$n" ]; then
      seen=$("$facts" differ "$shot" "$(printf '%s/%03d-before.png' "$dir" $((i + 1)))" 0.2) ||
        fail "$shape: the screen did not change after \"$line\": $seen"
    fi
    case $line in *" tap "*/bite[0-9]*) continue ;; esac
    read -r _ _ fit < <("$facts" hand "$shot" 1.2 "$hands"/hand.png "$hands"/hand_lift.png "$hands"/hand_tap.png)
    awk -v f="$fit" 'BEGIN { exit !(f < 32) }' || fail "$shape: no hand in the picture of \"$line\" (best fit $fit)"
  done <"$tmp/actions"
done
echo "ok"
