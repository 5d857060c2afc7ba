/*
 * Reads whole files from the file system behind the AssetFiles interface. A read asks for the
 * file's type first, then opens it, checks its size and copies it in pieces, and each failure
 * returns false with its own text. The one shared object holds no state.
 */
#include "platform/os/asset_files.h"

#include <filesystem>
#include <fstream>

namespace kk {

namespace {

namespace fs = std::filesystem;

class FolderFiles : public AssetFiles {
  public:
    bool read(const std::string& path, size_t maxBytes, std::string& bytes,
              std::string& error) const override {
        std::error_code ec;
        // Follows symbolic links, so a link to a regular file passes. With `ec` given, errors come
        // back as values instead of exceptions.
        const auto status = fs::status(path, ec);
        if (ec || !fs::exists(status)) {
            error = "no such file";
            return false;
        }
        if (!fs::is_regular_file(status)) {
            error = "not a regular file";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot open";
            return false;
        }
        const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
        const uintmax_t size = fs::file_size(path, ec);
        if (!ec && size > maxBytes) {
            error = tooLarge;
            return false;
        }
        bytes.clear();
        if (!ec) bytes.reserve(size_t(size));
        // In pieces up to the limit, so a file that grew since the check is caught too.
        char piece[1 << 16];
        // The last, short piece makes read() fail but still has a count: 100000 bytes arrive as
        // 65536 and then 34464.
        while (in.read(piece, sizeof piece) || in.gcount() > 0) {
            bytes.append(piece, size_t(in.gcount()));
            if (bytes.size() > maxBytes) {
                error = tooLarge;
                return false;
            }
        }
        // Reaching the end also stops the loop; only bad() means a real read error.
        if (in.bad()) {
            error = "cannot read";
            return false;
        }
        return true;
    }

    bool exists(const std::string& path) const override {
        std::error_code ec;
        return fs::is_regular_file(path, ec);
    }
};

}  // namespace

const AssetFiles& AssetFiles::folders() {
    static const FolderFiles files;
    return files;
}

}  // namespace kk
