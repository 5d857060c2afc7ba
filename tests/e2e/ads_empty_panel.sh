#!/usr/bin/env bash
# The ad panel shows only when an interstitial is ready. With no ad anywhere the loading screens
# show no panel and ask no network to show; with a fallback network that has no ad at first, its
# failed load is asked again 5 s later and the later trips show its interstitial.
. "$(dirname "$0")/lib.sh"

# The trips need a kitchen with a way straight back.
quick_kitchen_assets
# The plain ad rules: every trip after the first may show an interstitial.
run() { "$bin" --headless --families off --prefs "$tmp/prefs" --assets "$tmp/assets" --input "$src/tests/e2e/ads_trip.input" --log info --seconds 28 "$@" 2>&1; }

printf '{"fill": 0, "fallbackFill": 0}' >"$tmp/none.json"
out=$(run --ads "$tmp/none.json") || fail "run without ads exited $?: $out"
[ "$(grep -c '^scene loaded: 1.0LoadingScene$' <<<"$out")" -eq 3 ] || fail "three trips expected: $out"
grep -qx "scene loaded: 5VadaPau" <<<"$out" || fail "the last dish was not reached: $out"
grep -q "^Ad panel shown." <<<"$out" && fail "a panel was shown with no ad to show: $out"
grep -q "OnFallbackShowFailure Interstitial_Android" <<<"$out" && fail "a show was asked of a network without an ad: $out"
grep -qx "Fallback interstitial load asked again in 5 s." <<<"$out" || fail "the failed fallback load was not asked again: $out"
grep -qx "Interstitial ad1 load asked again in 10 s." <<<"$out" || fail "the slot's wait did not grow: $out"

printf '{"fill": 0, "fallbackUnfilledFirst": 2}' >"$tmp/late.json"
out=$(run --ads "$tmp/late.json") || fail "run with a late fallback exited $?: $out"
grep -q "^Fallback ad network: OnFallbackAdFailedToLoad Interstitial_Android NO_FILL" <<<"$out" ||
  fail "the fallback's first load did not fail: $out"
[ "$(grep -cx "Fallback ad network: OnFallbackShowStart Interstitial_Android" <<<"$out")" -eq 2 ] ||
  fail "the two later trips did not show the fallback's interstitial: $out"
[ "$(grep -cx "Ad panel shown." <<<"$out")" -eq 2 ] || fail "expected the panel on the two later trips: $out"
grep -q "OnFallbackShowFailure Interstitial_Android" <<<"$out" && fail "a show failed: $out"
grep -qx "scene loaded: 5VadaPau" <<<"$out" || fail "the last dish was not reached: $out"
echo "ads_empty_panel: ok"
