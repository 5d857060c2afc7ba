#!/usr/bin/env bash
# What the game prints with no --log: nothing on a run that goes well (not even the components'
# error-level diagnostics, such as "Enable Shadow" or a mixer's counter), and one line for each
# fault of the game itself (a scene that cannot be read, a settings folder that cannot be made),
# saying what failed and where. Text from a file is quoted short and escaped, never echoed raw.
. "$(dirname "$0")/lib.sh"

# A dish cooked with no --log: the player's own lines on stdout, nothing at all on stderr.
out=$("$bin" --headless --prefs "$tmp/prefs" --autoplay --scene 6Baryani 2>"$tmp/err") ||
  fail "the dish exited $?: $(tail -n 3 <<<"$out")"
grep -q '^dish complete: ' <<<"$out" || fail "the dish did not end: $(tail -n 3 <<<"$out")"
[ ! -s "$tmp/err" ] || fail "a dish with no --log printed: $(head -n 5 "$tmp/err")"
grep -Eq '(Enable Shadow|Working|^0\.)' <<<"$out" && fail "the components' diagnostics were printed: $out"
# The same dish at --log error: the components' error lines as they are, and no fault.
err=$("$bin" --headless --prefs "$tmp/prefs" --autoplay --scene 6Baryani --log error 2>&1 >/dev/null)
grep -qx 'error: Enable Shadow' <<<"$err" || fail "--log error lost the components' lines: $(head -n 5 <<<"$err")"
grep -Eqx 'error: 0\.[0-9]+' <<<"$err" || fail "--log error lost the mixer's counter: $(head -n 5 <<<"$err")"
grep -q '^fault: ' <<<"$err" && fail "faults in a dish that went well: $(grep '^fault: ' <<<"$err")"
# The start-up scene and menu for a while, no --log: nothing on stderr either.
err=$("$bin" --headless --prefs "$tmp/prefs" --seconds 20 2>&1 >/dev/null) || fail "the menu run exited $?: $err"
[ -z "$err" ] || fail "the menu with no --log printed: $err"

# An unreadable scene: one line, naming the scene and the file, and exit 1.
mkdir -p "$tmp/scenes"
printf '{"name": "broken", "nodes": [' >"$tmp/scenes/broken.json"
err=$("$bin" --headless --prefs "$tmp/prefs" --scene "$tmp/scenes/broken.json" --seconds 1 2>&1); rc=$?
[ "$rc" -eq 1 ] || fail "an unreadable first scene exited $rc: $err"
[ "$(wc -l <<<"$err")" -eq 1 ] || fail "not one line for an unreadable scene: $err"
grep -q "^fault: scene refused: \"$tmp/scenes/broken.json\": $tmp/scenes/broken.json: malformed JSON" <<<"$err" ||
  fail "the line does not say what failed and where: $err"
# --log off silences it (the exit code still tells).
err=$("$bin" --headless --prefs "$tmp/prefs" --scene "$tmp/scenes/broken.json" --seconds 1 --log off 2>&1); rc=$?
[ "$rc" -eq 1 ] && [ "$err" = "kids-kitchen: cannot start in scene $tmp/scenes/broken.json" ] ||
  fail "--log off: exit $rc, printed: $err"

# A settings folder that cannot be made: one line, naming the folder, and the run goes on.
touch "$tmp/not-a-folder"
err=$("$bin" --headless --prefs "$tmp/not-a-folder/prefs" --seconds 8 2>&1 >/dev/null) || fail "exited $?: $err"
[ "$err" = "fault: settings: cannot create folder $tmp/not-a-folder/prefs: Not a directory" ] ||
  fail "not one line for the settings folder: $err"

# A scene value of 5,000 characters with a terminal's escape in it: quoted short and escaped.
long=$(printf 'x%.0s' $(seq 5000))
printf '{"name": "odd", "nodes": [{"name": "n", "components": [{"type": "\\u001b[2J%s"}]}]}' "$long" \
  >"$tmp/scenes/odd.json"
err=$("$bin" --headless --prefs "$tmp/prefs" --scene "$tmp/scenes/odd.json" --seconds 1 2>&1)
[ "$(wc -l <<<"$err")" -eq 1 ] && [ "${#err}" -lt 400 ] || fail "the long value was not cut: ${#err} bytes"
grep -qF 'unknown component "\x1b[2Jxxx' <<<"$err" && grep -qF '"... (5004 bytes)' <<<"$err" ||
  fail "the value is not quoted as a short escaped prefix: $err"
LC_ALL=C grep -q $'\x1b' <<<"$err" && fail "an escape byte reached the terminal: $err"

# A binary input script: refused in one line, its bytes escaped.
printf '1 tap \x1b]0;owned\x07\x01\xff\n' >"$tmp/binary.input"
err=$("$bin" --headless --prefs "$tmp/prefs" --input "$tmp/binary.input" --seconds 1 2>&1); rc=$?
[ "$rc" -eq 2 ] || fail "a binary input script exited $rc: $err"
grep -qF 'line 1: not a word of text: "\x1b]0;owned\x07\x01\xff"' <<<"$err" || fail "not escaped: $err"
LC_ALL=C grep -qP '[\x00-\x08\x0b-\x1f\x7f-\xff]' <<<"$err" && fail "raw bytes reached the terminal: $err"

# --log-sounds alone prints the sounds, and only them.
err=$("$bin" --headless --prefs "$tmp/prefs" --seconds 8 --log-sounds 2>&1 >/dev/null) || fail "exited $?: $err"
grep -q '^sound: sound/music.ogg on ' <<<"$err" || fail "--log-sounds alone printed no sound: $err"
grep -v '^sound: ' <<<"$err" | grep -q . && fail "--log-sounds alone printed more: $err"

# The levels are named in --help, and a wrong one is a usage error.
"$bin" --help | grep -q -- '--log LEVEL .*fault.*error.*info.*off' || fail "--help does not name the levels"
err=$("$bin" --headless --log warn 2>&1); rc=$?
[ "$rc" -eq 2 ] && grep -q 'fault, error, info or off; try --help' <<<"$err" || fail "--log warn: $rc $err"
echo "log_faults: ok"
