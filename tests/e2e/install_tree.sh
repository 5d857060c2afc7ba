#!/usr/bin/env bash
# `cmake --install` lays out the game, its scenes, sounds and art, a desktop entry, its icons,
# AppStream metainfo and a man page; the desktop entry and the metainfo pass their validators.
# Installed with DESTDIR, then with the whole prefix moved elsewhere, and laid out in Debian's
# games layout (games/, share/games/), the game cooks the first dish from /. With its art folder
# gone it exits non-zero with one line.
. "$(dirname "$0")/lib.sh"
build=$(dirname "$bin")
id=$(sed -n 's/^KK_PACKAGE_ID:STRING=//p' "$build/CMakeCache.txt")
[ -n "$id" ] || fail "no KK_PACKAGE_ID in $build/CMakeCache.txt"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")

# cooks_from_root GAME WHAT: the game at GAME cooks the first dish, started from /.
cooks_from_root() {
  local out rc
  out=$(cd / && "$1" --headless --autoplay --scene 2CholayBathuray --prefs "$tmp/prefs" 2>&1); rc=$?
  [ "$rc" -eq 0 ] || fail "$2: the game exited $rc: $(tail -n 5 <<<"$out")"
  grep -Eq '^dish complete: 2CholayBathuray in ' <<<"$(tail -n 1 <<<"$out")" ||
    fail "$2: no dish complete: $(tail -n 5 <<<"$out")"
}

DESTDIR="$tmp/dest" cmake --install "$build" >/dev/null || fail "cmake --install with DESTDIR exited $?"
root="$tmp/dest$prefix"
for f in bin/kids-kitchen share/kids-kitchen/assets/scenes/0MainScene.json \
         share/kids-kitchen/assets/sound/lengths.json share/kids-kitchen/art/menu/stove.png \
         "share/applications/$id.desktop" "share/icons/hicolor/256x256/apps/$id.png" \
         "share/icons/hicolor/scalable/apps/$id.svg" "share/metainfo/$id.metainfo.xml" \
         share/man/man6/kids-kitchen.6; do
  [ -s "$root/$f" ] || fail "not installed: $f"
done
grep -qx "Exec=kids-kitchen" "$root/share/applications/$id.desktop" || fail "desktop entry lacks Exec"
grep -qx "Icon=$id" "$root/share/applications/$id.desktop" || fail "desktop entry does not name the icon $id"
grep -qx "Categories=Game;KidsGame;" "$root/share/applications/$id.desktop" || fail "desktop entry's categories"
[ "$(od -An -tx1 -j16 -N8 "$root/share/icons/hicolor/256x256/apps/$id.png" | tr -d ' \n')" = 0000010000000100 ] ||
  fail "the icon is not 256x256"
v=$(desktop-file-validate "$root/share/applications/$id.desktop" 2>&1) || fail "desktop-file-validate: $v"
[ -z "$v" ] || fail "desktop-file-validate: $v"
v=$(appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" 2>&1) || fail "appstreamcli validate: $v"
grep -q 'id="money-advertising">moderate<' "$root/share/metainfo/$id.metainfo.xml" || fail "the metainfo does not declare the ads"
grep -q "<release version=\"$("$bin" --version | sed 's/^kids-kitchen //')\"" "$root/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's release is not the game's version"
grep -q '^\\fB\\-\\-autoplay\\fR$' "$root/share/man/man6/kids-kitchen.6" || fail "the man page lacks the options"

cooks_from_root "$root/bin/kids-kitchen" "installed with DESTDIR"
mv "$tmp/dest" "$tmp/moved"
cooks_from_root "$tmp/moved$prefix/bin/kids-kitchen" "the prefix moved"

# The games layout: the game built for it in games/, the data in share/games/kids-kitchen/.
games=${KK_GAMES_LAYOUT_GAME:-$build/kids-kitchen-games-layout}
[ -x "$games" ] || fail "no games-layout build at $games"
mkdir -p "$tmp/games/usr/games" "$tmp/games/usr/share/games"
cp "$games" "$tmp/games/usr/games/kids-kitchen"
mv "$tmp/moved$prefix/share/kids-kitchen" "$tmp/games/usr/share/games/kids-kitchen"
cooks_from_root "$tmp/games/usr/games/kids-kitchen" "the games layout"

# Without its art the game says so in one line and does not run.
mv "$tmp/games/usr/share/games/kids-kitchen/art" "$tmp/art-away"
out=$(cd / && "$tmp/games/usr/games/kids-kitchen" --headless --seconds 1 --prefs "$tmp/prefs" 2>&1); rc=$?
[ "$rc" -eq 2 ] || fail "with the art folder missing the game exited $rc: $out"
[ "$(wc -l <<<"$out")" -eq 1 ] && grep -q 'no art folder' <<<"$out" || fail "not one line about the art: $out"
# An art folder without the pictures: the run says so and fails.
mkdir -p "$tmp/empty-art"
out=$(cd / && "$tmp/games/usr/games/kids-kitchen" --headless --scene 0MainScene --seconds 1 --art "$tmp/empty-art" --prefs "$tmp/prefs" 2>&1); rc=$?
[ "$rc" -eq 1 ] || fail "with no pictures the game exited $rc: $out"
grep -Eq '^kids-kitchen: [0-9]+ pictures could not be read' <<<"$out" || fail "no line about the pictures: $out"
echo "install_tree: ok"
