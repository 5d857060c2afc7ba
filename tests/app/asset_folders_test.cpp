// Where the game finds its scenes, sounds and art: beside its binary in a build tree, in the
// data folder of an installed tree (wherever the install folders put it), or where --assets and
// --art say.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/app.h"

namespace kk {
namespace {

namespace fs = std::filesystem;

// Checks findAssetFolders against small trees made on disk, because its answer depends on which
// folders exist. The fixture owns one temporary root, named after the process id so that runs side
// by side keep apart, and clears it before each test as well as after, since an interrupted run
// may have left one behind. The test makes one build tree and two installed ones, then compares
// both returned folders for several binary paths and options.
struct AssetFoldersTest : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("kk-assets-" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
    void makeTree(const fs::path& base) {
        fs::create_directories(base / "assets" / "scenes");
        fs::create_directories(base / "art");
    }
};

TEST_F(AssetFoldersTest, BuildTreeInstalledTreesOverridesAndNothing) {
    makeTree(root / "build");
    makeTree(root / "prefix" / "share" / "kids-kitchen");
    makeTree(root / "usr" / "share" / "games" / "kids-kitchen");
    fs::create_directories(root / "prefix" / "bin");
    fs::create_directories(root / "usr" / "games");
    fs::create_directories(root / "empty" / "bin");
    const fs::path games = root / "usr" / "share" / "games" / "kids-kitchen";
    struct Case {
        const char* what;
        fs::path exe;
        // dataFromBin is taken from the binary's folder: usr/games with
        // ../share/games/kids-kitchen leads to usr/share/games/kids-kitchen, while
        // ../share/kids-kitchen leads to a folder that was not made, so both answers are empty.
        std::string assets_, art_, dataFromBin;
        fs::path assets, art;
    } cases[] = {
        {"beside the binary", root / "build" / "kids-kitchen", "", "", "../share/kids-kitchen",
         root / "build" / "assets", root / "build" / "art"},
        {"installed", root / "prefix" / "bin" / "kids-kitchen", "", "", "../share/kids-kitchen",
         root / "prefix" / "share" / "kids-kitchen" / "assets",
         root / "prefix" / "share" / "kids-kitchen" / "art"},
        {"the games layout", root / "usr" / "games" / "kids-kitchen", "", "",
         "../share/games/kids-kitchen", games / "assets", games / "art"},
        {"the games layout is not looked for in the plain one's place",
         root / "usr" / "games" / "kids-kitchen", "", "", "../share/kids-kitchen", "", ""},
        {"--assets replaces the assets only", root / "build" / "kids-kitchen", "/elsewhere", "",
         "../share/kids-kitchen", "/elsewhere", root / "build" / "art"},
        {"--assets alone: the art beside it", root / "empty" / "bin" / "kids-kitchen",
         (games / "assets").string(), "", "../share/kids-kitchen", games / "assets", games / "art"},
        {"--art replaces the art", root / "build" / "kids-kitchen", "", "/pictures",
         "../share/kids-kitchen", root / "build" / "assets", "/pictures"},
        {"nothing found", root / "empty" / "bin" / "kids-kitchen", "", "", "../share/kids-kitchen",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetFolders f = findAssetFolders(c.exe.string(), c.assets_, c.art_, c.dataFromBin);
        // Compared as text, so the ".." steps must be gone from the result:
        // prefix/bin/../share/kids-kitchen/assets names the right folder and would still fail.
        EXPECT_EQ(f.assets, c.assets.string());
        EXPECT_EQ(f.art, c.art.string());
    }
}

}  // namespace
}  // namespace kk
