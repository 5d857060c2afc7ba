#pragma once
// Durable integer settings: a small text file of key=value lines, rewritten atomically on
// every change so a crash or power loss leaves either the old or the new file, never a torn one.
//
// File layout (every line ends in '\n'):
//   kids-kitchen-settings 1
//   <key>=<decimal int>          one per key, sorted by key
//   crc32 <8 lowercase hex>      CRC-32 of every byte before this line
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace kk {

/// The file system calls the store makes, so tests can fail or cut any of them. Each behaves
/// like the POSIX call of the same name: -1 with errno set on failure.
struct FileOps {
    virtual ~FileOps() = default;
    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t read(int fd, void* buf, size_t size) = 0;
    virtual ssize_t write(int fd, const void* data, size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int fstat(int fd, struct stat* st) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;
    /// Opens a folder read-only so it can be fsynced.
    virtual int openDir(const char* path) = 0;
    /// True when anything exists at `path` (or it cannot be told, so it is not reused).
    virtual bool exists(const char* path) = 0;
};

class PosixFileOps : public FileOps {
  public:
    int open(const char* path, int flags, mode_t mode) override;
    ssize_t read(int fd, void* buf, size_t size) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int fstat(int fd, struct stat* st) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int openDir(const char* path) override;
    bool exists(const char* path) override;
};

/// The shared real implementation used by default.
PosixFileOps& posixFileOps();

/// CRC-32 (IEEE 802.3, as in zlib) used for the file's last line.
uint32_t settingsChecksum(std::string_view bytes);

class StoredSettings {
  public:
    /// Opens the store kept in `folder`/`fileName` (folder created if missing); reads it at once.
    /// Anything there that is not a regular file (a folder, a FIFO, a device) is set aside
    /// like a corrupt file, never read.
    StoredSettings(std::string folder, Log& log, std::string fileName = "settings.txt");
    /// As above, with every file system call going through `ops`, which must outlive the store.
    StoredSettings(std::string folder, Log& log, std::string fileName, FileOps& ops);
    /// A store kept in memory only, for a run that has no folder to keep settings in: nothing
    /// is read or written, and every save counts as done.
    explicit StoredSettings(Log& log);
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    /// Absent keys read 0.
    int getInt(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    /// Keeps the value and saves at once. A bad key is refused with an error line; a failed
    /// save is logged at error level and the value stays in memory.
    void setInt(std::string_view key, int value);
    /// Removes the key and saves at once.
    void deleteKey(std::string_view key);
    /// False when the most recent save did not reach the disk.
    bool lastSaveOk() const { return lastSaveOk_; }
    const std::string& path() const { return path_; }
    /// Re-reads the file, replacing what is in memory.
    void reload();
    /// Takes over the settings file of the same name in `olderFolder` when this store found no
    /// file of its own: its values are read (the older file is left as it is) and saved here at
    /// once. An older file that cannot be read or is corrupt is reported and left alone, and
    /// the store stays empty. Returns whether values were taken.
    bool adoptFrom(const std::string& olderFolder);
    bool inMemoryOnly() const { return folder_.empty(); }

    /// Keys are non-empty printable ASCII without '='.
    static bool validKey(std::string_view key);

  private:
    using Values = std::map<std::string, int, std::less<>>;

    void load();
    /// Reads a whole regular file without following it into a FIFO or device; "" on success,
    /// else why it could not be read. `notThere` tells a missing file from the rest.
    std::string readWhole(const std::string& path, std::string& bytes, bool& notThere,
                          bool& notRegular);
    void save();
    std::string encode() const;
    void setAside(const std::string& reason);
    void saveFailed(const char* step, int err);

    std::string folder_;
    std::string path_;
    std::string tmpPath_;
    Log& log_;
    FileOps* ops_;
    Values values_;
    bool lastSaveOk_ = true;
    // True when the last load found no file at all (a first run, or one to take over from an
    // older folder).
    bool noFile_ = false;
    // Non-empty while the file on disk must not be overwritten (it could not be read or set
    // aside); saves are refused with this reason until a reload succeeds.
    std::string saveBlocked_;
};

}  // namespace kk
