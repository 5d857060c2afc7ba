#!/usr/bin/env bash
# Makes the game's sounds into assets/sound/ with sox and festival (its HTS voice), and writes
# assets/sound/lengths.json (seconds by file name) for headless runs, which do not decode sound.
# The outputs are committed: the build never needs these tools. Run again after changing a sound.
# Every file is mono, 22050 Hz, Ogg Vorbis at quality 3.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/sound

need=()
command -v sox >/dev/null || need+=(sox libsox-fmt-all)
command -v festival >/dev/null || need+=(festival)
[ -d /usr/share/festival/voices/us/cmu_us_slt_arctic_hts ] || need+=(festvox-us-slt-hts)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# Repeatable noise and dither: the same sources make the same files.
export SOX_OPTS="-R"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
rate=22050

. tools/sound_levels.sh
# save NAME: takes $tmp/NAME.wav, sets its loudness to its class's level in the plan
# (tools/sound_levels.sh; a soft limiter keeps the peaks off full scale) and writes
# $out/NAME.ogg. Vorbis and the limiter move the loudness a little, so it is measured and set
# twice.
save() {
  local class=${sound_class[$1]:?"$1 is not in the loudness plan (tools/sound_levels.sh)"}
  local want=${sound_class_level[$class]} g pass
  g=$(awk -v w="$want" -v l="$(sound_loudness "$tmp/$1.wav")" 'BEGIN { printf "%.2f", w - l }')
  for pass in 1 2 3; do
    sox "$tmp/$1.wav" -r $rate -c 1 -C 3 "$out/$1.ogg" gain -l "$g"
    g=$(awk -v g="$g" -v w="$want" -v l="$(sound_loudness "$out/$1.ogg")" 'BEGIN { printf "%.2f", g + w - l }')
  done
}
# synth NAME SECONDS ARGS...: a sox synth straight into $tmp/NAME.wav.
synth() {
  local name=$1 secs=$2
  shift 2
  sox -n -r $rate -c 1 "$tmp/$name.wav" synth "$secs" "$@"
}

# --- effects ---
# Button click: a short rounded "pop", high then falling.
synth click_a 0.07 sine 1400-500 fade q 0.003 0.07 0.05
synth click_b 0.07 sine 700-350 fade q 0.003 0.07 0.05
sox -m "$tmp/click_a.wav" "$tmp/click_b.wav" "$tmp/click.wav"
save click

# Water pour: bright bubbling noise that swells and fades.
synth water_pour 2.5 pinknoise band 1400 900 tremolo 11 60 tremolo 3.3 40 fade q 0.3 2.5 0.6
save water_pour

# Oil pour: a thicker, lower, slower trickle.
synth oil_pour 2.0 brownnoise band 500 400 tremolo 5 50 fade q 0.3 2.0 0.5
save oil_pour

# Sizzle (loop): bright crackling hiss.
synth sizzle_hiss 2.0 whitenoise gain -6 highpass 3000 tremolo 23 70
synth sizzle_pops 2.0 whitenoise gain -6 highpass 1500 tremolo 7 95 tremolo 13 90
sox -m -v 0.8 "$tmp/sizzle_hiss.wav" -v 0.5 "$tmp/sizzle_pops.wav" "$tmp/sizzle.wav" fade q 0.02 2.0 0.02
save sizzle

# Stove flame (loop): the soft roar of a gas burner.
synth stove_flame 3.0 brownnoise lowpass 450 tremolo 17 12 fade q 0.02 3.0 0.02
save stove_flame

# Knife: a chop on the board, a sharp edge and a woody thock.
synth knife_edge 0.02 whitenoise vol 0.5 highpass 3500 fade q 0.001 0.02 0.018
synth knife_thock 0.13 sine 190-85 fade q 0.001 0.13 0.11
synth knife_board 0.06 pinknoise band 900 500 fade q 0.001 0.06 0.05
sox -m -v 0.5 "$tmp/knife_edge.wav" -v 0.6 "$tmp/knife_thock.wav" -v 0.4 "$tmp/knife_board.wav" "$tmp/knife_cut.wav" \
  pad 0 0.04
save knife_cut

# Whisk: quick swishes in a bowl.
synth whisk 1.5 pinknoise band 3200 1800 tremolo 7 95 fade q 0.05 1.5 0.2
save whisk

# Rolling: a rolling pin's low rumble, back and forth.
synth rolling 2.0 brownnoise lowpass 350 tremolo 1.5 70 fade q 0.1 2.0 0.3
save rolling

