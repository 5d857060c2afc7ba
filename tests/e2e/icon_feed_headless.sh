#!/usr/bin/env bash
# The icon feed end to end: the sample feed server of tools/ on 127.0.0.1 and the game, headless,
# started with --icon-feed. The feed and the picture of every active record are fetched and used
# without an error; a feed that lists other records first still gives the menu's; with --offline
# nothing is asked for; an address that is not http(s) is refused.
. "$(dirname "$0")/lib.sh"

feed_server "$tmp/server.log"
scene=$src/tests/fixtures/icon_feed_menu.json

out=$("$bin" --headless --scene "$scene" --icon-feed "$url" --seconds 20000 --log error 2>&1) || fail "run exited $?: $out"
for target in /feed.json /icons/1.png /icons/2.png /icons/3.png; do
  grep -qx "GET $target" "$tmp/server.log" || fail "no request for $target: $(cat "$tmp/server.log")"
done
grep -qx "GET /icons/4.png" "$tmp/server.log" && fail "the inactive record's picture was fetched"
[ "$(grep -c '^GET /feed.json$' "$tmp/server.log")" -eq 1 ] || fail "the feed was asked for more than once"
[ -z "$out" ] || fail "errors in the log: $out"

before=$(grep -c '^GET ' "$tmp/server.log")
"$bin" --headless --scene "$scene" --icon-feed "$url" --offline --seconds 30 --log error >/dev/null 2>&1 || fail "offline run failed"
[ "$(grep -c '^GET ' "$tmp/server.log")" -eq "$before" ] || fail "an offline run made requests"

# A feed whose first records are others than the menu's (7, 8, 9, then 1, 2, 3): the menu's are
# the ones kept, and their pictures the ones fetched.
first=$url
feed_server "$tmp/unordered.log" unordered
url2=$url
url=$first
out=$("$bin" --headless --scene "$scene" --icon-feed "$url2" --seconds 20000 --log error 2>&1) || fail "unordered run exited $?: $out"
for target in /icons/1.png /icons/2.png /icons/3.png; do
  grep -qx "GET $target" "$tmp/unordered.log" || fail "no request for $target of the unordered feed: $(cat "$tmp/unordered.log")"
done
grep -qE "^GET /icons/[789]\.png$" "$tmp/unordered.log" && fail "records no slot shows were kept: $(cat "$tmp/unordered.log")"

"$bin" --headless --scene "$scene" --icon-feed "ftp://127.0.0.1/feed" --seconds 1 >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "a non-http feed address exited $rc, expected 2"
"$bin" --help | grep -q -- '^  --icon-feed URL' || fail "--help does not list --icon-feed"
echo "icon_feed_headless: ok"
