#!/usr/bin/env bash
# Every sound of the game keeps the loudness plan of tools/sound_levels.sh: each file is in the
# plan, stands within the tolerance of its class's level and does not clip, and the quietest
# voice is clearly above the loudest loop and the loudest effect. Measured with sox. And
# "Hooray!" rises at its end (tools/pitch_contour.py).
set -u
src=${1:-$(dirname "$0")/..}
command -v sox >/dev/null || { echo "FAIL: sox is not installed (scripts/setup)"; exit 1; }
. "$src/tools/sound_levels.sh"
status=0
declare -A loudest quietest
n=0
for f in "$src"/assets/sound/*.ogg; do
  name=$(basename "$f" .ogg)
  class=${sound_class[$name]:-}
  if [ -z "$class" ]; then
    echo "FAIL: $name.ogg is not in the loudness plan (tools/sound_levels.sh)"
    status=1
    continue
  fi
  l=$(sound_loudness "$f")
  p=$(sound_peak "$f")
  want=${sound_class_level[$class]}
  n=$((n + 1))
  if ! awk -v l="$l" -v w="$want" -v t="$sound_level_tolerance" 'BEGIN { exit !(l >= w - t && l <= w + t) }'; then
    echo "FAIL: $name.ogg ($class) is at $l dB, the plan says $want +- $sound_level_tolerance"
    status=1
  fi
  if ! awk -v p="$p" 'BEGIN { exit !(p <= -0.1) }'; then
    echo "FAIL: $name.ogg peaks at $p dB (clips)"
    status=1
  fi
  if [ -z "${loudest[$class]:-}" ] || awk -v a="$l" -v b="${loudest[$class]}" 'BEGIN { exit !(a > b) }'; then loudest[$class]=$l; fi
  if [ -z "${quietest[$class]:-}" ] || awk -v a="$l" -v b="${quietest[$class]}" 'BEGIN { exit !(a < b) }'; then quietest[$class]=$l; fi
done
for sound in "${!sound_class[@]}"; do
  [ -f "$src/assets/sound/$sound.ogg" ] || { echo "FAIL: the plan names $sound.ogg, which is not made"; status=1; }
done
gap() {  # gap LOUDER QUIETER LEAST: the quietest of LOUDER over the loudest of QUIETER
  local a=${quietest[$1]:-} b=${loudest[$2]:-}
  [ -n "$a" ] && [ -n "$b" ] || return 0
  if ! awk -v a="$a" -v b="$b" -v g="$3" 'BEGIN { exit !(a - b >= g) }'; then
    echo "FAIL: the quietest $1 ($a dB) is not $3 dB over the loudest $2 ($b dB)"
    status=1
  fi
}
gap voice loop "$voice_over_loop"
gap voice effect "$voice_over_effect"
gap voice guest 1
# "Hooray!" climbs at its end, as the word does.
if command -v python3 >/dev/null; then
  contour=$(python3 "$src/tools/pitch_contour.py" --summary "$src/assets/sound/hooray.ogg")
  case "$contour" in
    *"end rises"*) ;;
    *) echo "FAIL: hooray.ogg does not rise at its end: $contour"; status=1 ;;
  esac
fi
[ $status -eq 0 ] && echo "sound levels: ok ($n files; voices ${quietest[voice]}..${loudest[voice]} dB, loops ${quietest[loop]}..${loudest[loop]} dB, effects ${quietest[effect]}..${loudest[effect]} dB)"
exit $status
