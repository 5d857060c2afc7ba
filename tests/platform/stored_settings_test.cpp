/*
 * Checks that StoredSettings keeps integers in a checksummed text file through reopening, damage,
 * failing file calls and a process ended in the middle of a save. The fixture gives each test a
 * temporary folder; a test fills the settings file through a store or with raw bytes, then usually
 * opens another store on the folder to see what reached the disk. Subclasses of PosixFileOps,
 * passed to the store or the engine, fail, record, count or cut short the file calls. Loading
 * makes such calls too, so a test of saving alone arms or clears them after the store is built.
 */
#include "platform/storage/stored_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/os/os_services.h"

namespace kk {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Gives an empty string for a missing file as well as for an empty one, so tests that care about
// the difference also ask whether the file exists.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Truncates first, so shorter bytes leave no tail of older ones. The stream closes on return,
// before a store opens the file.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lines ranked below Error do not count, so a store may log them and still pass.
bool anyError(const Log& log) {
    for (const auto& l : log.lines())
        if (l.level >= LogLevel::Error) return true;
    return false;
}

// Joins the texts of the lines that anyError counts, for the message of a failed check.
std::string errorsOf(const Log& log) {
    std::string out;
    for (const auto& l : log.lines())
        if (l.level >= LogLevel::Error) out += l.text + "\n";
    return out;
}

/// A file's well-formed bytes for the given body lines, with a correct checksum.
std::string validFile(const std::string& body,
                      const std::string& header = "kids-kitchen-settings 1") {
    // The checksum covers everything before its own line, the header's newline included. The body
    // must end in a newline, or the crc32 line would run on from its last entry.
    const std::string content = header + "\n" + body;
    char line[32];
    std::snprintf(line, sizeof line, "crc32 %08x\n", settingsChecksum(content));
    return content + line;
}

// Gives each test an empty folder, the path where a store with the default name keeps its file,
// and a log to inspect. No store is opened here, so a test can prepare the file first.
class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kk-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir + "/settings.txt";
    }
    void TearDown() override {
        // With an error code the removal does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string dir;
    std::string file;
    Log log;
};

// ---- basics ----

TEST_F(StoredSettingsTest, SetGetAbsentAndRoundTrip) {
    {
        StoredSettings s(dir, log);
        EXPECT_EQ(s.path(), file);
        EXPECT_FALSE(fs::exists(file));  // nothing written until something changes
        // An absent key reads as 0, the same as a stored zero; only hasKey tells them apart.
        EXPECT_EQ(s.getInt("volume"), 0);
        EXPECT_FALSE(s.hasKey("volume"));
        s.setInt("volume", 7);
        s.setInt("level", 3);
        s.setInt("volume", 8);
        EXPECT_TRUE(s.lastSaveOk());
        EXPECT_EQ(s.getInt("volume"), 8);
        EXPECT_TRUE(s.hasKey("level"));
    }
    // A log of its own shows that the second store loads the file without an error, apart from
    // anything the first one logged.
    Log log2;
    StoredSettings again(dir, log2);
    EXPECT_EQ(again.getInt("volume"), 8);
    EXPECT_EQ(again.getInt("level"), 3);
    EXPECT_FALSE(again.hasKey("missing"));
    EXPECT_FALSE(anyError(log)) << errorsOf(log);
    EXPECT_FALSE(anyError(log2)) << errorsOf(log2);
    // The temporary file that saves go through must not outlast them.
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(StoredSettingsTest, ValuesAndUnusualKeysSurviveReopen) {
    // Keys that look like the file's own header or checksum lines, or carry spaces and
    // punctuation, must still read back exactly.
    const std::vector<std::pair<std::string, int>> cases = {
        {"min", INT_MIN},        {"max", INT_MAX},
        {"minus one", -1},       {"zero", 0},
        {"crc32 deadbeef", 5},   {"kids-kitchen-settings 1", 6},
        {" lead and trail ", 7}, {"~!@#$%^&*()_+{}|:\"<>?`-[]\\;',./", 8},
    };
    {
        // Each setInt saves, so the last file holds all the keys together, with lines such as
        // "crc32 deadbeef=5" that a reader going by the start of a line alone would take for the
        // checksum.
        StoredSettings s(dir, log);
        for (const auto& [key, value] : cases) s.setInt(key, value);
        EXPECT_TRUE(s.lastSaveOk());
    }
    StoredSettings again(dir, log);
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(again.hasKey(key)) << key;
        EXPECT_EQ(again.getInt(key), value) << key;
    }
    EXPECT_FALSE(anyError(log)) << errorsOf(log);
}

