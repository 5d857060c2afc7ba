#!/usr/bin/env bash
# Every dish cooked by the follow-the-hints player (two seeds) with the sound log on: every drag
# picks its ingredient up with a sound, every drop sounds like what falls (a splash of a liquid,
# a puff of a powder, pieces that plop), everything carried back home is put back with a sound,
# no two cheers in a row are the same voice, and only oil pours with the oil's clip.
. "$(dirname "$0")/lib.sh"

# What each drop is, by the slot its ingredient sits in: splash, puff or plop.
declare -A drop_kind=(
  [2CholayBathuray/waterPotSlot]=splash [2CholayBathuray/oilSlot]=splash
  [2CholayBathuray/pan2Slot]=splash [2CholayBathuray/saltSlot]=puff
  [2CholayBathuray/chilliSlot]=puff [2CholayBathuray/haldiSlot]=puff
  [2CholayBathuray/masalaSlot]=plop [2CholayBathuray/soakBowl]=plop
  [2CholayBathuray/chickpeaPlateSlot]=plop [2CholayBathuray/vegSlot]=plop
  [3Samosay/milkSlot]=splash [3Samosay/oilSlot]=splash [3Samosay/flourSlot]=puff
  [3Samosay/saltSlot]=puff [3Samosay/chilliSlot]=puff [3Samosay/eggSlot]=plop
  [3Samosay/greenSlot]=plop [3Samosay/plateSlot]=plop [3Samosay/samosaPlateSlot]=plop
  [3Samosay/spoonSlot]=plop
  [4Dosa/waterPotSlot]=splash [4Dosa/oilSlot]=splash [4Dosa/batterSlot]=splash
  [4Dosa/ladleSlot]=splash [4Dosa/sugarSlot]=puff [4Dosa/saltSlot]=puff [4Dosa/chilliSlot]=puff
  [4Dosa/riceSlot]=plop [4Dosa/lentilSlot]=plop [4Dosa/potatoSlot]=plop
  [4Dosa/greenChilliSlot]=plop [4Dosa/vegSlot]=plop [4Dosa/fillingSlot]=plop
  [4Dosa/tomatoSlot]=plop [4Dosa/onionSlot]=plop
  [5VadaPau/oilSlot]=splash [5VadaPau/sauceSlot]=splash [5VadaPau/saltSlot]=puff
  [5VadaPau/chilliSlot]=puff [5VadaPau/potatoArea]=plop [5VadaPau/vegSlot]=plop
  [5VadaPau/eggSlot]=plop [5VadaPau/spoonSlot]=plop [5VadaPau/collectSlot]=plop
  [5VadaPau/tikis1]=plop [5VadaPau/tikis2]=plop [5VadaPau/tikis3]=plop
  [5VadaPau/fry1]=plop [5VadaPau/fry2]=plop [5VadaPau/fry3]=plop
  [5VadaPau/fried1]=plop [5VadaPau/fried2]=plop [5VadaPau/fried3]=plop
  [6Baryani/waterPotSlot]=splash [6Baryani/oilSlot]=splash [6Baryani/sugarSlot]=puff
  [6Baryani/masalaSlot]=plop [6Baryani/riceSlot]=plop [6Baryani/riceBowlSlot]=plop
  [6Baryani/riceBowlSlot2]=plop [6Baryani/vegSlot]=plop [6Baryani/chickenSlot]=plop
  [6Baryani/potSlot]=plop
)
voices='sound/(great_job|hooray|well_done|wow|yummy|yay|super|amazing|you_did_it|delicious|fantastic)\.ogg'

for seed in 1 2; do
  for scene in 2CholayBathuray 3Samosay 4Dosa 5VadaPau 6Baryani; do
    log="$tmp/$scene-$seed.log"
    "$bin" --headless --prefs "$tmp/prefs" --autoplay --scene "$scene" --log info --log-sounds \
      --seed "$seed" >"$log" 2>&1 || fail "$scene (seed $seed): autoplay exited $?: $(tail -n 3 "$log")"
    # One pass over the log: each action from its "autoplay:" line to the next.
    problems=$(awk -v scene="$scene" -v kinds="$(for k in "${!drop_kind[@]}"; do echo "$k=${drop_kind[$k]}"; done)" -v voices="$voices" '
      BEGIN { n = split(kinds, a, "\n"); for (i = 1; i <= n; i++) { split(a[i], kv, "="); kind[kv[1]] = kv[2] } }
      function close_action() {
        if (drag && !picked) print "no pick-up sound for: " action
        if (drag && drops == 0 && !putback) print "no put-back sound for a drag let go: " action
        drag = 0; picked = 0; putback = 0; drops = 0
      }
      /^autoplay: / { close_action(); action = $0; drag = ($0 ~ / drag /); next }
      /^dropped: / {
        drops++
        np = split($2, p, "/"); slot = scene "/" p[np - 1]
        if (!(slot in kind)) print "a drop of a slot the test does not know: " slot
        want = kind[slot]; waiting = slot; lastslot = slot
        next
      }
      /^sound: sound\/pick_up\.ogg/ { picked = 1 }
      /^sound: sound\/put_back\.ogg/ { putback = 1 }
      /^sound: sound\/drop_/ {
        if (waiting == "") print "a drop sound with no drop: " $0
        else if ($0 !~ ("drop_" want "\\.ogg")) print "the drop of " waiting " sounds as " $2 ", not " want
        waiting = ""
      }
      /^sound: / && waiting != "" && $0 ~ voices { print "no drop sound for " waiting; waiting = "" }
      /^sound: / && $0 ~ voices { if ($2 == lastvoice) print "the same voice twice in a row: " $2; lastvoice = $2 }
      /^sound: sound\/oil_pour\.ogg/ && lastslot !~ /\/oilSlot$/ { print "the oil clip pours after a drop of " lastslot }
      END { close_action(); if (waiting != "") print "no drop sound for " waiting }
    ' "$log")
    if [ -n "$problems" ]; then
      echo "FAIL: $scene (seed $seed):"
      echo "$problems" | head -n 20
      exit 1
    fi
    drops=$(grep -c '^dropped: ' "$log")
    [ "$drops" -gt 0 ] || fail "$scene: no drop in the log"
  done
done
echo "sound kinds: ok"
