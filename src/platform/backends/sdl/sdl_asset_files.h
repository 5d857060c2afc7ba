#pragma once
// The game's data files read through SDL's file calls (SDL_RWFromFile), the only way into an
// Android package: there a relative path is looked up among the package's assets (through the
// AAssetManager), and the game's folders are kPackageAssetsDir and kPackageArtDir. On the
// desktop the same calls read files by path, which is how this reader is tested.
#include "platform/os/asset_files.h"

namespace kk {

/// Where the package holds the scenes and sounds, and the rasterized art (see docs/android.md).
inline constexpr const char* kPackageAssetsDir = "assets";
inline constexpr const char* kPackageArtDir = "art";

class SdlAssetFiles : public AssetFiles {
  public:
    bool read(const std::string& path, size_t maxBytes, std::string& bytes,
              std::string& error) const override;
    bool exists(const std::string& path) const override;
};

/// The reader of the package's files, one for the run.
const AssetFiles& packageFiles();

}  // namespace kk
