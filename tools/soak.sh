#!/usr/bin/env bash
# The soak: headless from the start-up scene, the follow-the-hints player goes menu, each dish,
# menu, for HOURS of game time (default 8), sent to the background every 5 minutes and offline
# 30 s of every 2 minutes, with the project's icon feed server on the loopback address. Prints the
# game's hourly lines, the wall time and the resident memory, and fails when the memory in the
# menu after the last trip is more than 2 MiB above that after hour 1's last trip (the same scene
# both times: a kitchen's size against the menu's would say nothing), or a trip fails.
# Usage: tools/soak.sh [HOURS] [GAME]   (GAME: $KK_GAME, else build/release/kids-kitchen)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:-8}
game=${2:-${KK_GAME:-$here/build/release/kids-kitchen}}
[ -x "$game" ] || { echo "$0: no game at $game" >&2; exit 2; }
# AddressSanitizer keeps freed memory in quarantine (256 MiB by default), which the resident
# memory would show as growth; a sanitizer build is measured with none. Options already set stay
# and win.
if grep -qa '__asan_init' "$game"; then
  export ASAN_OPTIONS="quarantine_size_mb=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
fi
tmp=$(mktemp -d)
python3 "$here/tools/icon_feed_server.py" --port 0 >"$tmp/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do
  grep -q '^icon feed: ' "$tmp/server.log" && break
  sleep 0.1
done
url=$(sed -n 's/^icon feed: //p' "$tmp/server.log" | head -n 1)
[ -n "$url" ] || { echo "$0: the feed server did not start" >&2; exit 2; }

/usr/bin/time -v "$game" --prefs "$tmp/prefs" --icon-feed "$url" --soak "$hours" >"$tmp/out" 2>"$tmp/err"
rc=$?
cat "$tmp/out"
grep -E 'Elapsed \(wall clock\)|Maximum resident' "$tmp/err" | sed 's/^\s*/  /'
[ "$rc" -eq 0 ] || { echo "FAIL: the soak exited $rc"; grep -v '^\s' "$tmp/err" | tail -n 5; exit 1; }
first=$(sed -nE 's/^soak: hour 1: .*, ([0-9.]+) MiB in the menu$/\1/p' "$tmp/out")
last=$(sed -nE 's/^soak: .* at the end, ([0-9.]+) MiB in the menu$/\1/p' "$tmp/out")
[ -n "$first" ] && [ -n "$last" ] || { echo "FAIL: no memory lines"; exit 1; }
awk -v a="$first" -v b="$last" 'BEGIN {
  d = b - a; printf "resident memory in the menu after a trip: hour 1 %.1f MiB, end %.1f MiB, %+.1f MiB\n", a, b, d
  exit (d > 2.0) }' || { echo "FAIL: memory grew more than 2 MiB after hour 1"; exit 1; }
grep -q '^GET /feed.json' "$tmp/server.log" || { echo "FAIL: the feed was never asked for"; exit 1; }
echo "soak: ok"
