#!/usr/bin/env bash
# Resident memory of the window build: an empty scene (the window, its GL driver and the mixer
# alone), the menu, each kitchen, and a trip menu -> kitchen -> menu -> another kitchen that shows
# what a closed kitchen leaves behind. Needs xvfb-run and /usr/bin/time; takes about two minutes.
#   tools/memory_report.sh [BINARY] [LIMIT_MB]
# Prints, in MB, the peak (from /usr/bin/time -v) and the resident size once the scene has
# settled, each also as the growth over the empty scene's; exits 1 when a kitchen's settled size
# is more than LIMIT_MB (default 60) above the empty scene's, or the trip's second kitchen more
# than that above the empty scene's.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/kids-kitchen}
limit=${2:-60}
[ -x "$bin" ] || { echo "no game binary at $bin" >&2; exit 2; }
kitchens="2CholayBathuray 3Samosay 4Dosa 5VadaPau 6Baryani"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Runs the game in a virtual display; writes "SECONDS KB" samples of its resident size, two a
# second, to $tmp/samples and its peak in KB to $tmp/peak.
sample() {
    xvfb-run -a bash -c '
        /usr/bin/time -f "%M" -o "$0/peak" "$@" >"$0/log" 2>&1 &
        runner=$!
        pid=
        for _ in $(seq 50); do
            pid=$(pgrep -P "$runner" | head -1)
            [ -n "$pid" ] && break
            sleep 0.1
        done
        start=$(date +%s.%N)
        : >"$0/samples"
        while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; do
            kb=$(awk "/^VmRSS/ {print \$2}" "/proc/$pid/status" 2>/dev/null)
            [ -n "$kb" ] && echo "$(echo "$(date +%s.%N) - $start" | bc) $kb" >>"$0/samples"
            sleep 0.5
        done
        wait "$runner"' "$tmp" "$bin" --prefs "$tmp/prefs" --log error "$@"
}
# The last sample at or before second $1, in MB.
at() { awk -v t="$1" '$1 <= t {kb = $2} END {printf "%.0f", kb / 1024}' "$tmp/samples"; }
mb() { awk '{printf "%.0f", $1 / 1024}' "$tmp/peak"; }

echo '{"name": "EmptyScene", "nodes": []}' >"$tmp/EmptyScene.json"
status=0
printf '%-16s %8s %8s %10s %10s\n' scene peak settled "peak+" "settled+"
base_peak=0
base=0
for scene in "$tmp/EmptyScene.json" 0MainScene $kitchens; do
    sample --scene "$scene" --seconds 8
    peak=$(mb)
    settled=$(at 7)
    name=$(basename "$scene" .json)
    if [ "$name" = EmptyScene ]; then
        base_peak=$peak
        base=$settled
    fi
    printf '%-16s %8s %8s %10s %10s\n' "$name" "$peak" "$settled" "+$((peak - base_peak))" \
        "+$((settled - base))"
    case " $kitchens " in
        *" $name "*) [ $((settled - base)) -le "$limit" ] || status=1 ;;
    esac
done

# The trip: the first kitchen gets a button straight home (its own appears only when the dish is
# done), so the script can leave it after its pictures are up.
first=2CholayBathuray
second=6Baryani
mkdir -p "$tmp/assets/scenes"
cp "$root"/assets/scenes/*.json "$tmp/assets/scenes/"
ln -s "$root/assets/sound" "$tmp/assets/sound"
home='{"name": "memoryHome", "position": [0, 0, 0], "rect": {"size": [1.9, 1.9]}, "canvas": {"sortingOrder": 99}, "image": {"sprite": "art/ui/next.png"}, "button": {"onClick": [{"target": "memoryHomeManager", "component": "GenericFunctions", "step": "LoadSelectedScene", "arg": "0MainScene"}]}}, {"name": "memoryHomeManager", "components": [{"type": "GenericFunctions"}]},'
sed -i "0,/\"nodes\": \[/s||\"nodes\": [ $home|" "$tmp/assets/scenes/$first.json"
cat >"$tmp/trip.input" <<SCRIPT
6.0 tap 0MainScene:uiCanvas/dish1
16  tap $first:memoryHome
24  tap 0MainScene:uiCanvas/dish5
SCRIPT
sample --assets "$tmp/assets" --input "$tmp/trip.input" --seconds 36
grep -qE "scene refused|^fault: image" "$tmp/log" && { echo "trip run did not load its scenes or pictures:" >&2; cat "$tmp/log" >&2; status=1; }
echo "trip (settled MB, growth over the empty scene):"
for leg in "5.5 menu" "15.5 $first" "23.5 menu again" "35.5 $second"; do
    t=${leg%% *}
    r=$(at "$t")
    printf '  %5s s  %-18s %6s  +%s\n' "$t" "${leg#* }" "$r" "$((r - base))"
done
[ $(($(at 35.5) - base)) -le "$limit" ] || status=1
exit $status
