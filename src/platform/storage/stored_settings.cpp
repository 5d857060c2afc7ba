/*
 * Keeps named integer settings in a sorted map and mirrors them to a small checksummed text file.
 * Construction and reload() go through load(), which reads the file whole, parses it into a
 * separate map and swaps that in only if every check passes. Each effective setInt() or
 * deleteKey() changes the map first, then save() rewrites the entire file through a temp file and
 * a rename. State carried between calls decides what is allowed: saveBlocked_ stops saves that
 * would overwrite an unreadable file, lastSaveOk_ makes a later call retry, and noFile_ permits
 * adoptFrom(). All file access goes through FileOps, so it can be replaced.
 */
#include "platform/storage/stored_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kk {

namespace {

// Must match the first line exactly. Changing the trailing number makes files written with the old
// one "unsupported version", and load() then sets them aside.
constexpr std::string_view kHeader = "kids-kitchen-settings 1";
constexpr std::string_view kHeaderPrefix = "kids-kitchen-settings ";
constexpr std::string_view kChecksumPrefix = "crc32 ";
constexpr size_t kChecksumDigits = 8;
// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr int kMaxSetAsideTries = 10000;

// Builds the lookup table for the reflected CRC-32, one entry per byte value, so that
// settingsChecksum() handles a byte per step instead of a bit. It runs at compile time.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

/// Makes text from a file or a caller safe for a single log line.
std::string errorText(int err) { return std::error_code(err, std::generic_category()).message(); }

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

/// Parses a whole file; returns the reason it is unusable, or "" with `out` filled.
std::string parse(std::string_view bytes, std::map<std::string, int, std::less<>>& out) {
    if (bytes.empty()) return "empty file";
    const size_t headerEnd = bytes.find('\n');
    const std::string_view header = bytes.substr(0, headerEnd);
    // A header without a newline is refused too, so headerEnd is a real position in everything
    // below.
    if (!header.starts_with(kHeaderPrefix) || headerEnd == std::string_view::npos)
        return "bad header";
    // The prefix matched but the rest differs: "kids-kitchen-settings 2" reports an unsupported
    // version, while "kids-kitchen-settings x" is just a bad header.
    if (header != kHeader) {
        const std::string_view version = header.substr(kHeaderPrefix.size());
        const bool number =
            !version.empty() && version.find_first_not_of("0123456789") == std::string_view::npos;
        return number ? "unsupported version " + logQuote(version, 20) : "bad header";
    }
    // encode() ends every file with a newline, so a missing one means the tail was lost. The last
    // line can then be found by searching backwards from just before that newline.
    if (bytes.back() != '\n') return "truncated";

    // The checksum is the last line and covers everything before it.
    const size_t lastStart = bytes.rfind('\n', bytes.size() - 2) + 1;
    // With only the header line present, rfind finds nothing and npos + 1 wraps to 0, which lands
    // here. A header followed directly by the checksum line passes and gives an empty set of
    // values.
    if (lastStart <= headerEnd) return "missing checksum line";
    const std::string_view last = bytes.substr(lastStart, bytes.size() - 1 - lastStart);
    if (last.size() != kChecksumPrefix.size() + kChecksumDigits ||
        !last.starts_with(kChecksumPrefix))
        return "bad checksum line";
    uint32_t stored = 0;
    for (char c : last.substr(kChecksumPrefix.size())) {
        if (!isLowerHex(c)) return "bad checksum line";
        // Builds the number from the most significant digit down: "1f" gives 1, then 1 * 16 + 15 =
        // 31. Eight digits exactly fill the 32 bits, so nothing is shifted out.
        stored = stored * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    if (stored != settingsChecksum(bytes.substr(0, lastStart))) return "checksum mismatch";

    std::string_view body = bytes.substr(headerEnd + 1, lastStart - headerEnd - 1);
    int lineNo = 1;
    while (!body.empty()) {
        ++lineNo;
        const size_t end = body.find('\n');  // present: the body ends right before a line
        const std::string_view line = body.substr(0, end);
        body.remove_prefix(end + 1);
        const auto bad = [&](const char* why) {
            return "bad line " + std::to_string(lineNo) + ", " + why;
        };
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return bad("no '='");
        const std::string_view key = line.substr(0, eq);
        const std::string_view text = line.substr(eq + 1);
        if (!StoredSettings::validKey(key)) return bad("bad key");
        int value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be one int: from_chars skips no spaces and takes no '+', leftover
        // characters as in "5x" leave ptr short of the end, and a value outside int sets ec.
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
            return bad("bad value");
        // emplace keeps the first entry and reports the second. encode() writes each key once, so
        // a repeat marks the file as bad.
        if (!out.emplace(std::string(key), value).second) return bad("duplicate key");
    }
    return "";
}

}  // namespace

// ---- real file system ----

int PosixFileOps::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t PosixFileOps::read(int fd, void* buf, size_t size) { return ::read(fd, buf, size); }
ssize_t PosixFileOps::write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int PosixFileOps::fsync(int fd) { return ::fsync(fd); }
int PosixFileOps::close(int fd) { return ::close(fd); }
int PosixFileOps::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int PosixFileOps::rename(const char* from, const char* to) { return ::rename(from, to); }
int PosixFileOps::unlink(const char* path) { return ::unlink(path); }
int PosixFileOps::openDir(const char* path) {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
// Uses lstat so that a dangling symbolic link still counts as taken. Errors other than ENOENT also
// count as existing, which makes setAside() skip a name it cannot be sure is free.
bool PosixFileOps::exists(const char* path) {
    struct stat st;
    return ::lstat(path, &st) == 0 || errno != ENOENT;
}

// Stores keep a pointer to this object, so it is a function-local static that outlives the call.
PosixFileOps& posixFileOps() {
    static PosixFileOps ops;
    return ops;
}

// Standard CRC-32, starting from all ones and inverted at the end; the text "123456789" gives
// cbf43926. Changing it would make every file already saved fail with "checksum mismatch".
uint32_t settingsChecksum(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// ---- store ----

StoredSettings::StoredSettings(std::string folder, Log& log, std::string fileName)
    : StoredSettings(std::move(folder), log, std::move(fileName), posixFileOps()) {}

// An empty folder means the current directory. Failing to create the folder is only logged: the
// store still works in memory, and saves report their own errors.
StoredSettings::StoredSettings(std::string folder, Log& log, std::string fileName, FileOps& ops)
    : folder_(folder.empty() ? "." : std::move(folder)), log_(log), ops_(&ops) {
    path_ = (std::filesystem::path(folder_) / fileName).string();
    // The temp file sits in the same folder because rename can only replace a file within one file
    // system.
    tmpPath_ = path_ + ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) log_.fault("settings: cannot create folder " + folder_ + ": " + ec.message());
    load();
}

// Sets no folder or file name and loads nothing; values live only as long as the object.
StoredSettings::StoredSettings(Log& log) : log_(log), ops_(&posixFileOps()) {}

// Keeps the file format unambiguous: '=' ends a key and a newline ends a line, so neither may
// occur inside one. Spaces are allowed. Bytes of 0x80 and up are refused whether char is signed
// (negative, below 0x20) or unsigned.
bool StoredSettings::validKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (c < 0x20 || c >= 0x7F || c == '=') return false;
    return true;
}

// A missing key reads as 0, the same as a stored 0; hasKey() tells them apart.
int StoredSettings::getInt(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool StoredSettings::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void StoredSettings::setInt(std::string_view key, int value) {
    if (!validKey(key)) {
        log_.fault("settings: refused key " + logQuote(key) +
                   " (keys are non-empty printable ASCII without '=')");
        return;
    }
    const auto it = values_.find(key);
    // Nothing to write, unless an earlier save failed and this is a chance to retry.
    if (it != values_.end() && it->second == value && lastSaveOk_) return;
    // Memory is updated before the save, so the new value is readable even when writing fails.
    values_.insert_or_assign(std::string(key), value);
    save();
}

void StoredSettings::deleteKey(std::string_view key) {
    if (!validKey(key)) {
        log_.fault("settings: refused key " + logQuote(key));
        return;
    }
    const auto it = values_.find(key);
    if (it == values_.end()) {
        // Deleting a missing key changes nothing, but after a failed save it still writes, so that
        // an earlier change can reach the disk.
        if (lastSaveOk_) return;
    } else {
        values_.erase(it);
    }
    save();
}

// Drops whatever is in memory, including values whose save failed, and clears a save block if the
// file has become usable.
void StoredSettings::reload() { load(); }

// Returns "" on success, otherwise the error text; the two flags tell the callers which failures
// need different handling. Errno is copied before close(), which may overwrite it.
std::string StoredSettings::readWhole(const std::string& path, std::string& bytes, bool& notThere,
                                      bool& notRegular) {
    bytes.clear();
    notThere = notRegular = false;
    // Non-blocking, so a FIFO at the path cannot hold the open up waiting for a writer; the
    // flag changes nothing for a regular file.
    const int fd = ops_->open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        const int err = errno;
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist there
        // either.
        notThere = err == ENOENT || err == ENOTDIR;
        return errorText(err);
    }
    struct stat st;
    if (ops_->fstat(fd, &st) != 0) {
        const int err = errno;
        ops_->close(fd);
        return errorText(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ops_->close(fd);
        notRegular = true;
        return "not a regular file";
    }
    char buf[4096];
    int readErr = 0;
    // Reads until the limit is passed, not just reached, so callers can recognise an oversized
    // file by its size. A file of exactly 1048576 bytes is accepted; a larger one stops at no more
    // than 1052672.
    while (bytes.size() <= kMaxFileBytes) {
        const ssize_t n = ops_->read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readErr = errno;
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ops_->close(fd);
    return readErr != 0 ? errorText(readErr) : std::string();
}

void StoredSettings::load() {
    values_.clear();
    saveBlocked_.clear();
    noFile_ = false;
    if (inMemoryOnly()) return;

    // A temp file only outlives a save that was killed before its rename; the real file is
    // still whole, so the leftover is just dropped.
    if (ops_->unlink(tmpPath_.c_str()) == 0)
        log_.info("settings: removed unfinished save " + tmpPath_);

    std::string bytes;
    bool notThere = false, notRegular = false;
    if (const std::string err = readWhole(path_, bytes, notThere, notRegular); !err.empty()) {
        if (notThere) {
            noFile_ = true;  // nothing saved yet
            return;
        }
        if (notRegular) return setAside(err);
        log_.fault("settings: cannot read " + path_ + ": " + err +
                   "; starting with empty settings");
        // The file may hold good values that simply could not be read now, so saving over it with
        // an empty set is blocked until a later load().
        saveBlocked_ = "the existing file could not be read";
        return;
    }

    // Parsed apart from values_, because parse() may already have added entries before it meets a
    // bad line.
    Values parsed;
    const std::string reason =
        bytes.size() > kMaxFileBytes ? "file too large" : parse(bytes, parsed);
    if (!reason.empty()) {
        // noFile_ stays false here, so adoptFrom() does not replace a store whose own file was
        // corrupt.
        setAside(reason);
        return;
    }
    values_ = std::move(parsed);
    log_.info("settings: loaded " + std::to_string(values_.size()) + " values from " + path_);
}

// Takes over the same-named file from another folder, only when load() found no file here. It
// replaces all values in memory, so call it before the first setInt(). The older file is read but
// never changed.
bool StoredSettings::adoptFrom(const std::string& olderFolder) {
    if (inMemoryOnly() || !noFile_ || olderFolder.empty()) return false;
    const std::string older =
        (std::filesystem::path(olderFolder) / std::filesystem::path(path_).filename()).string();
    if (older == path_) return false;
    std::string bytes;
    bool notThere = false, notRegular = false;
    if (const std::string err = readWhole(older, bytes, notThere, notRegular); !err.empty()) {
        if (!notThere)
            log_.fault("settings: cannot take over " + older + ": " + err +
                       "; starting with empty settings");
        return false;
    }
    Values parsed;
    const std::string reason =
        bytes.size() > kMaxFileBytes ? "file too large" : parse(bytes, parsed);
    if (!reason.empty()) {
        // Left where it is: it is not this store's file to set aside.
        log_.fault("settings: cannot take over " + older + " (" + reason +
                   "); starting with empty settings");
        return false;
    }
    values_ = std::move(parsed);
    noFile_ = false;
    log_.info("settings: took over " + std::to_string(values_.size()) + " values from " + older);
    // The result is true even if this save fails: the values are in use, and the next setInt() or
    // deleteKey() with a valid key tries again.
    save();
    return true;
}

void StoredSettings::setAside(const std::string& reason) {
    // Keep every bad file for inspection: never reuse a name an earlier set-aside took.
    for (int n = 1; n <= kMaxSetAsideTries; ++n) {
        const std::string aside = path_ + ".corrupt-" + std::to_string(n);
        // rename would silently replace an existing file, so the name is checked first. With
        // .corrupt-1 and .corrupt-2 present, the file becomes .corrupt-3.
        if (ops_->exists(aside.c_str())) continue;
        if (ops_->rename(path_.c_str(), aside.c_str()) == 0) {
            log_.fault("settings: " + path_ + " is corrupt (" + reason + "); moved it to " + aside +
                       " and started with empty settings");
            return;
        }
        log_.fault("settings: " + path_ + " is corrupt (" + reason +
                   ") and could not be moved to " + aside + ": " + errorText(errno) +
                   "; started with empty settings");
        // The bad file is still at path_, and a save would destroy it, so saves stay blocked.
        saveBlocked_ = "the corrupt file could not be set aside";
        return;
    }
    log_.fault("settings: " + path_ + " is corrupt (" + reason +
               ") and no free name was found to set it aside; started with empty settings");
    saveBlocked_ = "the corrupt file could not be set aside";
}

// Must stay in step with parse(). One value a=5 gives the header line, "a=5" and the checksum
// line, where the checksum covers everything before it, newlines included. The map is sorted, so
// equal values give identical bytes.
std::string StoredSettings::encode() const {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values_) {
        out += key;
        out += '=';
        out += std::to_string(value);
        out += '\n';
    }
    char line[32];
    std::snprintf(line, sizeof line, "crc32 %08x\n", static_cast<unsigned>(settingsChecksum(out)));
    out += line;
    return out;
}

void StoredSettings::saveFailed(const char* step, int err) {
    lastSaveOk_ = false;
    log_.fault("settings: could not save " + path_ + " (" + step + ": " + errorText(err) +
               "); values kept in memory");
}

void StoredSettings::save() {
    if (inMemoryOnly()) {
        lastSaveOk_ = true;
        return;
    }
    if (!saveBlocked_.empty()) {
        lastSaveOk_ = false;
        log_.fault("settings: not saving " + path_ + ": " + saveBlocked_ +
                   "; values kept in memory");
        return;
    }
    const std::string bytes = encode();

    // Write the whole new file beside the old one and make it durable before the rename, so
    // the name always points at a complete file.
    const int fd = ops_->open(tmpPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return saveFailed("create temp file", errno);
    const auto abandon = [&](const char* step) {
        // Copied first, since close() and unlink() can change errno before it is reported.
        const int err = errno;
        ops_->close(fd);
        ops_->unlink(tmpPath_.c_str());
        saveFailed(step, err);
    };
    for (size_t done = 0; done < bytes.size();) {
        // A write may take only part of the data: if 20 of 50 bytes go out, the next round
        // continues at offset 20 with 30 left.
        const ssize_t n = ops_->write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no error, so one is supplied for the message and the loop
            // cannot spin forever.
            if (n == 0) errno = EIO;
            return abandon("write temp file");
        }
        done += static_cast<size_t>(n);
    }
    int rc;
    do rc = ops_->fsync(fd);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) return abandon("sync temp file");
    // Some file systems report a write error only at close, so the old file is not replaced until
    // this succeeds.
    if (ops_->close(fd) != 0) {
        const int err = errno;
        ops_->unlink(tmpPath_.c_str());
        return saveFailed("close temp file", err);
    }
    if (ops_->rename(tmpPath_.c_str(), path_.c_str()) != 0) {
        const int err = errno;
        ops_->unlink(tmpPath_.c_str());
        return saveFailed("replace file", err);
    }

    // The rename itself is only durable once the folder is synced.
    const int dirFd = ops_->openDir(folder_.c_str());
    // From here on the new file is already in place. A failure only means it might not survive a
    // power loss, and lastSaveOk_ stays false so that the next call saves again.
    if (dirFd < 0) return saveFailed("open folder to sync", errno);
    do rc = ops_->fsync(dirFd);
    while (rc != 0 && errno == EINTR);
    // Some file systems cannot sync a folder (EINVAL); there is nothing more to do there.
    if (rc != 0 && errno != EINVAL) {
        const int err = errno;
        ops_->close(dirFd);
        return saveFailed("sync folder", err);
    }
    if (ops_->close(dirFd) != 0) return saveFailed("close folder", errno);
    lastSaveOk_ = true;
}

}  // namespace kk
