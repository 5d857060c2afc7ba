#!/usr/bin/env bash
# The headless runner: starts in a scene, runs for game time, exits 0; bad command lines fail;
# the game registers only its own components, the test build the test-only ones too.
set -u
bin=$1
src=$2
fail() { echo "FAIL: $*"; exit 1; }

testkit=$3
demo="$src/tests/fixtures/demo.json"
out=$("$testkit" --headless --scene "$demo" --seconds 2 --log info 2>&1) || fail "demo run exited $?: $out"
grep -qxF "scene loaded: $demo" <<<"$out" || fail "no 'scene loaded: $demo' line: $out"
grep -q "demo: spin 1" <<<"$out" || fail "the demo's timed call did not run: $out"

# The game registers no test-only component; the test build adds them.
game_classes=$("$bin" --components) || fail "--components exited $?"
grep -qx "GernalDragAndDropManager" <<<"$game_classes" || fail "--components lists no game class: $game_classes"
grep -E "^(DemoSpinner|TestKitchen)" <<<"$game_classes" && fail "the game registers test components"
grep -qx "DemoSpinner" <<<"$("$testkit" --components)" || fail "the test build lacks the demo's component"

help=$("$bin" --help) || fail "--help exited $?"
for opt in --headless --scene --seconds --seed --log --help; do
  grep -q -- "^  $opt" <<<"$help" || fail "--help does not list $opt"
done

"$bin" --no-such-option >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "unknown option exited $rc, expected 2"

bad=$(mktemp -d)
trap 'rm -rf "$bad"' EXIT
printf '{"nodes": [{"name": "x", "components": [{"type": "NoSuchThing"}]}]}' >"$bad/broken.json"
err=$("$bin" --headless --scene "$bad/broken.json" --seconds 1 --log error 2>&1); rc=$?
[ "$rc" -eq 1 ] || fail "a broken scene exited $rc, expected 1"
grep -q 'unknown component "NoSuchThing"' <<<"$err" || fail "no reason for the refused scene: $err"
echo "demo_headless: ok"
