#!/usr/bin/env bash
# A full-screen ad that is slow to open never opens over a kitchen. The families rules take the
# ad panel down 3 s after it came up with no ad over it; the show it started goes with it, so
# with a network that takes 8 s to open its ads, a soak of every dish in turn sees the shows
# cancelled and no ad open between a kitchen's load and the next trip out of it.
. "$(dirname "$0")/lib.sh"

echo '{"openDelay": 8}' >"$tmp/ads.json"
out=$("$bin" --headless --prefs "$tmp/prefs" --ads "$tmp/ads.json" --soak 0.2 --log info 2>&1) ||
  fail "soak exited $?: $out"
flow=$(grep -E "^(scene loaded: |Ad panel |Interstitial (opened\.|show cancelled)|Rewarded opened|App open ad full screen content opened|Fallback ad network: OnFallbackShowStart [A-Za-z_]+$)" <<<"$out")
grep -q "^Ad panel shown\.$" <<<"$flow" || fail "no interstitial was ever asked for: $flow"
# In a kitchen: from its "scene loaded:" to the next loading screen or menu.
in_kitchen=$(awk '/^scene loaded: /{k = ($3 != "1.0LoadingScene" && $3 != "0MainScene" && $3 != "Startup"); next} k' <<<"$flow")
opened=$(grep -E "^(Interstitial opened\.|Rewarded opened\.|App open ad full screen content opened\.|Fallback ad network: OnFallbackShowStart [A-Za-z_]+$)" <<<"$in_kitchen")
[ -z "$opened" ] || fail "a full-screen ad opened over a kitchen:
$flow"
grep -q "^Interstitial show cancelled: " <<<"$flow" || fail "no late show was cancelled: $flow"
echo "ads_late_full_screen: ok"
