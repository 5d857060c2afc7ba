#!/usr/bin/env bash
# The size of the shipped game: the stripped binary and everything it loads (the rasterized
# art, the scenes, the sounds), as `cmake --install` lays them out. Prints the total and the
# largest items, how many pictures took a palette, and fails (exit 1) when the total is over the
# limit. Usage: tools/size_report.sh [BUILD_DIR]   (default build/release)
# KK_SIZE_LIMIT_MIB: the limit in MiB (default 7).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
[ -x "$build/kids-kitchen" ] || { echo "$0: no game in $build (build it first)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/kk" >/dev/null
strip "$tmp/kk/bin/kids-kitchen"
total=$(du -sb "$tmp/kk" | cut -f1)
mib() { awk -v b="$1" 'BEGIN { printf "%.2f MiB", b / 1048576 }'; }
limit_mib=${KK_SIZE_LIMIT_MIB:-7}
limit=$(awk -v m="$limit_mib" 'BEGIN { printf "%d", m * 1048576 }')
echo "total: $(mib "$total") ($total bytes), limit $limit_mib MiB"
echo "by part:"
for part in bin share/kids-kitchen/art share/kids-kitchen/assets/sound share/kids-kitchen/assets/scenes share/icons share/applications; do
  [ -e "$tmp/kk/$part" ] && printf '  %-36s %s\n' "$part" "$(mib "$(du -sb "$tmp/kk/$part" | cut -f1)")"
done
echo "largest files:"
find "$tmp/kk" -type f -printf '%s %P\n' | sort -rn | head -n 15 |
  while read -r size path; do printf '  %-56s %s\n' "$path" "$(mib "$size")"; done
# Byte 25 of a PNG is its colour type: 3 is a palette.
art=$tmp/kk/share/kids-kitchen/art
pictures=0 palette=0
while IFS= read -r -d '' f; do
  pictures=$((pictures + 1))
  [ "$(od -An -tu1 -j25 -N1 "$f" | tr -d ' ')" = 3 ] && palette=$((palette + 1))
done < <(find "$art" -name '*.png' -print0)
echo "art: $palette of $pictures pictures with a palette"
[ -d "$build/art-full" ] && echo "art before the palettes (art-full/): $(mib "$(du -sb "$build/art-full" | cut -f1)")"
if [ "$total" -gt "$limit" ]; then
  echo "over the limit of $limit_mib MiB" >&2
  exit 1
fi
