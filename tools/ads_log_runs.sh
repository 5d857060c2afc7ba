#!/usr/bin/env bash
# Whole runs that go through every ad path, each log written to OUTDIR/NAME.log: a change to the
# ad manager that should change nothing a player sees or hears is checked by running this with
# the game before and after it and comparing the two folders (`diff -r`). The soak's memory
# figures and wall times vary from run to run and are cut out; everything else must match.
# Usage: tools/ads_log_runs.sh GAME OUTDIR
set -u
game=${1:?usage: $0 GAME OUTDIR}
out=${2:?usage: $0 GAME OUTDIR}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # name, options...
  local name=$1
  shift
  rm -rf "$tmp/prefs"
  "$game" --headless --prefs "$tmp/prefs" --seed 1 --log info "$@" >"$tmp/stdout" 2>"$tmp/stderr"
  local rc=$?
  { cat "$tmp/stderr" "$tmp/stdout"; echo "exit $rc"; } |
    sed -E 's/[0-9.]+ MiB/N MiB/g; s/in [0-9.]+ s wall/in N s wall/g' |
    sed "s|$out/|OUT/|g" >"$out/$name.log"
}

# Menu -> kitchen -> back to the menu -> another kitchen -> back, twice through a loading screen
# with an interstitial asked for.
trip="$tmp/trip.input"
printf '6.0 tap 0MainScene:uiCanvas/dish3\n12 back\n22 tap 0MainScene:uiCanvas/dish4\n28 back\n' >"$trip"
run autoplay_trip --autoplay
run autoplay_trip_plain --autoplay --families off
run autoplay_dosa_plain --autoplay --autoplay-dish 4Dosa --families off --ad-close 1
run scripted_trips --input "$trip" --seconds 40
run scripted_trips_plain --input "$trip" --seconds 40 --families off
run unfilled --input "$trip" --seconds 60 --families off --ad-fill 0
run half_filled --input "$trip" --seconds 60 --families off --ad-fill 0.5
run fail_show --autoplay --ad-fail-show --families off
run never_close --input "$trip" --seconds 40 --families off --ad-close never
run consent_denied --input "$trip" --seconds 30 --consent denied
run consent_error --input "$trip" --seconds 30 --consent error
run offline --input "$trip" --seconds 30 --offline --families off
printf '{"openDelay": 3, "closeAfter": 2}\n' >"$tmp/late.json"
run late_open --input "$trip" --seconds 40 --ads "$tmp/late.json"
run late_open_plain --input "$trip" --seconds 40 --ads "$tmp/late.json" --families off
printf '{"fill": 0, "fallbackUnfilledFirst": 2, "loadDelay": 0.3}\n' >"$tmp/fallback.json"
run fallback_only --autoplay --autoplay-dish 3Samosay --ads "$tmp/fallback.json"
# What the screen shows where the banner is placed: the menu, a loading screen with its panel,
# a kitchen on a screen wide enough for the strip beside the play area and on one that is not.
shot() {  # name, options...
  local name=$1
  shift
  run "$name" "$@" --screenshot "$out/$name.png"
}
shot shot_menu --seconds 7
shot shot_loading_panel --input "$trip" --seconds 24.2 --families off
shot shot_loading_panel_families --autoplay --seconds 200
head -n 1 "$trip" >"$tmp/to_kitchen.input"
shot shot_kitchen_wide --input "$tmp/to_kitchen.input" --seconds 13 --size 1560x720
shot shot_kitchen_narrow --input "$tmp/to_kitchen.input" --seconds 13 --size 1280x720
shot shot_kitchen_fade --autoplay --autoplay-dish 4Dosa --seconds 30 --size 1560x720
run soak --soak 0.2
run soak_plain --soak 0.2 --families off
