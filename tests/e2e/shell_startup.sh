#!/usr/bin/env bash
# Start-up: the default first scene gathers consent, starts both simulated ad networks and opens
# the menu 4 s after initialising (the consent answer takes 0.5 s), whatever consent and fill say.
# The game finds its scenes and art beside its binary, from whatever folder it is started in.
. "$(dirname "$0")/lib.sh"
# The plain ad rules, which load the app-open ad at start-up.
run() { "$bin" --headless --families off --prefs "$tmp/prefs" --log info "$@" 2>&1; }

out=$(cd / && run --seconds 6) || fail "start-up run (from the root folder) exited $?: $out"
[ "$(head -n1 <<<"$out")" = "scene loaded: Startup" ] || fail "did not start in Startup: $out"
for line in "Primary ad network consent updated." "Fallback ad network: OnInitializationComplete" \
    "Interstitial ad1 loaded with response : " "Interstitial ad2 loaded with response : " \
    "Interstitial ad3 loaded with response : " "Rewarded ad loaded with response : " \
    "Loading the app open ad." "scene loaded: 0MainScene" "here1"; do
  grep -qxF -- "$line" <<<"$out" || fail "no line \"$line\": $out"
done
grep -q "^App open ad loaded with response : " <<<"$out" || fail "no app-open load line: $out"

# The menu comes 4 s after initialisation, not before.
out=$(run --seconds 4.45) || fail "short run exited $?"
grep -qx "scene loaded: 0MainScene" <<<"$out" && fail "the menu came before 4 s: $out"
out=$(run --seconds 4.55) || fail "short run exited $?"
grep -qx "scene loaded: 0MainScene" <<<"$out" || fail "no menu 4 s after initialising: $out"

# Consent refused or failing, or no ads at all: the menu opens all the same.
out=$(run --seconds 6 --consent denied) || fail "denied run exited $?"
grep -qx "scene loaded: 0MainScene" <<<"$out" || fail "no menu without consent: $out"
grep -q "Interstitial ad1 loaded" <<<"$out" && fail "ads were loaded without consent: $out"
out=$(run --seconds 6 --consent error) || fail "consent error run exited $?"
grep -qx "error: Failed to gather consent with error: Consent form could not be loaded (simulated error)." <<<"$out" ||
  fail "no consent error line: $out"
grep -qx "scene loaded: 0MainScene" <<<"$out" || fail "no menu after a consent error: $out"
grep -q "^Consent=0$" "$tmp/prefs/settings.txt" || fail "\"Consent\" = 0 not stored"
out=$(run --seconds 6 --ad-fill 0) || fail "unfilled run exited $?"
grep -qx "error: interstitial ad1 failed to load an ad with error : No fill." <<<"$out" || fail "no failed-load line: $out"
grep -qx "scene loaded: 0MainScene" <<<"$out" || fail "no menu without ads: $out"
out=$(run --seconds 6 --offline) || fail "offline run exited $?"
grep -qx "error: interstitial ad1 failed to load an ad with error : Network error: no internet connection." <<<"$out" ||
  fail "no offline load line: $out"
grep -qx "scene loaded: 0MainScene" <<<"$out" || fail "no menu offline: $out"

# Settings from a file; bad settings and bad scripts are refused before the run.
printf '{"loadDelay": 0, "consent": "granted"}' >"$tmp/ads.json"
out=$(run --seconds 4.1 --ads "$tmp/ads.json") || fail "--ads run exited $?"
grep -qx "scene loaded: 0MainScene" <<<"$out" || fail "an instant consent did not open the menu at 4 s: $out"
printf '{"fill": 7}' >"$tmp/bad.json"
err=$("$bin" --headless --seconds 1 --ads "$tmp/bad.json" 2>&1); rc=$?
[ "$rc" -eq 2 ] || fail "bad --ads exited $rc, expected 2"
grep -q 'bad value for "fill"' <<<"$err" || fail "no reason for the refused settings: $err"
printf '1 tap\n' >"$tmp/bad.txt"
err=$("$bin" --headless --seconds 1 --input "$tmp/bad.txt" 2>&1); rc=$?
[ "$rc" -eq 2 ] || fail "bad --input exited $rc, expected 2"
grep -q "line 1: tap takes one node or point" <<<"$err" || fail "no reason for the refused script: $err"
"$bin" --headless --seconds 1 --ad-fill 3 >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "--ad-fill 3 exited $rc, expected 2"

help=$("$bin" --help) || fail "--help exited $?"
for opt in --input --ads --ad-fill --ad-delay --ad-fail-show --ad-close --consent; do
  grep -q -- "^  $opt" <<<"$help" || fail "--help does not list $opt"
done
echo "shell_startup: ok"
