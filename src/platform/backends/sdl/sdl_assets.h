#pragma once
// Asset files for the SDL backend: where a named asset lives, pictures read with SDL2_image into
// readable RGBA sprites, the placeholder for a broken picture, and the clip lengths table that
// headless runs use instead of decoding sound.
#include <map>
#include <string>

#include "platform/os/asset_files.h"
#include "platform/render/assets.h"

namespace kk {

class Log;

/// Where asset names ("art/x.png", "sound/y.ogg") are read from.
struct AssetPaths {
    std::string assetsDir;    // holds scenes/, art/ and sound/
    std::string builtArtDir;  // the rasterized art of the build; empty for none
    /// How the files are read: the desktop's folders, or the package's files on Android.
    const AssetFiles* files = &AssetFiles::folders();

    /// The file for `name`: "art/..." from the built art when it exists there, otherwise (and
    /// for every other name) below the assets folder. Empty for a name that is not an asset
    /// name (see isAssetName): nothing outside the two folders is read.
    std::string fileFor(const std::string& name) const;
};

/// The most bytes of a picture file read: an uncompressed picture of kMaxSpriteSide on a side,
/// with room for its headers.
inline constexpr size_t kMaxSpriteFileBytes =
    size_t(kMaxSpriteSide) * kMaxSpriteSide * 4 + (1 << 20);

/// Gives each fully transparent pixel of `px` (w x h RGBA) within four pixels of a visible one
/// the average colour of its visible neighbours, ring by ring, so a filtered edge mixes in the
/// edge's own colour, not black; alpha is untouched.
void bleedTransparentColours(std::vector<uint8_t>& px, int w, int h);

/// Reads a picture file (PNG, JPEG or BMP) into a sprite that decodes itself into RGBA pixels,
/// row 0 on top, when first asked (SpriteAsset::pixels). The format and size come from the file's
/// header: a picture wider or taller than kMaxSpriteSide, or a file that is not a regular one or
/// not a picture, is refused before any decoding; a picture whose data then fail to decode turns
/// unreadable at that point. The colour of each fully transparent pixel is copied from its
/// visible neighbours, so a filtered edge shows no dark fringe (alpha is untouched, so hit tests
/// see the picture as drawn). Null with `error` set when the file is missing or refused.
SpriteRef readSpriteFile(const std::string& file, const std::string& name, std::string& error,
                         const AssetFiles& files = AssetFiles::folders());

/// A visible magenta and white checker standing in for a missing or broken picture; flagged
/// `placeholder`, 64 x 64 pixels.
SpriteRef makePlaceholderSprite(const std::string& name);

/// Installs the picture loader on `assets`: each sprite read once from `paths`, a missing or
/// broken one, or a name outside art/, logged as an error naming it and replaced by the
/// placeholder. Needs no
/// video device, so headless runs get real pixels for hit tests too.
void installSpriteLoader(Assets& assets, const AssetPaths& paths);

/// Clip lengths in seconds by file name below sound/, read from sound/lengths.json (written by
/// tools/make_sounds.sh next to the sounds). A clip missing from the table lasts 1 s.
class ClipLengths {
  public:
    static constexpr double kDefaultSeconds = 1.0;
    /// Reads the table; a missing or malformed file leaves it empty (and logs an error when
    /// malformed).
    void read(const std::string& file, Log& log, const AssetFiles& files = AssetFiles::folders());
    /// Length of clip `name` ("sound/x.ogg" or "x.ogg").
    double lengthOf(const std::string& name) const;
    size_t size() const { return seconds_.size(); }
    /// The largest table read.
    static constexpr size_t kMaxFileBytes = 1u << 20;

  private:
    std::map<std::string, double> seconds_;
};

/// Installs the clip loader of headless runs: no decoding, each clip's length from the table in
/// `paths.assetsDir`/sound/lengths.json; a clip whose file is missing is logged as an error.
void installHeadlessClipLoader(Assets& assets, const AssetPaths& paths);

}  // namespace kk
