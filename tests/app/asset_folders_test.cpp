// Where the game finds its scenes, sounds and art: beside its binary in a build tree, in the
// share folder of an installed tree, or where --assets says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/app.h"

namespace kk {
namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test runs going on at the same time apart. SetUp deletes
// the folder too, in case an earlier run with the same id ended before its TearDown.
struct AssetFoldersTest : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("kk-assets-" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
    // Only empty folders are made, so a lookup that insisted on a file inside them would fail
    // these cases.
    void makeTree(const fs::path& base) {
        fs::create_directories(base / "assets" / "scenes");
        fs::create_directories(base / "art");
    }
};

TEST_F(AssetFoldersTest, BuildTreeInstalledTreeOverrideAndNothing) {
    makeTree(root / "build");
    makeTree(root / "prefix" / "share" / "kids-kitchen");
    fs::create_directories(root / "prefix" / "bin");
    fs::create_directories(root / "empty" / "bin");
    // The binaries named here are never created, so the search has to work from the path alone.
    // The "/elsewhere" case shows that an override is returned as given, without a check that it
    // exists, while art is still searched for from the binary. When nothing is found both results
    // are empty strings.
    struct Case {
        const char* what;
        fs::path exe;
        std::string override_;
        fs::path assets, art;
    } cases[] = {
        {"beside the binary", root / "build" / "kids-kitchen", "", root / "build" / "assets",
         root / "build" / "art"},
        {"installed", root / "prefix" / "bin" / "kids-kitchen", "",
         root / "prefix" / "share" / "kids-kitchen" / "assets",
         root / "prefix" / "share" / "kids-kitchen" / "art"},
        {"--assets replaces the assets only", root / "build" / "kids-kitchen", "/elsewhere",
         "/elsewhere", root / "build" / "art"},
        {"nothing found", root / "empty" / "bin" / "kids-kitchen", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetFolders f = findAssetFolders(c.exe.string(), c.override_);
        EXPECT_EQ(f.assets, c.assets.string());
        EXPECT_EQ(f.art, c.art.string());
    }
}

}  // namespace
}  // namespace kk
