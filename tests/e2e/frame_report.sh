#!/usr/bin/env bash
# --frame-report prints one line when the run ends: the number of frames, the median, 99th
# percentile and slowest frame time in ms, the slowest frame's scene, and what a headless run's
# times are. A run without it prints no such line.
. "$(dirname "$0")/lib.sh"

"$bin" --headless --prefs "$tmp/prefs" --scene 0MainScene --seconds 1 --frame-report \
  >"$tmp/out" 2>&1 || fail "the run exited $?: $(tail -n 3 "$tmp/out")"
line=$(grep '^frame report: ' "$tmp/out") || fail "no frame report: $(tail -n 3 "$tmp/out")"
[ "$(grep -c '^frame report: ' "$tmp/out")" = 1 ] || fail "more than one frame report"
num='[0-9]+\.[0-9]{2}'
echo "$line" | grep -Eq "^frame report: 60 frames, median $num ms, 99th percentile $num ms, slowest $num ms \(0MainScene\); headless: the engine's work in each frame" ||
  fail "the report is not of its shape: $line"
# The figures are in order: median <= 99th percentile <= slowest.
read -r median p99 slowest < <(echo "$line" | grep -Eo "$num" | head -n 3 | tr '\n' ' ')
awk -v a="$median" -v b="$p99" -v c="$slowest" 'BEGIN { exit !(a <= b && b <= c && c > 0) }' ||
  fail "the figures are out of order: $line"

# The autoplay's whole dish, headless, reports too; without the option nothing is printed.
"$bin" --headless --prefs "$tmp/prefs" --autoplay --scene 2CholayBathuray --frame-report \
  >"$tmp/dish" 2>&1 || fail "the dish exited $?: $(tail -n 3 "$tmp/dish")"
grep -Eq '^frame report: [0-9]{4,} frames, .* \((2CholayBathuray)\); headless' "$tmp/dish" ||
  fail "no frame report after the dish: $(tail -n 3 "$tmp/dish")"
"$bin" --headless --prefs "$tmp/prefs" --scene 0MainScene --seconds 1 >"$tmp/plain" 2>&1 ||
  fail "the plain run exited $?"
! grep -q 'frame report' "$tmp/plain" || fail "a frame report without --frame-report"
echo "frame report: ok ($line)"