TEST_F(StoredSettingsTest, DeleteKeySurvivesReopen) {
    {
        StoredSettings s(dir, log);
        s.setInt("a", 1);
        s.setInt("b", 2);
        s.deleteKey("a");
        // Deleting a key that was never set is allowed and logs no error, as the check at the end
        // confirms.
        s.deleteKey("never-set");
        EXPECT_FALSE(s.hasKey("a"));
        EXPECT_EQ(s.getInt("a"), 0);
        EXPECT_TRUE(s.lastSaveOk());
    }
    StoredSettings again(dir, log);
    EXPECT_FALSE(again.hasKey("a"));
    EXPECT_EQ(again.getInt("b"), 2);
    EXPECT_FALSE(anyError(log)) << errorsOf(log);
}

TEST_F(StoredSettingsTest, BadKeysAreRefusedWithAnError) {
    StoredSettings s(dir, log);
    s.setInt("good", 1);
    // Kept to show at the end that no refused call changed the file.
    const std::string before = readBytes(file);
    // A key may hold only printable ASCII other than "=", which separates it from its value. The
    // explicit length of 5 keeps the zero byte and the "x" after it; without it the string would
    // end at "nul" and be a good key.
    const std::vector<std::string> badKeys = {
        "",        "a=b",         "=", "line\nbreak", "cr\r", "tab\t", std::string("nul\0x", 5),
        "del\x7f", "caf\xc3\xa9",
    };
    for (const auto& key : badKeys) {
        log.clear();
        s.setInt(key, 9);
        EXPECT_TRUE(log.containsError("refused key")) << "setInt " << testing::PrintToString(key);
        EXPECT_FALSE(s.hasKey(key));
        // setInt and deleteKey log the same words, so the log is cleared in between to show that
        // each refuses the key by itself.
        log.clear();
        s.deleteKey(key);
        EXPECT_TRUE(log.containsError("refused key"))
            << "deleteKey " << testing::PrintToString(key);
    }
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(s.getInt("good"), 1);
}

TEST_F(StoredSettingsTest, ReloadSeesAnotherWriter) {
    StoredSettings a(dir, log);
    a.setInt("x", 1);
    StoredSettings b(dir, log);
    b.setInt("x", 2);
    b.setInt("y", 3);
    // The file already says 2, but a store answers from the values it holds in memory; only reload
    // reads the file again.
    EXPECT_EQ(a.getInt("x"), 1);
    a.reload();
    EXPECT_EQ(a.getInt("x"), 2);
    EXPECT_EQ(a.getInt("y"), 3);
    EXPECT_FALSE(anyError(log)) << errorsOf(log);
}

TEST_F(StoredSettingsTest, LeftoverTempFileIsIgnoredAndRemoved) {
    writeBytes(file, validFile("keep=4\n"));
    writeBytes(file + ".tmp", "kids-kitchen-settings 1\nkeep=");  // a killed save
    // Opening the store both reads the good file and removes the leftover, without taking anything
    // from it.
    StoredSettings s(dir, log);
    EXPECT_EQ(s.getInt("keep"), 4);
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    // A longer leftover appearing later must not leave its tail in the next save.
    writeBytes(file + ".tmp", std::string(500, 'z'));
    s.setInt("more", 5);
    Log fresh;
    StoredSettings again(dir, fresh);
    EXPECT_EQ(again.getInt("keep"), 4);
    EXPECT_EQ(again.getInt("more"), 5);
    EXPECT_FALSE(anyError(log)) << errorsOf(log);
    EXPECT_FALSE(anyError(fresh)) << errorsOf(fresh);
}

// 0xCBF43926 is the usual check value of CRC-32 for these nine digits. It pins the file format:
// another polynomial or bit order would make files already saved fail their checksum.
TEST(SettingsChecksum, MatchesStandardCrc32) {
    EXPECT_EQ(settingsChecksum(""), 0u);
    EXPECT_EQ(settingsChecksum("123456789"), 0xCBF43926u);
}

// ---- corrupt files ----

