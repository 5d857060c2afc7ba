#!/usr/bin/env bash
# Each dish cooked by the follow-the-hints player with the information log and the sound log on
# and seed 1 prints exactly the lines kept in tests/e2e/dish_logs/SCENE.log: a reshaping of the
# game's code changes nothing a child sees or hears, line for line. After a change meant to alter
# a dish, write the logs anew with `tests/e2e/dish_logs.sh GAME SRC --update` and read the diff.
. "$(dirname "$0")/lib.sh"

update=no
[ "${3:-}" = "--update" ] && update=yes
status=0
for scene in 2CholayBathuray 3Samosay 4Dosa 5VadaPau 6Baryani; do
  kept="$src/tests/e2e/dish_logs/$scene.log"
  "$bin" --headless --prefs "$tmp/prefs-$scene" --autoplay --scene "$scene" --log info --log-sounds \
    --seed 1 >"$tmp/$scene.log" 2>&1 || fail "$scene: autoplay exited $?: $(tail -n 3 "$tmp/$scene.log")"
  if [ "$update" = yes ]; then
    cp "$tmp/$scene.log" "$kept"
  elif ! diff -u "$kept" "$tmp/$scene.log" >"$tmp/$scene.diff"; then
    echo "FAIL: $scene's log differs from $kept:"
    head -n 40 "$tmp/$scene.diff"
    status=1
  fi
done
exit $status
