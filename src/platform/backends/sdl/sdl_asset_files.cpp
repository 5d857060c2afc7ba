#include "platform/backends/sdl/sdl_asset_files.h"

#include <SDL.h>

#ifndef __ANDROID__
#include <filesystem>
#endif

namespace kk {

namespace {

// Outside a package a path can name a folder, a FIFO or a device, which SDL would open and
// then block on or read without end; inside one every asset is a plain file.
bool plainFile(const std::string& path) {
#ifdef __ANDROID__
    (void)path;
    return true;
#else
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
#endif
}

}  // namespace

bool SdlAssetFiles::read(const std::string& path, size_t maxBytes, std::string& bytes,
                         std::string& error) const {
    if (!plainFile(path)) {
#ifndef __ANDROID__
        std::error_code ec;
        error = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
#endif
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = "no such file";
        return false;
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    const Sint64 size = SDL_RWsize(rw);
    if (size >= 0 && static_cast<uint64_t>(size) > maxBytes) {
        SDL_RWclose(rw);
        error = tooLarge;
        return false;
    }
    bytes.clear();
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    // In pieces up to the limit: a size the stream does not know (-1) is read to its end.
    char piece[1 << 16];
    for (;;) {
        const size_t n = SDL_RWread(rw, piece, 1, sizeof piece);
        if (n == 0) break;
        bytes.append(piece, n);
        if (bytes.size() > maxBytes) {
            SDL_RWclose(rw);
            error = tooLarge;
            return false;
        }
    }
    SDL_RWclose(rw);
    if (size >= 0 && bytes.size() != static_cast<size_t>(size)) {
        error = "cannot read";
        return false;
    }
    return true;
}

bool SdlAssetFiles::exists(const std::string& path) const {
    if (!plainFile(path)) return false;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

const AssetFiles& packageFiles() {
    static const SdlAssetFiles files;
    return files;
}

}  // namespace kk