struct CorruptCase {
    std::string name;
    std::string bytes;
    // Left empty for the cut and flipped files, where the reason depends on the place of the
    // damage.
    std::string reason;  // expected in the error line
};

std::vector<CorruptCase> corruptCases() {
    // The header is 23 characters and a newline, so the body starts at byte 24. Its lines take 8,
    // 9 and 10 bytes, which puts the 15-byte checksum line at 51 and the end at 66. The lengths
    // and offsets below rely on this: 31 is the newline after alpha=1, and size - 20 = 46 is the
    // "=" of gamma. Change the body and they need choosing again.
    const std::string good = validFile("alpha=1\nbeta=-22\ngamma=333\n");
    std::vector<CorruptCase> cases;
    // Truncation anywhere: inside the header, between lines, inside the checksum line, and
    // just the final newline.
    for (size_t len : {size_t{1}, size_t{10}, size_t{24}, size_t{30}, good.size() / 2,
                       good.size() - 10, good.size() - 2, good.size() - 1})
        cases.push_back({"truncated to " + std::to_string(len), good.substr(0, len), ""});
    // A single flipped bit in the header, a key, a value, a line break, the checksum.
    for (size_t at : {size_t{0}, size_t{5}, size_t{23}, size_t{25}, size_t{31}, good.size() - 20,
                      good.size() - 5, good.size() - 1}) {
        // Bit 0 gives a neighbouring character and bit 5 changes the case of a letter: the "k" at
        // offset 0 becomes "j" or "K".
        for (int bit : {0, 5}) {
            std::string b = good;
            b[at] = static_cast<char>(b[at] ^ (1 << bit));
            cases.push_back(
                {"bit " + std::to_string(bit) + " flipped at " + std::to_string(at), b, ""});
        }
    }
    cases.push_back({"empty file", "", "empty file"});
    // The s suffix keeps the zero bytes, which a plain literal turned into a string would stop at.
    cases.push_back({"garbage", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "bad header"});
    cases.push_back({"text garbage", "volume=3\nlevel=2\n", "bad header"});
    // 3 MiB of one letter is a bad header too, so the expected reason shows that the size is
    // judged first.
    cases.push_back({"huge", std::string(3 << 20, 'k'), "too large"});
    // With nothing after the header there is no checksum line to judge; in the next case "a=1"
    // stands where it should be, which is a different error.
    cases.push_back({"header only", "kids-kitchen-settings 1\n", "missing checksum"});
    cases.push_back({"no checksum", "kids-kitchen-settings 1\na=1\n", "bad checksum line"});
    cases.push_back(
        {"wrong checksum", "kids-kitchen-settings 1\na=1\ncrc32 00000000\n", "checksum mismatch"});
    // Lines a correct checksum cannot excuse.
    cases.push_back(
        {"future version", validFile("a=1\n", "kids-kitchen-settings 2"), "unsupported version"});
    cases.push_back({"line without =", validFile("a=1\nnovalue\n"), "bad line 3"});
    cases.push_back({"empty key", validFile("=1\n"), "bad line 2"});
    cases.push_back({"empty value", validFile("a=\n"), "bad line 2"});
    cases.push_back({"not a number", validFile("a=12x\n"), "bad line 2"});
    cases.push_back({"plus sign", validFile("a=+1\n"), "bad line 2"});
    // One more than the largest 32-bit int, which must be refused and not wrapped to a negative
    // value.
    cases.push_back({"overflow", validFile("a=2147483648\n"), "bad line 2"});
    cases.push_back({"duplicate key", validFile("a=1\na=2\n"), "duplicate key"});
    cases.push_back({"blank line", validFile("a=1\n\n"), "bad line 3"});
    // Only the newline ends a line, so the value here is "1" with a carriage return behind it,
    // which is not a number.
    cases.push_back({"crlf", validFile("a=1\r\n"), "bad line 2"});
    return cases;
}

