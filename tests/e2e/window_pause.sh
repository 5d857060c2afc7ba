#!/usr/bin/env bash
# The window pauses while it is away and resumes on the return, through the window system under
# Xvfb: minimised and restored under a window manager (minimising needs one), then without one,
# focus taken away and given back, and the window unmapped and mapped again. The time away does
# not count towards --seconds, so each run lasts longer than its game time.
set -u
game=$1
fail() { echo "FAIL: $*"; exit 1; }
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "window_pause: $tool missing, skipped"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Runs inside Xvfb: starts the game for 3 s of game time and sends it the window system's events.
cat >"$tmp/inside.sh" <<'EOF'
set -u
game=$1 log=$2 mode=$3
# Until the log has at least $2 lines that are exactly $1; 10 s at most.
until_lines() {
  for _ in $(seq 100); do
    [ "$(grep -cx -- "$1" "$log")" -ge "$2" ] && return 0
    sleep 0.1
  done
  echo "no $2 x \"$1\" in the log"
  return 1
}
if [ "$mode" = wm ]; then
  openbox >/dev/null 2>&1 &
  for _ in $(seq 100); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool get_num_desktops >/dev/null 2>&1 || { echo "the window manager did not start"; exit 1; }
fi
"$game" --seconds 3 --log info --prefs "${log%/*}/prefs-$mode" >"$log" 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Kids Kitchen$' | head -1)
[ -n "$wid" ] || { echo "no window"; exit 1; }
until_lines "window open, renderer .*" 1 || exit 1
sleep 0.5  # a moment of play first
if [ "$mode" = wm ]; then
  xdotool windowminimize "$wid"
  until_lines "app paused" 1 || exit 1
  sleep 1.5  # away: no game time passes
  xdotool windowactivate --sync "$wid"
  until_lines "app resumed" 1 || exit 1
else
  root=$(xdotool search --maxdepth 0 --name '' | head -1)
  xdotool windowfocus --sync "$wid"
  xdotool windowfocus "$root"
  until_lines "app paused" 1 || exit 1
  sleep 1
  xdotool windowfocus --sync "$wid"
  until_lines "app resumed" 1 || exit 1
  xdotool windowunmap --sync "$wid"
  until_lines "app paused" 2 || exit 1
  sleep 0.5
  xdotool windowmap --sync "$wid"
  xdotool windowfocus --sync "$wid"
  until_lines "app resumed" 2 || exit 1
fi
wait "$pid"
EOF

check_run() {  # mode, pauses expected, least seconds the run must last
  local mode=$1 pauses=$2 least=$3 log="$tmp/$1.log" out rc
  out=$(ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 60 xvfb-run -a bash "$tmp/inside.sh" "$game" "$log" "$mode" 2>&1)
  rc=$?
  [ "$rc" -eq 0 ] || fail "$mode run exited $rc: $out$(echo; cat "$log")"
  [ "$(grep -cx "app paused" "$log")" -eq "$pauses" ] || fail "$mode: expected $pauses pauses: $(cat "$log")"
  [ "$(grep -cx "app resumed" "$log")" -eq "$pauses" ] || fail "$mode: expected $pauses resumes: $(cat "$log")"
  # Each pause comes before its resume, and the last word is a resume.
  [ "$(grep -x "app paused\|app resumed" "$log" | tail -1)" = "app resumed" ] || fail "$mode: ends paused"
  local took
  took=$(sed -n 's/^window ran [0-9]* frames in \([0-9.]*\) s.*/\1/p' "$log")
  [ -n "$took" ] || fail "$mode: the window loop did not finish: $(cat "$log")"
  awk -v t="$took" -v l="$least" 'BEGIN { exit !(t >= l) }' ||
    fail "$mode: ran $took s, less than 3 s of game time and the time away ($least s)"
}

if command -v openbox >/dev/null; then
  check_run wm 1 4.4
else
  echo "window_pause: no window manager (openbox): minimising not checked"
fi
check_run nowm 2 4.4
echo "window_pause: ok"
