#pragma once
// Loaded pictures and sounds, shared by name. A backend installs the loaders; without one (plain
// headless runs) assets are placeholders that carry only their name. A picture lives as long as
// something uses it: the pictures of a scene go with the scene.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kk {

class Log;

/// The largest width or height of a picture file the game reads. The largest it draws are the
/// full-screen backgrounds, 2868 x 1280 pixels; 4096 is also as large a texture as phones take.
inline constexpr int kMaxSpriteSide = 4096;

/// True when `name` is a path inside the assets folder: relative, and every part of it a plain
/// name (none empty, "." or "..", no '\\'), so it cannot climb out.
bool isAssetName(std::string_view name);
/// True for an asset name inside art/, the only place pictures are read from.
bool isPictureName(std::string_view name);

/// A picture: its pixel size and, where they could be read, its RGBA pixels (row 0 at the top).
/// A picture read from a file keeps the file's bytes (`decode`) and is decoded when first needed;
/// its decoded pixels, four bytes a pixel, can be let go once the renderer has made its textures
/// and are decoded again when something needs them.
struct SpriteAsset {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // decoded pixels; empty when not readable or let go
    bool placeholder = false;
    void* texture = nullptr;  // backend texture, owned by the renderer
    /// Decodes the picture again into `out` (width x height RGBA, row 0 at the top); false when
    /// it cannot. Set by loaders that keep the picture's file bytes; empty for pictures made in
    /// memory, whose pixels are never let go.
    std::function<bool(std::vector<uint8_t>& out)> decode;
    /// Decodes the level `level` the build prepared (see picture_levels.h: each side halved that
    /// many times, pixel for pixel what halving the decoded picture gives) into `out`; false when
    /// there is none. Empty when the loader knows of no prepared levels.
    std::function<bool(int level, std::vector<uint8_t>& out)> decodeLevel;
    /// Reads the touch mask the build made (width x height bytes of alpha) into `out`; false when
    /// there is none. Empty when the loader knows of no masks.
    std::function<bool(std::vector<uint8_t>& out)> readMask;

    /// True when pixels are held or can be decoded again.
    bool readable() const { return !rgba.empty() || static_cast<bool>(decode); }
    /// The RGBA pixels, decoded first if they are not held; empty when not readable. A picture
    /// that fails to decode stays unreadable (`decode` is dropped); the caller reports it.
    const std::vector<uint8_t>& pixels();
    /// Lets the decoded pixels go when `decode` can bring them back; true when it freed some.
    bool releasePixels();
    /// One byte of alpha a pixel, read once from the prepared mask or else made from the pixels,
    /// and kept, so hit tests never need the pixels themselves; empty when not readable.
    const std::vector<uint8_t>& alpha();

  private:
    std::vector<uint8_t> alpha_;
};
using SpriteRef = std::shared_ptr<SpriteAsset>;

struct SoundClip {
    std::string name;
    double lengthSeconds = 0;
    void* data = nullptr;  // backend sample data, owned by the audio backend
};
using ClipRef = std::shared_ptr<SoundClip>;

class Assets {
  public:
    explicit Assets(Log& log) : log_(log) {}

    using SpriteLoader = std::function<SpriteRef(const std::string& name, Log& log)>;
    using ClipLoader = std::function<ClipRef(const std::string& name, Log& log)>;
    void setSpriteLoader(SpriteLoader l) { spriteLoader_ = std::move(l); }
    void setClipLoader(ClipLoader l) { clipLoader_ = std::move(l); }

    /// The sprite called `name` (an asset path such as "art/kitchen.png"): the one already in use
    /// under that name, else loaded now. Not kept here: when its last holder (a scene's
    /// components, say) lets go it is freed, and asked for again it is read again. A missing or
    /// broken picture is logged and replaced by a visible placeholder.
    SpriteRef sprite(const std::string& name);
    /// How many sprites are in use, each name counted once.
    size_t liveSprites() const;
    /// How many pictures a loader was asked for and could not give (each load that ended in a
    /// placeholder), and the first of them.
    size_t missingPictures() const { return missingPictures_; }
    const std::string& firstMissingPicture() const { return firstMissingPicture_; }
    /// The clip called `name`; a missing or broken one is logged and plays as silence.
    ClipRef clip(const std::string& name);
    /// Forgets every sprite and clip; those still held elsewhere stay valid.
    void clear();

  private:
    Log& log_;
    SpriteLoader spriteLoader_;
    ClipLoader clipLoader_;
    std::map<std::string, std::weak_ptr<SpriteAsset>> sprites_;
    size_t sweepAt_ = 64;
    size_t missingPictures_ = 0;
    std::string
        firstMissingPicture_;  // entries of freed sprites are swept when the table grows this large
    std::map<std::string, ClipRef> clips_;
};

}  // namespace kk
