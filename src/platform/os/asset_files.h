#pragma once
// Read access to the game's data files (scenes, pictures, the clip lengths) by path. On the
// desktop they are files in folders; on Android they lie inside the package, where there is no
// folder to look in and only SDL's file calls reach them (the SDL backend's SdlAssetFiles). The
// readers of the engine layer take one of these, never a folder of their own.
#include <cstddef>
#include <string>

namespace kk {

class AssetFiles {
  public:
    virtual ~AssetFiles() = default;
    /// Reads the whole file at `path` into `bytes`, refusing one of more than `maxBytes`; false
    /// with `error` set ("no such file", "not a regular file", "larger than N bytes", "cannot
    /// read").
    virtual bool read(const std::string& path, size_t maxBytes, std::string& bytes,
                      std::string& error) const = 0;
    /// True when `path` names a file that read() would open.
    virtual bool exists(const std::string& path) const = 0;

    /// Files in the desktop's folders. A path that is not a regular file (a folder, a FIFO, a
    /// device, which would block a read or never end) is refused before it is opened.
    static const AssetFiles& folders();
};

}  // namespace kk
