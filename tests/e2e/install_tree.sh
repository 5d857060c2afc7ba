#!/usr/bin/env bash
# `cmake --install` lays out the game, its scenes, sounds and art, a desktop entry and its icon;
# the installed game runs from any folder and cooks a dish.
. "$(dirname "$0")/lib.sh"
build=$(dirname "$bin")

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null || fail "cmake --install exited $?"
for f in bin/kids-kitchen share/kids-kitchen/assets/scenes/0MainScene.json \
         share/kids-kitchen/assets/sound/lengths.json share/kids-kitchen/art/menu/stove.png \
         share/applications/kids-kitchen.desktop share/icons/hicolor/256x256/apps/kids-kitchen.png; do
  [ -s "$tmp/prefix/$f" ] || fail "not installed: $f"
done
grep -qx "Exec=kids-kitchen" "$tmp/prefix/share/applications/kids-kitchen.desktop" || fail "desktop entry lacks Exec"
[ "$(od -An -tx1 -j16 -N8 "$tmp/prefix/share/icons/hicolor/256x256/apps/kids-kitchen.png" | tr -d ' \n')" = 0000010000000100 ] ||
  fail "the icon is not 256x256"

out=$(cd / && "$tmp/prefix/bin/kids-kitchen" --headless --autoplay --scene 2CholayBathuray --prefs "$tmp/prefs" 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "installed game exited $rc: $(tail -n 5 <<<"$out")"
grep -Eq '^dish complete: 2CholayBathuray in ' <<<"$(tail -n 1 <<<"$out")" || fail "no dish complete: $(tail -n 5 <<<"$out")"
echo "install_tree: ok"