# Spreading: a soft, slow smear.
synth spreading 1.2 pinknoise band 900 500 tremolo 2.5 60 fade q 0.15 1.2 0.3
save spreading

# Egg crack: two shell clicks and a little squish.
synth egg_c1 0.025 whitenoise band 3500 2000 fade q 0.001 0.025 0.02
synth egg_gap 0.05 sine 0 vol 0
synth egg_c2 0.03 whitenoise band 2800 1800 fade q 0.001 0.03 0.025
synth egg_squish 0.22 pinknoise band 700 500 tremolo 18 60 fade q 0.02 0.22 0.15
sox "$tmp/egg_c1.wav" "$tmp/egg_gap.wav" "$tmp/egg_c2.wav" "$tmp/egg_squish.wav" "$tmp/egg_crack.wav"
save egg_crack

# Bite of a crisp food (a samosa, a dosa, bread): a happy crunch, two quick munches.
synth bite_a 0.09 whitenoise band 2200 1600 tremolo 40 80 fade q 0.003 0.09 0.07
synth bite_gap 0.05 sine 0 vol 0
sox "$tmp/bite_a.wav" "$tmp/bite_gap.wav" "$tmp/bite_a.wav" "$tmp/bite.wav"
save bite

# Bite of a soft food (a bun, curry, rice): a wet squish, twice.
synth squish_a 0.16 pinknoise lowpass 1100 tremolo 13 70 fade q 0.02 0.16 0.1
synth squish_gap 0.06 sine 0 vol 0
sox "$tmp/squish_a.wav" "$tmp/squish_gap.wav" "$tmp/squish_a.wav" "$tmp/bite_squish.wav"
save bite_squish

# Picking something up: a soft, short pop.
synth pick_pop 0.06 sine 320-950 fade q 0.002 0.06 0.045
synth pick_air 0.03 pinknoise band 1200 800 fade q 0.002 0.03 0.025
sox -m "$tmp/pick_pop.wav" -v 0.4 "$tmp/pick_air.wav" "$tmp/pick_up.wav"
save pick_up

# Putting it back: a light tap on the wooden counter.
synth put_knock 0.1 sine 260-150 fade q 0.001 0.1 0.09
synth put_click 0.015 whitenoise band 2200 1200 fade q 0.001 0.015 0.012
sox -m "$tmp/put_knock.wav" -v 0.6 "$tmp/put_click.wav" "$tmp/put_back.wav"
save put_back

# Drops by what falls. A liquid splashes: a bright burst of droplets over a low bloop.
synth splash_spray 0.45 pinknoise band 1600 1300 tremolo 27 70 fade q 0.004 0.45 0.4
synth splash_bloop 0.09 sine 650-180 fade q 0.003 0.09 0.06
sox -m "$tmp/splash_spray.wav" "$tmp/splash_bloop.wav" "$tmp/drop_splash.wav"
save drop_splash
# A powder puffs: a soft breath of air.
synth drop_puff 0.38 pinknoise lowpass 1400 fade h 0.03 0.38 0.32
save drop_puff
# Pieces plop into the pan: three plops, each a little lower.
synth plop_1 0.07 sine 720-200 fade q 0.002 0.07 0.05
synth plop_2 0.07 sine 600-170 fade q 0.002 0.07 0.05
synth plop_3 0.08 sine 520-150 fade q 0.002 0.08 0.06
synth plop_gap 0.05 sine 0 vol 0
sox "$tmp/plop_1.wav" "$tmp/plop_gap.wav" "$tmp/plop_2.wav" "$tmp/plop_gap.wav" "$tmp/plop_3.wav" \
  "$tmp/drop_plop.wav"
save drop_plop

# Pours by material (loops, like the water and oil pours above, but without a swell: they
# repeat seamlessly while the pour lasts; the tremolos' rates divide the 2 s loop). Powder or
# flour: a soft, sand-like hiss.
synth powder_pour 2.0 whitenoise highpass 1500 lowpass 6500 tremolo 31 45 tremolo 4 30 \
  fade q 0.02 2.0 0.02
save powder_pour
# Sauce: a thick glug, glug.
glugs=()
for i in 1 2 3 4 5 6; do
  synth "glug_$i" 0.16 sine "$((120 + i * 7))-$((290 + i * 11))" fade q 0.01 0.16 0.09
  synth "glug_gap_$i" "0.$((10 + i % 3 * 3))" sine 0 vol 0
  glugs+=("$tmp/glug_$i.wav" "$tmp/glug_gap_$i.wav")
