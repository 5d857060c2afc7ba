# Sourced by the whole-program scripts (`. "$(dirname "$0")/lib.sh"`), which are started with the
# game, the source folder and the game with the test kitchen registered: names those (bin, src,
# testkit), makes a scratch folder $tmp that goes at exit, and holds what the scripts share.
set -u
bin=$1
src=${2:-}
testkit=${3:-}
tmp=$(mktemp -d)
feed_servers=()
trap 'stop_feed_servers; rm -rf "$tmp"' EXIT
# A run given no --prefs keeps its settings under the scratch folder, never in the user's own.
export XDG_DATA_HOME="$tmp/data"
fail() { echo "FAIL: $*"; exit 1; }

# feed_server LOG [MODE]: starts the sample icon feed server of tools/ on a free port of
# 127.0.0.1, printing into LOG, in MODE (normal by default); sets url to its feed's address and
# server to its process. Every server started so goes when the script ends.
feed_server() {
  python3 "$src/tools/icon_feed_server.py" --port 0 --mode "${2:-normal}" >"$1" 2>&1 &
  server=$!
  feed_servers+=("$server")
  for _ in $(seq 100); do
    grep -q '^icon feed: ' "$1" && break
    sleep 0.1
  done
  url=$(sed -n 's/^icon feed: //p' "$1" | head -n 1)
  [ -n "$url" ] || fail "the feed server did not start (mode ${2:-normal}): $(cat "$1")"
}
# Stops the feed server that `server` names (the one started last).
stop_feed_server() { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
stop_feed_servers() {
  local s
  for s in "${feed_servers[@]}"; do kill "$s" 2>/dev/null; wait "$s" 2>/dev/null; done
  return 0
}

# The shipped scenes in $tmp/assets with a Dosa kitchen that is only its next button (leading
# back to the menu through the loading screen): a kitchen with a way straight back, for trips.
quick_kitchen_assets() {
  mkdir -p "$tmp/assets/scenes"
  cp "$src"/assets/scenes/*.json "$tmp/assets/scenes/"
  ln -s "$src/assets/sound" "$tmp/assets/sound"
  cat >"$tmp/assets/scenes/4Dosa.json" <<'JSON'
{"name": "4Dosa", "nodes": [
  {"name": "nextButton", "position": [6.3, -3.5, 0], "rect": {"size": [1.9, 1.9]}, "canvas": {"sortingOrder": 5},
   "image": {"sprite": "art/ui/next.png"},
   "button": {"onClick": [{"target": "kitchenManager", "component": "GenericFunctions", "step": "LoadSelectedScene", "arg": "0MainScene"}]}},
  {"name": "kitchenManager", "components": [{"type": "GenericFunctions"}]}
]}
JSON
}

# cook SCENE [OPTION...]: the follow-the-hints player cooks SCENE headless from a fresh
# preferences folder, with the game's OPTIONs; it must exit 0 with "dish complete" as its last
# line. Sets out (what it printed; with cook_log=FILE set, its log goes to FILE instead) and last.
cook() {
  local scene=$1 rc
  shift
  if [ -n "${cook_log:-}" ]; then
    out=$("$bin" --headless --prefs "$tmp/prefs" "$@" --autoplay --scene "$scene" 2>"$cook_log"); rc=$?
  else
    out=$("$bin" --headless --prefs "$tmp/prefs" "$@" --autoplay --scene "$scene" 2>&1); rc=$?
  fi
  [ "$rc" -eq 0 ] || fail "autoplay exited $rc: $out"
  last=$(tail -n 1 <<<"$out")
  grep -Eq "^dish complete: $scene in [0-9]+\.[0-9] s game time\$" <<<"$last" ||
    fail "last line is not dish complete: $out"
}

# The player's actions in $out, without their times.
played() { sed -En 's/^autoplay: [0-9]+\.[0-9] s //p' <<<"$out"; }

# The same, with each tap on a bite whose path PATTERN (an extended regular expression) matches
# written "tap a bite", and a line that repeats the one before (a rub that takes more than one
# go, the bites) folded into it.
played_folded() { played | sed -E "s#^tap $1\$#tap a bite#" | uniq; }

# The cutting board's steps, the same in every kitchen that has one: the tomato and then the onion
# put on the board, cut with the knife and taken off.
cutting_board="tap kitchen/demo2/tomato
tap kitchen/demo2/cuttingKnife
tap kitchen/demo2/cuttedTomato
tap kitchen/demo2/onion
tap kitchen/demo2/cuttingKnife
tap kitchen/demo2/cuttedOnion"

# steps_are EXPECTED ACTUAL: the dish went step by step, as EXPECTED says.
steps_are() {
  [ "$2" = "$1" ] || fail "the dish did not go step by step:
$(diff <(echo "$1") <(echo "$2"))"
}

# bites_are PATTERN N: N taps in $out on the bites whose paths PATTERN (an extended regular
# expression) matches.
bites_are() {
  local bites
  bites=$(grep -Ec "^autoplay: [0-9]+\.[0-9] s tap $1\$" <<<"$out")
  [ "$bites" -eq "$2" ] || fail "$bites bites instead of $2: $out"
}

# menu_trip SCENE: started from the start-up scene, the player picks SCENE's dish in the menu,
# cooks it, taps next and is back in the menu, through the loading screen both ways.
menu_trip() {
  local rc
  out=$("$bin" --headless --prefs "$tmp/prefs2" --autoplay --autoplay-dish "$1" 2>&1); rc=$?
  [ "$rc" -eq 0 ] || fail "the trip through the menu exited $rc: $out"
  grep -Eq "^dish complete: $1 in [0-9]+\.[0-9] s game time\$" <<<"$out" ||
    fail "no dish complete on the trip: $out"
  grep -Eq '^back in menu: 0MainScene' <<<"$out" || fail "not back in the menu: $out"
}

# The scenes loaded and the scripted input in $out, with the script's errors, in their order.
scene_flow() { grep -E "^(scene loaded: |input: |fault: input script)" <<<"$out"; }
