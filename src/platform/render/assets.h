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
struct SpriteAsset {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // empty when the pixels are not readable
    bool placeholder = false;
    void* texture = nullptr;  // backend texture, owned by the renderer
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
    /// The clip called `name`; a missing or broken one is logged and plays as silence.
    ClipRef clip(const std::string& name);
    /// Forgets every sprite and clip; those still held elsewhere stay valid.
    void clear();

  private:
    Log& log_;
    SpriteLoader spriteLoader_;
    ClipLoader clipLoader_;
    std::map<std::string, std::weak_ptr<SpriteAsset>> sprites_;
    size_t sweepAt_ = 64;  // entries of freed sprites are swept when the table grows this large
    std::map<std::string, ClipRef> clips_;
};

}  // namespace kk
