#!/usr/bin/env bash
# A tap on a cross-promotion icon is reported to its tracking address only once the grown-up gate
# has passed. Against the sample feed server: two taps with the gate left unanswered send no
# tracking request; one tap whose gate the follow-the-hints player passes by reading its words
# sends exactly one, and so does one tap with no gate to pass (--families off).
. "$(dirname "$0")/lib.sh"

feed_server "$tmp/server.log"
scene=$src/tests/fixtures/icon_feed_menu.json
store="https://play.google.com/store/apps/details?id=com.kidskitchen.sample1"
hits() { grep -c '^tracking hit: ' "$tmp/server.log"; }

# tap_icon TAPS [OPTION...]: the icon of record 1 tapped TAPS times, late enough in game time
# for the feed and its pictures to have come over the network (the headless clock does not wait
# for it), and the game left running a while after, for any request to go out; run again with
# more time while the icon was not showing yet at the first tap.
tap_icon() {
  local taps=$1 at=50000 i
  shift
  local extra=("$@")
  for _ in 1 2 3; do
    : >"$tmp/taps.txt"
    for i in $(seq "$taps"); do echo "$((at + i)) tap uiCanvas/menuIcons/slotLeft" >>"$tmp/taps.txt"; done
    out=$("$bin" --headless --scene "$scene" --icon-feed "$url" --input "$tmp/taps.txt" \
      --seconds $((at * 2)) --log info "${extra[@]/AT/$((at + taps + 1000))}" 2>&1) || fail "run exited $?: $out"
    grep -qxF -e "grown-up gate shown for $store" -e "open url: $store" <<<"$out" && return 0
    at=$((at * 4))
  done
  fail "the icon never showed: $out"
}

tap_icon 2
[ "$(grep -cxF "grown-up gate shown for $store" <<<"$out")" -eq 1 ] || fail "one gate expected: $out"
grep -q "^open url:" <<<"$out" && fail "an address opened with the gate unanswered: $out"
sleep 0.3  # a request the game sent has landed by now
[ "$(hits)" -eq 0 ] || fail "$(hits) tracking requests with the gate unanswered: $(cat "$tmp/server.log")"

# one_hit WHAT: the store page opened once and the server got exactly one tracking hit more,
# record 1's.
before=0
one_hit() {
  [ "$(grep -cxF "open url: $store" <<<"$out")" -eq 1 ] || fail "$1: the store page did not open once: $out"
  for _ in $(seq 50); do
    [ "$(hits)" -ge $((before + 1)) ] && break
    sleep 0.1
  done
  sleep 0.3  # a second request, if one was sent, has landed too
  [ "$(hits)" -eq $((before + 1)) ] || fail "$1: $(($(hits) - before)) tracking requests instead of one:
$(cat "$tmp/server.log")"
  [ "$(grep -c '^tracking hit: 1$' "$tmp/server.log")" -eq $((before + 1)) ] ||
    fail "$1: the tracking request was not record 1's: $(cat "$tmp/server.log")"
  before=$(hits)
}

# The player takes over after the tap and passes the gate as a parent would; the run goes on
# for 1000 s of frames after the tap (AT), long enough in real time for the request to go out,
# with nothing more for the player to do (it waits, rather than giving up after 30 s).
tap_icon 1 --autoplay --autoplay-idle 5000 --seconds AT
grep -qxF "grown-up gate passed for $store" <<<"$out" || fail "the player did not pass the gate: $out"
one_hit "gate passed"
tap_icon 1 --families off
one_hit "no gate"
echo "icon_tap_gate: ok"
