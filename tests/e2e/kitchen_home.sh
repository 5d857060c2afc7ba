#!/usr/bin/env bash
# Every kitchen has a way home that needs no finished dish: the back key and a tap on the home
# button each go to the menu through the loading screen, once, and under the families rules that
# trip brings no interstitial (no dish was eaten). Back and home pressed together, or twice, make
# one trip.
. "$(dirname "$0")/lib.sh"

run() { "$bin" --headless --prefs "$tmp/prefs" --log info "$@" 2>&1; }
# The scene loads and ad lines from the kitchen on.
trip() { grep -E '^(scene loaded: |home: |Interstitial |Ad panel shown\.)' <<<"$1" | sed -n "/^scene loaded: $2\$/,\$p"; }

dish=0
for k in 2CholayBathuray 3Samosay 4Dosa 5VadaPau 6Baryani; do
  dish=$((dish + 1))
  expected="scene loaded: $k
home: back to the menu
scene loaded: 1.0LoadingScene
Interstitial not shown: no dish finished since the last one.
scene loaded: 0MainScene"
  for how in back "tap $k:kitchen/home"; do
    printf '6.0 tap 0MainScene:uiCanvas/dish%s\n12 %s\n' "$dish" "$how" >"$tmp/in.txt"
    out=$(run --input "$tmp/in.txt" --seconds 19) || fail "$k, $how: exited $?: $out"
    got=$(trip "$out" "$k")
    [ "$got" = "$expected" ] || fail "$k, $how: unexpected way home:
$got"
  done
done

# Back and the home button in one frame, then both again on the way: one trip.
printf '6.0 tap 0MainScene:uiCanvas/dish3\n12 back\n12 tap 4Dosa:kitchen/home 0\n12.2 back\n12.3 tap 4Dosa:kitchen/home\n' >"$tmp/in.txt"
out=$(run --input "$tmp/in.txt" --seconds 19) || fail "double trip exited $?: $out"
[ "$(grep -c '^scene loaded: 1.0LoadingScene$' <<<"$out")" -eq 2 ] || fail "more than one trip home: $out"
[ "$(grep -c '^home: back to the menu$' <<<"$out")" -eq 1 ] || fail "home asked for twice: $out"
grep -q '^scene loaded: 0MainScene$' <<<"$(sed -n '/^home: /,$p' <<<"$out")" || fail "not back in the menu: $out"
echo "kitchen_home: ok"
