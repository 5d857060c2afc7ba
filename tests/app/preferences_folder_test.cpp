// One folder for the stored settings of every run: found from the environment the same way for a
// window and a headless run, never relative to where the game was started, and settings left in
// the folder older headless runs used are taken over once.
#include "platform/os/preferences_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/app.h"
#include "platform/backends/sdl/sdl_os.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/os/os_services.h"
#include "platform/storage/stored_settings.h"

namespace kk {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

fs::path freshDir(const std::string& tag) {
    static int n = 0;
    fs::path p = fs::temp_directory_path() /
                 ("kk-prefs-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

/// A made-up environment: variables (absent when not listed) and a password database home.
UserEnvironment fakeEnvironment(std::map<std::string, std::string> vars,
                                std::optional<std::string> passwordHome) {
    UserEnvironment env;
    env.variable = [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
    env.passwordHome = [passwordHome] { return passwordHome; };
    return env;
}

struct EnvCase {
    const char* name;
    std::map<std::string, std::string> vars;
    std::optional<std::string> passwordHome;
    std::string folder;  // the settings folder; "" keeps them in memory
    std::string former;  // where the older headless runs kept them; "" none to take over
};

const EnvCase kEnvCases[] = {
    {"XDG_DATA_HOME set",
     {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}},
     "/pw",
     "/x/data/kidskitchen/kids-kitchen",
     "/x/data/kids-kitchen"},
    {"XDG_DATA_HOME with a trailing slash",
     {{"XDG_DATA_HOME", "/x/data//"}},
     "/pw",
     "/x/data/kidskitchen/kids-kitchen",
     "/x/data/kids-kitchen"},
    {"XDG_DATA_HOME unset, HOME set",
     {{"HOME", "/home/u"}},
     "/pw",
     "/home/u/.local/share/kidskitchen/kids-kitchen",
     "/home/u/.local/share/kids-kitchen"},
    {"XDG_DATA_HOME empty",
     {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
     "/pw",
     "/home/u/.local/share/kidskitchen/kids-kitchen",
     "/home/u/.local/share/kids-kitchen"},
    {"XDG_DATA_HOME relative",
     {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
     "/pw",
     "/home/u/.local/share/kidskitchen/kids-kitchen",
     ""},
    {"HOME unset: the password database",
     {},
     "/home/pw",
     "/home/pw/.local/share/kidskitchen/kids-kitchen",
     ""},
    {"HOME empty",
     {{"HOME", ""}},
     "/home/pw",
     "/home/pw/.local/share/kidskitchen/kids-kitchen",
     ""},
    {"HOME relative",
     {{"HOME", "u"}},
     "/home/pw",
     "/home/pw/.local/share/kidskitchen/kids-kitchen",
     ""},
    {"nothing usable", {}, std::nullopt, "", ""},
    {"relative everything", {{"XDG_DATA_HOME", "."}, {"HOME", "."}}, "", "", ""},
};

TEST(PreferencesFolder, FoundFromTheEnvironmentAndNeverRelative) {
    for (const EnvCase& c : kEnvCases) {
        SCOPED_TRACE(c.name);
        const UserEnvironment env = fakeEnvironment(c.vars, c.passwordHome);
        EXPECT_EQ(userPreferencesFolder(env), c.folder);
        EXPECT_EQ(formerPreferencesFolder(env), c.former);

        Log log;
        OsServices os(log);
        choosePreferencesFolder(os, "", env, log);
        EXPECT_EQ(os.preferencesFolder, c.folder);
        EXPECT_EQ(os.formerPreferencesFolder, c.former);
        EXPECT_EQ(log.containsError("kept in memory"), c.folder.empty());

        // --prefs names the folder outright, with nothing to take over.
        choosePreferencesFolder(os, "/tmp/chosen", env, log);
        EXPECT_EQ(os.preferencesFolder, "/tmp/chosen");
        EXPECT_EQ(os.formerPreferencesFolder, "");
    }
}

/// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
  public:
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

std::string withoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// The window's folder is the headless run's, and both are where SDL's preference path pointed
// before, so a player's switches stay where earlier window runs saved them.
TEST(PreferencesFolder, WindowAndHeadlessRunsShareSdlsFolder) {
    const fs::path root = freshDir("sdl");
    ScopedEnv env;
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME and HOME", (root / "data").string(), (root / "home").string()},
        {"HOME only", std::nullopt, (root / "home").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.set("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        env.set("HOME", c.home ? c.home->c_str() : nullptr);

        Log log;
        OsServices headless(log);
        choosePreferencesFolder(headless, "", systemEnvironment(), log);
        const std::string window = SdlOs::defaultPreferencesFolder();
        char* sdl = SDL_GetPrefPath("kidskitchen", "kids-kitchen");
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        const std::string sdlFolder = withoutTrailingSlash(sdl);
        SDL_free(sdl);

        EXPECT_EQ(headless.preferencesFolder, window);
        EXPECT_EQ(window, sdlFolder);
        EXPECT_EQ(window.rfind(root.string(), 0), 0u) << window;
    }
    fs::remove_all(root);
}

// Without a folder the settings live in memory for the run: they work, and nothing is written
// into the folder the game was started from.
TEST(PreferencesFolder, NoFolderKeepsSettingsInMemoryAndNeverWritesTheCurrentFolder) {
    const fs::path cwd = freshDir("cwd");
    const fs::path before = fs::current_path();
    fs::current_path(cwd);
    {
        Engine engine;
        choosePreferencesFolder(engine.os(), "", fakeEnvironment({}, std::nullopt), engine.log());
        EXPECT_TRUE(engine.log().containsError("kept in memory"));
        StoredSettings& s = engine.settings();
        EXPECT_TRUE(s.inMemoryOnly());
        s.setInt("SoundStatusIsOff", 1);
        EXPECT_EQ(s.getInt("SoundStatusIsOff"), 1);
        EXPECT_TRUE(s.lastSaveOk());
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(cwd)) << "something was written where the game was started";
    fs::remove_all(cwd);
}

/// A settings file's bytes as the store writes them.
std::string settingsFileWith(const std::map<std::string, int>& values) {
    const fs::path dir = freshDir("make");
    {
        Log log;
        StoredSettings s(dir.string(), log);
        for (const auto& [k, v] : values) s.setInt(k, v);
    }
    std::string bytes = readBytes(dir / "settings.txt");
    fs::remove_all(dir);
    return bytes;
}

struct Migration : ::testing::Test {
    void SetUp() override {
        root = freshDir("move");
        now = root / "data" / "kidskitchen" / "kids-kitchen";
        old = root / "data" / "kids-kitchen";
        fs::create_directories(old);
    }
    void TearDown() override { fs::remove_all(root); }
    /// The settings of a run whose folder is `now`, with `old` to take over from.
    std::unique_ptr<Engine> run() {
        auto e = std::make_unique<Engine>();
        e->os().preferencesFolder = now.string();
        e->os().formerPreferencesFolder = old.string();
        e->settings();
        return e;
    }
    fs::path root, now, old;
};

TEST_F(Migration, OnlyTheOldFileIsTakenOverOnceAndKept) {
    const std::string oldBytes = settingsFileWith({{"SoundStatusIsOff", 1}, {"Consent", 2}});
    writeBytes(old / "settings.txt", oldBytes);
    {
        auto e = run();
        EXPECT_EQ(e->settings().getInt("SoundStatusIsOff"), 1);
        EXPECT_EQ(e->settings().getInt("Consent"), 2);
        EXPECT_TRUE(e->log().contains("took over 2 values"));
    }
    ASSERT_TRUE(fs::exists(now / "settings.txt"));
    EXPECT_EQ(readBytes(old / "settings.txt"), oldBytes) << "the old file is the user's";

    // Once taken over, the new folder's file is the one read: a later change in the old
    // folder is not taken again.
    writeBytes(old / "settings.txt", settingsFileWith({{"SoundStatusIsOff", 0}}));
    auto e = run();
    EXPECT_EQ(e->settings().getInt("SoundStatusIsOff"), 1);
    EXPECT_EQ(e->settings().getInt("Consent"), 2);
    EXPECT_FALSE(e->log().contains("took over"));
}

TEST_F(Migration, BothExistTheNewOneWins) {
    fs::create_directories(now);
    writeBytes(now / "settings.txt", settingsFileWith({{"BGSoundStatusIsOff", 1}}));
    const std::string oldBytes = settingsFileWith({{"SoundStatusIsOff", 1}});
    writeBytes(old / "settings.txt", oldBytes);
    auto e = run();
    EXPECT_EQ(e->settings().getInt("BGSoundStatusIsOff"), 1);
    EXPECT_FALSE(e->settings().hasKey("SoundStatusIsOff"));
    EXPECT_EQ(readBytes(old / "settings.txt"), oldBytes);
}

TEST_F(Migration, AnUnusableOldFileGivesDefaultsAndIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"corrupt", [](const fs::path& p) { writeBytes(p, "kids-kitchen-settings 1\nSound=1\n"); },
         "bad checksum line"},
        {"torn",
         [](const fs::path& p) {
             writeBytes(p, settingsFileWith({{"a", 1}}).substr(0, 30));
         },
         "truncated"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(now);
        fs::remove_all(old);
        fs::create_directories(old);
        c.make(old / "settings.txt");
        const auto before = fs::status(old / "settings.txt").type();
        const std::string oldBytes =
            fs::is_regular_file(old / "settings.txt") ? readBytes(old / "settings.txt") : "";

        auto e = run();
        EXPECT_FALSE(e->settings().hasKey("Sound"));
        EXPECT_FALSE(e->settings().hasKey("a"));
        EXPECT_TRUE(e->log().containsError(c.reason));
        // Left exactly as it was, not set aside.
        EXPECT_EQ(fs::status(old / "settings.txt").type(), before);
        if (before == fs::file_type::regular) {
            EXPECT_EQ(readBytes(old / "settings.txt"), oldBytes);
        }
        EXPECT_FALSE(fs::exists(old / "settings.txt.corrupt-1"));

        // The run saves in its own folder as usual.
        e->settings().setInt("SoundStatusIsOff", 1);
        EXPECT_TRUE(e->settings().lastSaveOk());
        EXPECT_TRUE(fs::exists(now / "settings.txt"));
    }
}

TEST_F(Migration, NoOldFileIsAFirstRun) {
    auto e = run();
    EXPECT_FALSE(e->settings().hasKey("SoundStatusIsOff"));
    for (const auto& l : e->log().lines()) EXPECT_LT(l.level, LogLevel::Error) << l.text;
    EXPECT_FALSE(fs::exists(now / "settings.txt"));
}

}  // namespace
}  // namespace kk
