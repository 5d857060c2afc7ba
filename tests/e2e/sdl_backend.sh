#!/usr/bin/env bash
# The SDL backend end to end: a headless screenshot of the demo is a 1280x720 PNG drawn with all
# of its art; an unwritable picture path fails; without a display one line and exit 2; under Xvfb
# the window build runs and exits 0, and prints nothing but what --log asks for.
set -u
bin=$3  # the game with the demo's component
demo="$2/tests/fixtures/demo.json"
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

out=$("$bin" --headless --scene "$demo" --seconds 1 --screenshot "$tmp/demo.png" --log error 2>&1) || fail "screenshot run exited $?: $out"
[ -z "$out" ] || fail "errors in the screenshot run (missing art?): $out"
[ "$(od -An -tx1 -N8 "$tmp/demo.png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the picture is not a PNG"
[ "$(od -An -tx1 -j16 -N8 "$tmp/demo.png" | tr -d ' \n')" = 00000500000002d0 ] || fail "the picture is not 1280x720"

"$bin" --headless --scene "$demo" --seconds 0.1 --screenshot "$tmp/no/such/dir/x.png" >/dev/null 2>&1; rc=$?
[ "$rc" -eq 1 ] || fail "an unwritable picture exited $rc, expected 1"

# Without a display the game says so in one line that names the way out, and exits 2 at once:
# not a line from the sound or display libraries, not even without a runtime folder.
game=$1
for unset in "-u XDG_RUNTIME_DIR" ""; do
  # shellcheck disable=SC2086
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER $unset timeout 5 "$game" --seconds 2 \
        --prefs "$tmp/prefs" 2>&1); rc=$?
  [ "$rc" -eq 2 ] || fail "a run without a display ($unset) exited $rc, expected 2 within 5 s: $out"
  [ "$(wc -l <<<"$out")" -eq 1 ] || fail "a run without a display ($unset) printed more than one line: $out"
  grep -q -- "cannot open a window.*--headless.*xvfb-run -a" <<<"$out" || fail "no line naming --headless: $out"
done

if command -v xvfb-run >/dev/null; then
  # Leak checks stay on for every other run; here the X11, D-Bus and Mesa libraries leave
  # allocations of their own at exit (some in modules already unloaded) that no suppression names.
  log=$(ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" xvfb-run -a "$bin" --scene "$demo" --seconds 1 --log info 2>&1) ||
    fail "window run exited $?: $log"
  grep -q "^window open, renderer " <<<"$log" || fail "no window opened: $log"
  grep -q "^window ran " <<<"$log" || fail "the window loop did not finish: $log"
  # The game in a window without a sound card prints nothing it was not asked for: nothing at
  # all without --log (no fault), only its own error lines with --log error.
  err=$(env -u XDG_RUNTIME_DIR -u SDL_AUDIODRIVER xvfb-run -a "$game" --seconds 2 --prefs "$tmp/prefs" 2>&1 >/dev/null) ||
    fail "window run of the game exited $?: $err"
  [ -z "$err" ] || fail "a window run without --log printed: $err"
  err=$(env -u XDG_RUNTIME_DIR -u SDL_AUDIODRIVER xvfb-run -a "$game" --seconds 2 --prefs "$tmp/prefs" --log error 2>&1 >/dev/null) ||
    fail "window run of the game exited $?: $err"
  noise=$(grep -Ev "^(error|fault): " <<<"$err" | grep -v '^$')
  [ -z "$noise" ] || fail "lines the log did not write: $noise"
else
  echo "xvfb-run missing: window run not checked"
fi
echo "sdl_backend: ok"