TEST_F(StoredSettingsTest, CorruptFileIsReportedSetAsideAndReadAsEmpty) {
    for (const auto& c : corruptCases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each case frees the name .corrupt-1 again, which the checks below
        // expect to be the first one taken.
        fs::remove_all(dir);
        fs::create_directory(dir);
        log.clear();
        writeBytes(file, c.bytes);

        StoredSettings s(dir, log);
        // The error must name the file as well as the reason.
        EXPECT_TRUE(log.containsError(file)) << errorsOf(log);
        EXPECT_TRUE(log.containsError(c.reason)) << errorsOf(log);
        EXPECT_FALSE(s.hasKey("alpha"));
        EXPECT_FALSE(s.hasKey("a"));
        EXPECT_FALSE(fs::exists(file));
        ASSERT_TRUE(fs::exists(file + ".corrupt-1"));
        // Compared inside EXPECT_TRUE, so a mismatch does not print the bytes, which run to 3 MiB
        // in one case.
        EXPECT_TRUE(readBytes(file + ".corrupt-1") == c.bytes);

        // Saving afterwards works and leaves the set-aside alone.
        s.setInt("after", 5);
        EXPECT_TRUE(s.lastSaveOk());
        EXPECT_TRUE(readBytes(file + ".corrupt-1") == c.bytes);
        {
            Log fresh;
            StoredSettings reread(dir, fresh);
            EXPECT_EQ(reread.getInt("after"), 5);
            EXPECT_FALSE(anyError(fresh)) << errorsOf(fresh);
        }

        // A second corruption gets its own name.
        writeBytes(file, "second bad file");
        log.clear();
        s.reload();
        EXPECT_TRUE(log.containsError("bad header")) << errorsOf(log);
        // Reloading a corrupt file empties the values in memory as well; what was saved before the
        // damage is not kept.
        EXPECT_FALSE(s.hasKey("after"));
        EXPECT_TRUE(readBytes(file + ".corrupt-1") == c.bytes);
        EXPECT_EQ(readBytes(file + ".corrupt-2"), "second bad file");
    }
}

TEST_F(StoredSettingsTest, SetAsideSkipsNamesAlreadyTaken) {
    writeBytes(file + ".corrupt-1", "old one");
    writeBytes(file + ".corrupt-2", "older one");
    writeBytes(file, "junk");
    // Takes the first free number: 1 and 2 are in use, so the junk goes to 3 and neither older
    // file is replaced.
    StoredSettings s(dir, log);
    EXPECT_EQ(readBytes(file + ".corrupt-1"), "old one");
    EXPECT_EQ(readBytes(file + ".corrupt-2"), "older one");
    EXPECT_EQ(readBytes(file + ".corrupt-3"), "junk");
    EXPECT_TRUE(log.containsError(file + ".corrupt-3")) << errorsOf(log);
}

/// Real file system, except that chosen calls fail with EIO.
struct FailingOps : PosixFileOps {
    std::string failRenameTo;  // renames onto a path containing this fail
    // Set before the store is built, it counts the calls of loading; set afterwards, only those
    // that follow.
    int failAt = 0;            // 1-based index of the call to fail, counting from arming; 0 = none
    int calls = 0;
    // Counts only while armed, since a zero failAt ends the test before calls goes up. With failAt
    // 2 the first call passes, the second fails and later ones pass again, so exactly one call
    // fails. Every override must ask exactly once, or the numbering shifts; unlink is not
    // overridden and so is neither counted nor failed.
    bool fail() { return failAt != 0 && ++calls == failAt; }
    // Reports failure as a system call does, through errno and -1, without touching the file.
    int failed() {
        errno = EIO;
        return -1;
    }
    int open(const char* p, int f, mode_t m) override {
        return fail() ? failed() : PosixFileOps::open(p, f, m);
    }
    ssize_t read(int fd, void* d, size_t n) override {
        return fail() ? failed() : PosixFileOps::read(fd, d, n);
    }
    ssize_t write(int fd, const void* d, size_t n) override {
        return fail() ? failed() : PosixFileOps::write(fd, d, n);
    }
    int fsync(int fd) override { return fail() ? failed() : PosixFileOps::fsync(fd); }
    int close(int fd) override {
        if (fail()) {
            PosixFileOps::close(fd);  // the descriptor is gone either way, as with a real EIO
            return failed();
        }
        return PosixFileOps::close(fd);
    }
    int rename(const char* a, const char* b) override {
        const bool refused =
            !failRenameTo.empty() && std::string(b).find(failRenameTo) != std::string::npos;
        // fail() stands first so that a rename refused for its target is still counted.
        return fail() || refused ? failed() : PosixFileOps::rename(a, b);
    }
    int openDir(const char* p) override { return fail() ? failed() : PosixFileOps::openDir(p); }
};

