#!/bin/sh
# Pictures of every stage of a kitchen: the follow-the-hints player cooks SCENE headless at
# 16:9, 4:3 and 19.5:9 and saves the screen as each of its actions starts (NNN-before.png) and
# half way through it (NNN-during.png), into OUTDIR/WIDTHxHEIGHT/.
# Usage: tools/stage_shots.sh SCENE OUTDIR   (the game: $KK_GAME, else build/release/kids-kitchen)
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 SCENE OUTDIR" >&2
    exit 2
fi
scene=$1
out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
game=${KK_GAME:-$here/build/release/kids-kitchen}
if [ ! -x "$game" ]; then
    echo "$0: no game at $game (build it: cmake --preset release && cmake --build build/release, or set KK_GAME)" >&2
    exit 2
fi
status=0
for size in 1280x720 1024x768 1560x720; do
    rm -rf "$out/$size"
    mkdir -p "$out/$size"
    if "$game" --autoplay --scene "$scene" --size "$size" --stage-shots "$out/$size" >"$out/$size/actions.txt" 2>&1; then
        echo "$size: $(ls "$out/$size" | grep -c png) pictures, $(tail -n 1 "$out/$size/actions.txt")"
    else
        echo "$size: the player did not finish; see $out/$size/actions.txt" >&2
        status=1
    fi
done
exit $status
