#!/usr/bin/env bash
# With --autoplay and --input, the script plays first and the follow-the-hints player takes over
# once its last line has run: after a quick tap (pressed and released in one frame) on the
# pitcher, first before it is armed and then once it is armed and hinted, the dish still
# finishes.
. "$(dirname "$0")/lib.sh"

K=2CholayBathuray:kitchen/demo1
printf '2.0 tap %s/waterPotSlot/waterPot 0\n' "$K" >"$tmp/early"
printf '%s\n' "# the lid, the pitcher's marker, then a quick tap on the lifted pitcher" \
  "1.0 tap $K/potGroup/potLed" \
  "1.5 tap $K/waterPotSlot/waterPot/marker" \
  "4.0 tap $K/waterPotSlot/waterPot 0" >"$tmp/armed"

for script in early armed; do
  out=$("$bin" --headless --prefs "$tmp/prefs-$script" --autoplay --scene 2CholayBathuray \
    --input "$tmp/$script" 2>&1); rc=$?
  [ "$rc" -eq 0 ] || fail "$script: autoplay exited $rc: $out"
  first=$(grep -m1 '^autoplay: ' <<<"$out")
  grep -Eq '^autoplay: [0-9]+\.[0-9] s the input script has run; following the hints from here$' \
    <<<"$first" || fail "$script: the player acted before the script had run: $out"
  last=$(tail -n 1 <<<"$out")
  grep -Eq '^dish complete: 2CholayBathuray in [0-9]+\.[0-9] s game time$' <<<"$last" ||
    fail "$script: last line is not dish complete: $out"
done
# The quick tap let the armed pitcher go: it is hinted again 2 s later and dragged from there.
grep -Eq '^autoplay: 6\.0 s drag kitchen/demo1/waterPotSlot/waterPot to kitchen/demo1/potTargetWater$' \
  <<<"$out" || fail "the pitcher was not hinted again 2 s after the quick tap: $out"
echo "autoplay_after_script: ok ($last)"
