#!/usr/bin/env bash
# A clumsy child in every kitchen: for the first 40 s of game time it taps at random, taps
# quickly, presses long, drags across the screen and onto wrong things, lets go half way, uses
# two fingers and taps one thing again and again (never back or home: they leave the kitchen);
# then the follow-the-hints player takes over and must finish the dish. Nothing may be lost or
# doubled: the ingredients dropped in are those of an undisturbed run, each bite is counted once.
# KK_CLUMSY_SEEDS picks the seeds (default: two per kitchen; the closing notes record a 20-seed
# run).
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
seeds=${KK_CLUMSY_SEEDS:-"1 2"}
kitchens="2CholayBathuray 3Samosay 4Dosa 5VadaPau 6Baryani"

for k in $kitchens; do
  "$bin" --prefs "$tmp/p" --autoplay --scene "$k" --log info >"$tmp/$k.clean" 2>&1 || fail "$k: the undisturbed run failed"
  grep '^dropped: ' "$tmp/$k.clean" | sort >"$tmp/$k.drops"
  bites=$(grep -c '^bite [0-9]* of ' "$tmp/$k.clean")
  [ -s "$tmp/$k.drops" ] && [ "$bites" -gt 0 ] || fail "$k: the undisturbed run shows no drops or bites"
  for s in $seeds; do
    out="$tmp/$k.$s"
    timeout 120 "$bin" --prefs "$tmp/p" --scene "$k" --clumsy "$s" --log info >"$out" 2>&1; rc=$?
    [ "$rc" -eq 0 ] || fail "$k seed $s: exited $rc: $(tail -n 5 "$out")"
    grep -q "^dish complete: $k in " "$out" || fail "$k seed $s: no dish complete"
    [ "$(grep -c '^clumsy: ' "$out")" -gt 10 ] || fail "$k seed $s: the clumsy child hardly played"
    grep '^dropped: ' "$out" | sort | diff "$tmp/$k.drops" - >"$tmp/diff" ||
      fail "$k seed $s: ingredients lost or doubled (< undisturbed, > clumsy):
$(cat "$tmp/diff")"
    got=$(grep '^bite [0-9]* of ' "$out" | sed -E 's/^bite ([0-9]+) of .*/\1/' | tr '\n' ' ')
    want=$(seq 1 "$bites" | tr '\n' ' ')
    [ "$got" = "$want" ] || fail "$k seed $s: bites counted $got, want $want"
  done
done
echo "ok: $(echo $kitchens | wc -w) kitchens x $(echo $seeds | wc -w) seeds"
