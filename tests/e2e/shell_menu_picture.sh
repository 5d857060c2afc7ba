#!/usr/bin/env bash
# A picture of the menu, drawn headless; and the menu in a window under Xvfb, where a dish
# button leads on to the loading screen.
. "$(dirname "$0")/lib.sh"

out=$("$bin" --headless --prefs "$tmp/prefs" --seconds 7 --screenshot "$tmp/menu.png" --log error 2>&1) ||
  fail "screenshot run exited $?: $out"
[ -s "$tmp/menu.png" ] || fail "no picture written"
[ "$(head -c 8 "$tmp/menu.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
[ "$(stat -c %s "$tmp/menu.png")" -gt 100000 ] || fail "the picture is nearly empty"
grep -Eq "^(error|fault): " <<<"$out" && fail "errors while drawing the menu: $out"

# What it shows: the five dish buttons, each its own picture at its place in the scene file
# (also on a 4:3 screen), and no missing picture's checker anywhere.
facts=${KK_PICTURE_FACTS:-$(dirname "$bin")/kk-picture-facts}
[ -x "$facts" ] || fail "no picture checker at $facts"
"$bin" --headless --prefs "$tmp/prefs" --seconds 7 --size 1024x768 --screenshot "$tmp/menu43.png" --log error >/dev/null 2>&1 ||
  fail "4:3 screenshot run failed"
dishes="uiCanvas/dish1 uiCanvas/dish2 uiCanvas/dish3 uiCanvas/dish4 uiCanvas/dish5"
for shot in "$tmp/menu.png" "$tmp/menu43.png"; do
  # shellcheck disable=SC2086
  seen=$("$facts" buttons "$shot" "$src/assets/scenes/0MainScene.json" "$(dirname "$bin")/art" $dishes 2>&1) ||
    fail "the dish buttons are not what $(basename "$shot") shows: $seen"
done
seen=$("$facts" clean "$tmp/menu.png" "$tmp/menu43.png" 2>&1) || fail "$seen"

if command -v xvfb-run >/dev/null; then
  printf '6.0 tap 0MainScene:uiCanvas/dish2\n' >"$tmp/in.txt"
  log=$(ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" xvfb-run -a "$bin" --prefs "$tmp/prefs" --input "$tmp/in.txt" \
      --seconds 7 --log info 2>&1) || fail "window run exited $?: $log"
  grep -qx "scene loaded: 1.0LoadingScene" <<<"$log" || fail "the dish button did not work in the window: $log"
else
  echo "xvfb-run missing: window run not checked"
fi
echo "shell_menu_picture: ok"
