#!/usr/bin/env bash
# The browser build's figures beside the window build's, in one run on this machine
# (docs/performance.md, "Browser build"): the compressed size of the site, the time from the
# page's first byte to the menu's first frame against the window build's cold start, the frame
# times of a dish at real speed (Cholay Bhotray, its stirring stage the busiest) in the page and
# in the window, and the page's memory. Needs build/web/site (scripts/web --build-only) and the
# release build with its benchmarks (cmake --build --preset release, --preset bench).
#   tools/web_perf.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/web/perf}"
mkdir -p "$out"
out=$(realpath "$out")
game=build/release/kids-kitchen
echo "== the site, compressed (gzip -9, as served)"
total=0
for f in build/web/site/*.gz; do
  n=$(stat -c %s "$f"); total=$((total + n)); printf '%10d  %s\n' "$n" "$(basename "$f")"
done
printf '%10d  total (%.2f MiB; limit 8 MiB)\n' "$total" "$(echo "$total / 1048576" | bc -l)"
echo "== the window build: Cholay Bhotray at real speed, and its busiest draw (Xvfb, Mesa)"
xvfb-run -a "$game" --autoplay --window --scene 2CholayBathuray --log info 2>&1 | grep -E "^window ran|^dish complete"
xvfb-run -a build/release/kk_bench --benchmark_filter='BM_CholayBusiestDrawWindow' 2>/dev/null | grep '^BM_'
starts=()
for i in 1 2 3 4 5; do
  s=$(date +%s.%N); xvfb-run -a "$game" --scene 0MainScene --seconds 0 >/dev/null 2>&1; e=$(date +%s.%N)
  starts+=("$(echo "$e - $s" | bc -l)")
done
echo "cold start to the menu's first frame, with xvfb-run's own start (s): ${starts[*]}"
echo "== the page: the same dish at real speed, the first frame, memory (Chromium, SwiftShader)"
(cd tests/web && KK_WEB_ONLY=firstFrame,realSpeed node run.js ../../build/web/site ../.. "../../$game" "$out") | tail -3