TEST_F(StoredSettingsTest, CorruptFileThatCannotBeSetAsideIsNeverOverwritten) {
    writeBytes(file, "junk");
    FailingOps ops;
    ops.failRenameTo = ".corrupt-";  // only setting it aside fails; saves themselves would work
    // The rename had to be blocked before this line, because the constructor already tries to set
    // the corrupt file aside.
    StoredSettings s(dir, log, "settings.txt", ops);
    EXPECT_TRUE(log.containsError("could not be moved")) << errorsOf(log);
    // The save is refused by the store itself, as these calls would let it through. The new value
    // stays in memory, and the junk on disk stays untouched.
    s.setInt("a", 1);
    EXPECT_FALSE(s.lastSaveOk());
    EXPECT_EQ(s.getInt("a"), 1);
    EXPECT_EQ(readBytes(file), "junk");

    // Once it can be moved, reloading sets it aside and saving resumes.
    ops.failRenameTo.clear();
    // The store stays blocked until a reload gets the file out of the way, so this has to come
    // before the next setInt.
    s.reload();
    s.setInt("a", 2);
    EXPECT_TRUE(s.lastSaveOk());
    EXPECT_EQ(readBytes(file + ".corrupt-1"), "junk");
}

TEST_F(StoredSettingsTest, UnreadableFileIsReportedAndNotOverwritten) {
    // Opening, then reading, the existing good file fails: it may still be fine, so it is
    // kept as it is rather than replaced by the next save.
    for (int failAt : {1, 2}) {
        SCOPED_TRACE("failing call " + std::to_string(failAt));
        const std::string good = validFile("a=1\n");
        writeBytes(file, good);
        log.clear();
        FailingOps ops;
        // Armed before the store is built, so the count covers loading: call 1 is the open and
        // call 2 the first read.
        ops.failAt = failAt;
        StoredSettings s(dir, log, "settings.txt", ops);
        EXPECT_TRUE(log.containsError("cannot read " + file)) << errorsOf(log);
        EXPECT_FALSE(s.hasKey("a"));
        s.setInt("b", 2);
        // Only one call fails, so the disk is healthy again by now. The save is still refused,
        // because the store never learned what the file holds.
        EXPECT_FALSE(s.lastSaveOk());
        EXPECT_EQ(s.getInt("b"), 2);
        EXPECT_EQ(readBytes(file), good);
    }
}