done
sox "${glugs[@]}" "$tmp/glug_tone.wav"
synth glug_body 2.0 brownnoise lowpass 350 vol 0.3
sox -m "$tmp/glug_tone.wav" "$tmp/glug_body.wav" "$tmp/sauce_pour.wav" trim 0 2.0 fade q 0.02 2.0 0.02
save sauce_pour
# Pieces (rice, chickpeas, chopped vegetables): a light rattle.
synth pieces_pour 2.0 whitenoise band 2600 1600 tremolo 19 100 tremolo 7 90 tremolo 3 50 \
  fade q 0.02 2.0 0.02
save pieces_pour

# --- music: a gentle music-box tune over soft bass, 8 bars at 80 bpm (24 s), loopable ---
beat=0.75
# note NAME BEATS PITCH: one plucked melody note (PITCH "-" for a rest).
melody=()
n=0
note() {
  local secs
  secs=$(awk -v b="$2" -v t="$beat" 'BEGIN { printf "%.3f", b * t }')
  n=$((n + 1))
  if [ "$1" = "-" ]; then
    sox -n -r $rate -c 1 "$tmp/m$n.wav" trim 0 "$secs"
  else
    sox -n -r $rate -c 1 "$tmp/m$n.wav" synth "$secs" pluck "$1" fade q 0.005 "$secs" "$secs" vol 0.5
  fi
  melody+=("$tmp/m$n.wav")
}
# Bars: C, Am, F, G, C, Am, F-G, C.
for p in E5:1 G5:1 C6:1 G5:1   A5:1 E5:1 C5:1 E5:1   F5:1 A5:1 C6:1 A5:1   G5:1.5 F5:0.5 E5:1 D5:1 \
         E5:1 G5:1 C6:1 E6:1   D6:1 C6:1 A5:1 C6:1   A5:1 F5:1 G5:1 B5:1   C6:2 G5:1 -:1; do
  note "${p%%:*}" "${p##*:}"
done
sox "${melody[@]}" "$tmp/melody.wav"
bass=()
for r in C3 A2 F2 G2 C3 A2 F2 C3; do
  n=$((n + 1))
  sox -n -r $rate -c 1 "$tmp/b$n.wav" synth 3.0 sine "$r" fade q 0.05 3.0 2.0 vol 0.35
  bass+=("$tmp/b$n.wav")
done
sox "${bass[@]}" "$tmp/bass.wav"
sox -m "$tmp/melody.wav" "$tmp/bass.wav" "$tmp/music.wav" trim 0 24 fade q 0.01 24 0.3
save music

# --- praise voices: festival's HTS voice (a warm woman's voice), shaped with sox ---
# speak NAME TEXT [SCHEME]: the voice says TEXT into $tmp/NAME_raw.wav, silence trimmed; SCHEME
# runs first (lexicon entries for the guest's wordless sounds).
speak() {
  cat >"$tmp/$1.scm" <<EOF
(voice_cmu_us_slt_arctic_hts)
${3:-}
(utt.save.wave (utt.synth (Utterance Text "$2")) "$tmp/$1_fest.wav")
EOF
  festival -b "$tmp/$1.scm"
  sox "$tmp/$1_fest.wav" -r $rate -c 1 "$tmp/$1_raw.wav" gain -n -8 \
    silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse
}
# bends FILE FROM:TO:CENTS...: sox bend arguments for pitch moves given as fractions of FILE's
# length (the part FROM..TO of the clip bends by CENTS).
bends() {
  local len
  len=$(soxi -D "$1")
  shift
  awk -v len="$len" 'BEGIN {
    prev = 0
    for (i = 1; i < ARGC; i++) {
      split(ARGV[i], a, ":"); s = a[1] * len; e = a[2] * len
      if (e > len - 0.01) e = len - 0.01  # a bend must end inside the clip
      printf "%.3f,%d,%.3f ", s - prev, a[3], e - s; prev = e
    }
  }' "$@"
}
# shape NAME TEMPO PITCH BENDS [EFFECTS...]: the raw voice bent to its contour (the word's own
# intonation), its tempo and overall pitch set, a gentle speech compressor and a little room.
shape() {
  local name=$1 tempo=$2 pitch=$3 b
  b=$(bends "$tmp/${name}_raw.wav" $4)
  shift 4
  sox "$tmp/${name}_raw.wav" "$tmp/$name.wav" bend $b tempo -s "$tempo" pitch "$pitch" \
    highpass 90 "$@" compand 0.005,0.15 6:-50,-50,-30,-20,-10,-8,0,-4 -2 -90 0.02 \
    reverb 12 60 20 0 8 -6 pad 0.02 0.08
}
# say NAME TEXT TEMPO PITCH BENDS [EFFECTS...]
say() {
  local name=$1 text=$2
  shift 2
  speak "$name" "$text"
  shape "$name" "$@"
  save "$name"
}
# Each line's pitch moves are those of the word said to a child: "Hooray!" climbs to its end,
# "Wow!" leaps up and comes down, "Yummy!" is soft and slow and settles.
say hooray "Hooray!" 1.0 150 "0.3:0.55:250 0.55:0.95:550"
say wow "Wow!" 0.9 200 "0.05:0.45:550 0.55:0.95:-350"
say yummy "Yummy!" 0.85 100 "0.0:0.35:250 0.45:0.95:-300" lowpass 5000
say well_done "Well done!" 1.0 150 "0.0:0.3:300 0.45:0.9:-250"
say great_job "Great job!" 1.0 150 "0.0:0.35:350 0.45:0.9:-250"
say yay "Yay!" 1.0 200 "0.1:0.8:600"
say super "Super!" 1.0 150 "0.0:0.35:400 0.5:0.95:-200"
say amazing "Amazing!" 1.0 150 "0.2:0.45:450 0.55:0.95:-350"
say you_did_it "You did it!" 1.0 150 "0.25:0.5:400 0.6:0.95:-250"
say delicious "Delicious!" 0.95 120 "0.15:0.45:400 0.55:0.95:-350"
say fantastic "Fantastic!" 1.0 150 "0.25:0.5:450 0.6:0.95:-350"

