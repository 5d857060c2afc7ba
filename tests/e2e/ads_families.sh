#!/usr/bin/env bash
# The ads' two rule profiles end to end. By default (the families rules) leaving a dish unfinished
# brings no interstitial, no app-open ad is loaded and every request goes child-directed; the
# trip back after a dish cooked to its last bite shows one. With --families off the same
# unfinished trip shows the interstitial, as the plain rules do, and no grown-up gate stands
# before the store page.
. "$(dirname "$0")/lib.sh"

# The unfinished trip needs a kitchen with a way straight back.
quick_kitchen_assets
cat >"$tmp/trip.txt" <<'SCRIPT'
6.0 tap 0MainScene:uiCanvas/dish3
12  tap 4Dosa:nextButton
SCRIPT
run() { "$bin" --headless --prefs "$tmp/prefs" --log info "$@" 2>&1; }

out=$(run --assets "$tmp/assets" --input "$tmp/trip.txt" --seconds 20) || fail "families trip exited $?: $out"
[ "$(grep -c '^scene loaded: 1.0LoadingScene$' <<<"$out")" -eq 2 ] || fail "two trips expected: $out"
grep -qx "Interstitial not shown: no dish finished since the last one." <<<"$out" ||
  fail "no line saying the unfinished dish earned no interstitial: $out"
grep -qE "^(Ad panel shown\.|Interstitial opened\.)$" <<<"$out" && fail "a full-screen ad before a finished dish: $out"
grep -q "app open ad\|App open ad" <<<"$out" && fail "an app-open ad was loaded: $out"

out=$(run --assets "$tmp/assets" --input "$tmp/trip.txt" --seconds 20 --families off) || fail "plain trip exited $?: $out"
grep -qx "Interstitial opened." <<<"$out" || fail "the plain rules showed no interstitial on the way back: $out"
grep -qx "Loading the app open ad." <<<"$out" || fail "the plain rules loaded no app-open ad: $out"

# The grown-up gate follows the same switch: the rate button opens the store page only when off.
printf '6.0 tap 0MainScene:uiCanvas/rateButton\n' >"$tmp/rate.txt"
out=$(run --input "$tmp/rate.txt" --seconds 7) || fail "families rate run exited $?: $out"
grep -q "^open url:" <<<"$out" && fail "an address opened without the gate: $out"
out=$(run --input "$tmp/rate.txt" --seconds 7 --families off) || fail "plain rate run exited $?: $out"
grep -qx "open url: market://details?id=.*" <<<"$out" || fail "the plain rules' rate button opened nothing: $out"

# A dish cooked to its last bite: the way back shows the interstitial.
out=$(run --autoplay --autoplay-dish 3Samosay) || fail "cooked trip exited $?: $out"
trip=$(grep -E "^(ad manager: a dish was finished|dish complete: |scene loaded: (1.0LoadingScene|0MainScene)|Interstitial opened\.)" <<<"$out" |
  sed -n '/^ad manager: a dish was finished$/,$p' | sed 's/ in .* s game time$//')
expected="ad manager: a dish was finished
dish complete: 3Samosay
scene loaded: 1.0LoadingScene
Interstitial opened.
scene loaded: 0MainScene"
[ "$trip" = "$expected" ] || fail "unexpected way back after the dish:
$trip"
echo "ads_families: ok"
