#!/usr/bin/env bash
# The size of the shipped game: the stripped binary and everything it loads (the rasterized
# art, the scenes, the sounds), as `cmake --install` lays them out. Prints the total and the
# largest items. Usage: tools/size_report.sh [BUILD_DIR]   (default build/release)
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
echo "total: $(mib "$total") ($total bytes)"
echo "by part:"
for part in bin share/kids-kitchen/art share/kids-kitchen/assets/sound share/kids-kitchen/assets/scenes share/icons share/applications; do
  [ -e "$tmp/kk/$part" ] && printf '  %-36s %s\n' "$part" "$(mib "$(du -sb "$tmp/kk/$part" | cut -f1)")"
done
echo "largest files:"
find "$tmp/kk" -type f -printf '%s %P\n' | sort -rn | head -n 15 |
  while read -r size path; do printf '  %-56s %s\n' "$path" "$(mib "$size")"; done
