#!/usr/bin/env bash
# Hostile icon pictures end to end: the feed server of tools/ serves record 1's picture as each
# broken file (a chunk claiming near 2^31 bytes with a bad CRC, the same as a text chunk, a JPEG
# frame running past the end) or as a sound picture whose data inflate a thousandfold. Each
# headless run ends at its --seconds with exit 0 and one line naming what was wrong, within
# 10 MB of the resident memory of a run with sound pictures only, and the requests after the
# picture are served: the other icons, and the tracking hit of a tap on record 2's icon.
. "$(dirname "$0")/lib.sh"

scene=$src/tests/fixtures/icon_feed_menu.json
# Pictures and hits travel in real time while the virtual clock races (300,000 s in about a
# second; 100,000 s was too short on a loaded machine for the pictures to be asked for): record
# 2's icon is tapped every 4000 s of the first 96,000, so taps come once it is shown and the
# first of them has most of the run left for its hit to land.
# Without the grown-up gate (--families off) each tap reaches the icon, not a gate over it.
for t in $(seq 4000 4000 96000); do
  echo "$t tap icon_feed_menu:uiCanvas/menuIcons/slotRight"
done >"$tmp/tap.input"

serve() { feed_server "$tmp/server.log" "$1"; }
stop() { stop_feed_server; }

# play MODE: a headless run against the server in MODE; sets rss (KiB) and leaves its log.
play() {
  serve "$1"
  # A decoder that never ends held the game's exit: the run is bounded so a fault fails, not hangs.
  timeout 60 /usr/bin/time -f 'rss %M' -o "$tmp/time.txt" "$bin" --headless --scene "$scene" \
    --icon-feed "$url" --families off --input "$tmp/tap.input" --seconds 300000 --log error >"$tmp/game.log" 2>&1
  local rc=$?
  stop
  [ "$rc" -eq 0 ] || fail "mode $1: the run exited $rc: $(head -c 2000 "$tmp/game.log")"
  rss=$(sed -n 's/^rss //p' "$tmp/time.txt")
  for target in /icons/1.png /icons/2.png /icons/3.png; do
    grep -qx "GET $target" "$tmp/server.log" || fail "mode $1: no request for $target"
  done
  grep -qx 'tracking hit: 2' "$tmp/server.log" ||
    fail "mode $1: the tap on record 2's icon was not tracked: $(cat "$tmp/server.log")"
}

play normal
good_rss=$rss
[ -s "$tmp/game.log" ] && fail "errors in the log with sound pictures: $(cat "$tmp/game.log")"

for entry in 'lying-gama|PNG chunk "gAMA" claims 2147483632 bytes' \
             'lying-text|PNG chunk "tEXt" claims 2147483632 bytes' \
             'lying-jpeg|JPEG marker FFC0 claims 65535 bytes' \
             'inflating|'; do
  mode=${entry%%|*}
  reason=${entry#*|}
  play "$mode"
  if [ -n "$reason" ]; then
    [ "$(wc -l <"$tmp/game.log")" -eq 1 ] || fail "mode $mode: not one line in the log: $(head -c 2000 "$tmp/game.log")"
    grep -qF "icon ad 1: no picture from" "$tmp/game.log" && grep -qF "$reason" "$tmp/game.log" ||
      fail "mode $mode: the log does not say \"$reason\": $(cat "$tmp/game.log")"
  else
    [ -s "$tmp/game.log" ] && fail "mode $mode: errors in the log: $(cat "$tmp/game.log")"
  fi
  [ $((rss - good_rss)) -le 10240 ] ||
    fail "mode $mode: resident memory $rss KiB, more than 10 MB over the $good_rss KiB of sound pictures"
  echo "$mode: rss $rss KiB (sound pictures: $good_rss KiB)"
done
echo "icon_feed_hostile_pictures: ok"
