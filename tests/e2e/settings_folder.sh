#!/usr/bin/env bash
# Every run keeps its settings in one folder: a switch set headless is seen in a window and one
# set in the window is seen headless; settings left by older headless runs are taken over once
# and kept where they were.
. "$(dirname "$0")/lib.sh"

folder="$tmp/d1/kidskitchen/kids-kitchen"
printf '6 tap 0MainScene:uiCanvas/settingsButton\n6.5 tap 0MainScene:settingPanel/board/soundButton\n' >"$tmp/flip.txt"

out=$(XDG_DATA_HOME="$tmp/d1" HOME="$tmp/home" "$bin" --headless --input "$tmp/flip.txt" --seconds 7 --log info 2>&1) ||
  fail "headless run exited $?: $out"
grep -qx "SoundStatusIsOff=1" "$folder/settings.txt" 2>/dev/null ||
  fail "the headless run did not save the switch in $folder: $(ls -R "$tmp" 2>&1)"

if command -v xvfb-run >/dev/null; then
  # The window reads the switch the headless run set, and flips it back on.
  log=$(ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" XDG_DATA_HOME="$tmp/d1" HOME="$tmp/home" \
      xvfb-run -a "$bin" --input "$tmp/flip.txt" --seconds 7 --log info 2>&1) || fail "window run exited $?: $log"
  grep -q "settings: loaded .* from $folder/settings.txt" <<<"$log" || fail "the window read another folder: $log"
  grep -qx "here2" <<<"$log" || fail "the window did not see the switch set headless: $log"
  grep -qx "SoundStatusIsOff=0" "$folder/settings.txt" || fail "the window did not save in $folder"
  out=$(XDG_DATA_HOME="$tmp/d1" HOME="$tmp/home" "$bin" --headless --seconds 6 --log info 2>&1) ||
    fail "second headless run exited $?: $out"
  grep -qx "here1" <<<"$out" || fail "the headless run did not see the switch set in the window: $out"
else
  echo "xvfb-run missing: window run not checked"
fi

# The folder of older headless runs: taken over once, left in place.
mkdir -p "$tmp/d2/kids-kitchen"
printf '6 tap 0MainScene:uiCanvas/settingsButton\n6.5 tap 0MainScene:settingPanel/board/musicButton\n' >"$tmp/music.txt"
"$bin" --headless --prefs "$tmp/d2/kids-kitchen" --input "$tmp/music.txt" --seconds 7 >/dev/null 2>&1 ||
  fail "could not make an old settings file"
cp "$tmp/d2/kids-kitchen/settings.txt" "$tmp/old-copy.txt"
out=$(XDG_DATA_HOME="$tmp/d2" HOME="$tmp/home" "$bin" --headless --seconds 6 --log info 2>&1) || fail "migrating run exited $?: $out"
grep -q "settings: took over .* from $tmp/d2/kids-kitchen/settings.txt" <<<"$out" || fail "old settings not taken over: $out"
grep -qx "BGSoundStatusIsOff=1" "$tmp/d2/kidskitchen/kids-kitchen/settings.txt" || fail "not saved in the new folder"
cmp -s "$tmp/old-copy.txt" "$tmp/d2/kids-kitchen/settings.txt" || fail "the old file was changed"
out=$(XDG_DATA_HOME="$tmp/d2" HOME="$tmp/home" "$bin" --headless --seconds 6 --log info 2>&1) || fail "third run exited $?: $out"
grep -q "took over" <<<"$out" && fail "old settings taken over twice: $out"
echo "settings_folder: ok"