TEST_F(StoredSettingsTest, AnythingButARegularFileIsSetAsideUnread) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // The folder must stay the last case: the check after the loop looks inside what this case set
    // aside.
    const std::vector<Case> cases = {
        {"FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"folder",
         [&] {
             fs::create_directory(file);
             writeBytes(file + "/inside", "kept");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        log.clear();
        // Makes the odd file before the store exists, so the constructor is what meets it.
        c.make();

        // Should the open block on the FIFO, a writer's open after a while lets it go on, so
        // the test fails instead of hanging.
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock lock(m);
            // The condition is tested before waiting, so a store that opens at once ends the
            // watchdog even if the notification came before it began to wait.
            if (cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) return;
            // O_NONBLOCK keeps the watchdog from hanging in turn: with no reader on the FIFO, the
            // open fails at once.
            const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
        // An optional lets the store be built inside the watched stretch and still be used after
        // the watchdog has been joined.
        std::optional<StoredSettings> s;
        s.emplace(dir, log);
        {
            std::lock_guard lock(m);
            done = true;
        }
        cv.notify_one();
        watchdog.join();

        EXPECT_TRUE(log.containsError(file + " is corrupt (not a regular file)")) << errorsOf(log);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(fs::exists(file + ".corrupt-1"));
        s->setInt("a", 1);
        EXPECT_TRUE(s->lastSaveOk());
        Log fresh;
        StoredSettings reread(dir, fresh);
        EXPECT_EQ(reread.getInt("a"), 1);
    }
    // The folder was moved whole, with its contents.
    EXPECT_EQ(readBytes(file + ".corrupt-1/inside"), "kept");
}

// ---- failed saves ----

TEST_F(StoredSettingsTest, FolderThatCannotBeWrittenKeepsValuesInMemory) {
    writeBytes(dir + "/afile", "a regular file");
    const std::string folder = dir + "/afile/sub";  // cannot exist, even for root
    StoredSettings s(folder, log);
    EXPECT_TRUE(log.containsError("cannot create folder")) << errorsOf(log);
    // Cleared so that the next error is the failed save's and not the constructor's.
    log.clear();
    s.setInt("volume", 4);
    EXPECT_FALSE(s.lastSaveOk());
    EXPECT_TRUE(log.containsError("could not save " + folder + "/settings.txt")) << errorsOf(log);
    EXPECT_EQ(s.getInt("volume"), 4);

    // Setting the same value again retries rather than being skipped as unchanged.
    log.clear();
    s.setInt("volume", 4);
    EXPECT_TRUE(log.containsError("could not save")) << errorsOf(log);
}

TEST_F(StoredSettingsTest, EachFailingSaveCallIsReportedAndLeavesOldOrNewFile) {
    // Fail the N-th call of one save, for every N until a save goes through untouched.
    bool completed = false;
    // The bound only stops an endless loop; a save that still fails at 99 is caught by the check
    // after it.
    for (int n = 1; n < 100 && !completed; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        fs::remove_all(dir);
        fs::create_directory(dir);
        writeBytes(file, validFile("a=1\n"));
        log.clear();
        FailingOps ops;
        StoredSettings s(dir, log, "settings.txt", ops);
        // Armed once the store has loaded, so call 1 is the first call of the save.
        ops.failAt = n;
        s.setInt("a", 2);
        // Fewer than n calls means that none was failed. If a save makes 8 calls, n = 9 leaves the
        // count at 8 and ends the sweep.
        completed = ops.calls < n;
        EXPECT_EQ(s.getInt("a"), 2);
        EXPECT_EQ(s.lastSaveOk(), completed);
        EXPECT_EQ(anyError(log), !completed) << errorsOf(log);
        // A failed save clears its temporary file away too.
        EXPECT_FALSE(fs::exists(file + ".tmp"));
        {
            Log fresh;
            StoredSettings reread(dir, fresh);
            // A failure before the rename leaves 1 and one after it leaves 2. Either is accepted,
            // as long as the file reads without an error.
            EXPECT_TRUE(reread.getInt("a") == 1 || reread.getInt("a") == 2);
            EXPECT_FALSE(anyError(fresh)) << errorsOf(fresh);
        }
        if (completed) break;

        // The next change, with the disk healthy again, saves everything in memory.
        ops.failAt = 0;
        s.setInt("b", 3);
        EXPECT_TRUE(s.lastSaveOk());
        Log fresh;
        StoredSettings reread(dir, fresh);
        EXPECT_EQ(reread.getInt("a"), 2);
        EXPECT_EQ(reread.getInt("b"), 3);
    }
    EXPECT_TRUE(completed);
}

/// Records the order of calls, naming descriptors by what they were opened on.
struct RecordingOps : PosixFileOps {
    std::vector<std::string> calls;
    // The system reuses descriptor numbers after a close, so each open replaces the name kept
    // under its number.
    std::map<int, std::string> names;
    int open(const char* p, int f, mode_t m) override {
        const int fd = PosixFileOps::open(p, f, m);
        names[fd] = fs::path(p).filename().string();
        calls.push_back("open " + names[fd]);
        return fd;
    }
    ssize_t write(int fd, const void* d, size_t n) override {
        calls.push_back("write " + names[fd]);
        return PosixFileOps::write(fd, d, n);
    }
    int fsync(int fd) override {
        calls.push_back("fsync " + names[fd]);
        return PosixFileOps::fsync(fd);
    }
    int close(int fd) override {
        calls.push_back("close " + names[fd]);
        return PosixFileOps::close(fd);
    }
    int rename(const char* a, const char* b) override {
        // Records only the file names, as the temporary folder differs from run to run.
        calls.push_back("rename " + fs::path(a).filename().string() + " " +
                        fs::path(b).filename().string());
        return PosixFileOps::rename(a, b);
    }
    int openDir(const char* p) override {
        const int fd = PosixFileOps::openDir(p);
        // Gives the folder's descriptor a fixed name, so that its sync shows up as "fsync folder".
        names[fd] = "folder";
        calls.push_back("openDir");
        return fd;
    }
};

TEST_F(StoredSettingsTest, SaveSyncsTempFileBeforeRenameAndFolderAfter) {
    // A missing sync cannot be seen by killing the process, only by losing power, so the
    // order of calls is checked directly.
    RecordingOps ops;
    StoredSettings s(dir, log, "settings.txt", ops);
    // Drops the calls made while loading; only those of the save are judged.
    ops.calls.clear();
    s.setInt("a", 1);
    ASSERT_TRUE(s.lastSaveOk());
    const auto& c = ops.calls;
    // A call that was never made gets the index c.size(). The comparisons below form a chain
    // ending in a check against that size, and so also prove that each call happened.
    const auto at = [&](const std::string& call) {
        return std::find(c.begin(), c.end(), call) - c.begin();
    };
    // Searches from the back for the last write: in open, write, write, fsync it gives 4 - 1 - 1 =
    // 2. With no write at all it is -1, and the next line fails.
    const auto lastWrite = c.rend() - std::find(c.rbegin(), c.rend(), "write settings.txt.tmp") - 1;
    ASSERT_LT(at("open settings.txt.tmp"), lastWrite);
    EXPECT_LT(lastWrite, at("fsync settings.txt.tmp"));
    EXPECT_LT(at("fsync settings.txt.tmp"), at("rename settings.txt.tmp settings.txt"));
    EXPECT_LT(at("close settings.txt.tmp"), at("rename settings.txt.tmp settings.txt"));
    EXPECT_LT(at("rename settings.txt.tmp settings.txt"), at("fsync folder"));
    EXPECT_LT(at("fsync folder"), static_cast<std::ptrdiff_t>(c.size()));
}

// ---- killed saves ----

constexpr int kCutExit = 40;
// Tells the parent that the save ran to its end with no call left to cut at.
constexpr int kDoneExit = 41;
// Used when the child does not start with the old values and also when its save reports a failure;
// the parent accepts neither.
constexpr int kBadStartExit = 42;

/// Real file system, with small writes so a cut can land mid-file, and the process ended
/// right after the N-th call once armed.
struct CutOps : PosixFileOps {
    int cutAfter = 0;  // 0 = not armed
    int calls = 0;
    // The real call is made while the argument is worked out, so its effect is on disk before the
    // process ends. _exit runs no destructors and flushes nothing, so the store gets no chance to
    // tidy up.
    template <typename T>
    T step(T result) {
        if (cutAfter != 0 && ++calls == cutAfter) _exit(kCutExit);
        return result;
    }
    int open(const char* p, int f, mode_t m) override { return step(PosixFileOps::open(p, f, m)); }
    ssize_t write(int fd, const void* d, size_t n) override {
        // Writes at most 7 bytes and returns that count, so the store has to go on with the rest:
        // 47 bytes take seven writes, with a place to cut after each.
        return step(PosixFileOps::write(fd, d, std::min<size_t>(n, 7)));
    }
    int fsync(int fd) override { return step(PosixFileOps::fsync(fd)); }
    int close(int fd) override { return step(PosixFileOps::close(fd)); }
    int rename(const char* a, const char* b) override { return step(PosixFileOps::rename(a, b)); }
    int unlink(const char* p) override { return step(PosixFileOps::unlink(p)); }
    int openDir(const char* p) override { return step(PosixFileOps::openDir(p)); }
};

using Snapshot = std::map<std::string, std::optional<int>>;

// An optional keeps an absent key apart from a stored 0, which getInt alone would give alike. Only
// the listed keys are compared.
Snapshot snapshot(const StoredSettings& s, const std::vector<std::string>& keys) {
    Snapshot out;
    for (const auto& k : keys)
        out[k] = s.hasKey(k) ? std::optional<int>(s.getInt(k)) : std::nullopt;
    return out;
}

TEST_F(StoredSettingsTest, SaveKilledAfterAnyCallLeavesOldOrNewValues) {
    const std::vector<std::string> keys = {"a", "b", "c"};
    const Snapshot oldSet = {{"a", 1}, {"b", 2}, {"c", std::nullopt}};
    struct Change {
        const char* name;
        // Should make a single save: the check for old or new values knows of no state in between.
        std::function<void(StoredSettings&)> apply;
        Snapshot expected;
    };
    const std::vector<Change> changes = {
        {"change",
         [](StoredSettings& s) { s.setInt("a", 1000000); },
         {{"a", 1000000}, {"b", 2}, {"c", std::nullopt}}},
        {"add", [](StoredSettings& s) { s.setInt("c", -7); }, {{"a", 1}, {"b", 2}, {"c", -7}}},
        {"delete",
         [](StoredSettings& s) { s.deleteKey("b"); },
         {{"a", 1}, {"b", std::nullopt}, {"c", std::nullopt}}},
    };

    {
        StoredSettings s(dir, log);
        s.setInt("a", 1);
        s.setInt("b", 2);
    }
    // Kept as bytes so that every round can start from the same file.
    const std::string oldBytes = readBytes(file);

    for (const auto& change : changes) {
        bool completed = false;
        bool sawOld = false;
        bool sawNew = false;
        for (int n = 1; n < 200 && !completed; ++n) {
            SCOPED_TRACE(std::string(change.name) + ", cut after call " + std::to_string(n));
            writeBytes(file, oldBytes);
            // Empties the stdio buffers, so the child does not inherit pending output that it
            // could print a second time.
            std::fflush(nullptr);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // Child: never returns into the test framework.
                Log childLog;
                CutOps ops;
                StoredSettings s(dir, childLog, "settings.txt", ops);
                // Checked before arming, so a child that loaded the wrong values is not mistaken
                // for a cut save.
                if (snapshot(s, keys) != oldSet) _exit(kBadStartExit);
                ops.cutAfter = n;
                change.apply(s);
                // Reached only if the change made fewer than n calls. With 12 calls, n from 1 to
                // 12 ends the child in step, and n = 13 gets here.
                _exit(s.lastSaveOk() ? kDoneExit : kBadStartExit);
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            // Fails if the child was ended by a signal, for then there is no exit code to read.
            ASSERT_TRUE(WIFEXITED(status));
            const int code = WEXITSTATUS(status);
            ASSERT_TRUE(code == kCutExit || code == kDoneExit) << "child exit " << code;
            completed = code == kDoneExit;

            Log after;
            // Opens the file as the next run of the program would, with the real calls, and clears
            // away the temporary file that a cut can leave.
            StoredSettings s(dir, after);
            const Snapshot seen = snapshot(s, keys);
            const bool isOld = seen == oldSet;
            const bool isNew = seen == change.expected;
            EXPECT_TRUE(isOld || isNew);
            // Once the new values are visible, a later cut can never bring the old ones back.
            if (sawNew) {
                EXPECT_TRUE(isNew);
            }
            // Both flags last through all the rounds of one change.
            sawOld |= isOld;
            sawNew |= isNew;
            if (completed) {
                EXPECT_TRUE(isNew);
            }
            EXPECT_FALSE(anyError(after)) << errorsOf(after);
            EXPECT_FALSE(fs::exists(file + ".tmp"));
        }
        EXPECT_TRUE(completed) << change.name;
        // Both outcomes must turn up, which shows that the cuts fell on either side of the moment
        // when the new file takes over.
        EXPECT_TRUE(sawOld) << change.name;
        EXPECT_TRUE(sawNew) << change.name;
    }
}

// The engine opens its settings through the file calls it is given (the browser build's store
// each save through the folder's sync): every save of a value reaches them, and a value so saved
// is read back by a later store.
struct CountingFileOps final : PosixFileOps {
    int folderSyncs = 0;
    int fsync(int fd) override {
        struct stat st;
        // Asks the descriptor itself whether it is a folder, so no record of opens is needed.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) ++folderSyncs;
        return PosixFileOps::fsync(fd);
    }
};

TEST_F(StoredSettingsTest, TheEngineSavesThroughTheFileCallsItIsGiven) {
    // Declared outside the block so that it outlives the engine, which is given only a pointer to
    // it.
    CountingFileOps ops;
    {
        Engine engine;
        // The folder and the file calls are both set before settings() is first asked for, so the
        // store can open with them.
        engine.os().preferencesFolder = dir;
        engine.setSettingsFileOps(&ops);
        engine.settings().setInt("SoundStatusIsOff", 1);
        engine.settings().setInt("BGSoundStatusIsOff", 1);
        EXPECT_TRUE(engine.settings().lastSaveOk());
    }
    // Two values, two saves, two syncs: opening the store adds none, and the saves are not merged
    // into one.
    EXPECT_EQ(ops.folderSyncs, 2) << "each save ends with the folder's sync";
    StoredSettings again(dir, log);
    EXPECT_EQ(again.getInt("SoundStatusIsOff"), 1);
    EXPECT_EQ(again.getInt("BGSoundStatusIsOff"), 1);
}

}  // namespace
}  // namespace kk