# --- the guest's wordless sounds: the same voice, higher and quicker (a small guest) ---
# A giggle: four quick "hee"s, each a little lower.
speak guest_giggle "hihihihi" '(lex.add.entry (quote ("hihihihi" nil (((hh iy) 1) ((hh iy) 0) ((hh iy) 0) ((hh iy) 0)))))'
shape guest_giggle 1.35 500 "0.0:0.3:200 0.3:1.0:-500"
save guest_giggle
# "Mmm!": a closed-mouth hum of delight, the "m" held and swung up then down.
speak guest_mmm "mmhmm" '(lex.add.entry (quote ("mmhmm" nil (((m) 1) ((m) 0)))))'
sox "$tmp/guest_mmm_raw.wav" "$tmp/guest_mmm_long.wav" tempo -s 0.15
mv "$tmp/guest_mmm_long.wav" "$tmp/guest_mmm_raw.wav"
shape guest_mmm 1.0 400 "0.05:0.45:350 0.5:0.95:-300" lowpass 1800
save guest_mmm
# A happy gasp: a quick breath in, then a rising "oh".
synth gasp_breath 0.24 pinknoise band 1800 1400 fade q 0.05 0.24 0.08 vol 0.45
speak guest_gasp_oh "Oh!"
sox "$tmp/guest_gasp_oh_raw.wav" "$tmp/guest_gasp_oh_cut.wav" trim 0 0.22 fade q 0.01 0.22 0.08
sox "$tmp/gasp_breath.wav" "$tmp/guest_gasp_oh_cut.wav" "$tmp/guest_gasp_raw.wav"
shape guest_gasp 1.1 500 "0.3:0.9:500"
save guest_gasp
# A chew: three soft, wet munches with the mouth closed.
synth chew_a 0.16 brownnoise lowpass 900 tremolo 14 80 fade q 0.02 0.16 0.1
synth chew_gap 0.12 sine 0 vol 0
sox "$tmp/chew_a.wav" "$tmp/chew_gap.wav" "$tmp/chew_a.wav" "$tmp/chew_gap.wav" "$tmp/chew_a.wav" \
  "$tmp/guest_chew.wav" pad 0.01 0.05
save guest_chew

# --- lengths for headless runs ---
{
  echo "{"
  first=1
  for f in "$out"/*.ogg; do
    [ $first -eq 1 ] || echo ","
    first=0
    printf '  "%s": %s' "$(basename "$f")" "$(soxi -D "$f")"
  done
  echo
  echo "}"
} >"$out/lengths.json"
echo "made $(ls "$out"/*.ogg | wc -l) sounds in $out ($(du -ch "$out"/*.ogg | tail -1 | cut -f1))"
