#pragma once
// The smaller levels of a picture: level k is the picture with each side halved k times (at
// least a pixel), as the renderer draws a picture shown at a fraction of its size. The build
// prepares level 1 of every shipped opaque picture (the backgrounds: most of a scene's pixels)
// with the same halving, given a palette where it draws the same, so the renderer uploads the
// level a 720p to 800p screen draws without decoding the full picture (a smaller level is halved
// from it; a see-through picture is halved by the game, since a palette would change the colour
// its filtered edges show). It also makes the touch masks of the pictures hit-tested by their
// alpha, so a hit test decodes no picture. The art folder's layout:
//
//   art/REL.png                  the picture (128 px a world unit)
//   art/levels/1/REL.png         level 1 (64 px a unit), of opaque pictures
//   art/masks/REL.mask           the alpha plane: "KKMASK1\n", width and height (4 bytes each,
//                                little-endian), then width x height bytes of alpha, row 0 at
//                                the top, deflated (zlib)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kk {

/// Levels the build prepares: 1 (64 px a unit, what 720p to 800p screens draw). Also in
/// CMakeLists.txt (kk_rasterize).
inline constexpr int kPreparedLevels = 1;

/// The width or height of level `level` of a side of `side` pixels.
inline int levelSide(int side, int level) {
    const int s = side >> level;
    return s < 1 ? 1 : s;
}

/// Halves an RGBA picture with a 2x2 box filter weighted by alpha, so edge colours do not
/// darken; a fully transparent result keeps the plain average colour (the bled edge colour).
std::vector<uint8_t> halvePicture(const std::vector<uint8_t>& src, int w, int h, int& ow, int& oh);

/// "levels/K/REL.png" for the picture "REL.png" of the art folder; "masks/REL.mask" for its mask.
std::string levelFileOf(std::string_view relPng, int level);
std::string maskFileOf(std::string_view relPng);

/// The first bytes of a mask file, before its size.
inline constexpr std::string_view kMaskMagic = "KKMASK1\n";

}  // namespace kk
