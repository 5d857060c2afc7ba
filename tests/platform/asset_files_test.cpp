// The two readers of the game's data files: the desktop's folders and SDL's file calls, the only
// way into an Android package. Both give the same bytes and the same refusals; laid out as the
// package is and read by relative paths, as on a phone, the scene loader, the picture loader and
// the clip lengths work through SDL's reader.
#include "platform/os/asset_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/registry.h"
#include "platform/backends/sdl/sdl_asset_files.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/core/engine.h"
#include "platform/scene_data/scene_loader.h"
#include "support/test_images.h"
#include "testkit/testkit_registry.h"

namespace kk {
namespace {

namespace fs = std::filesystem;

// Puts the same files through both readers and compares bytes, error texts and existence, then
// lays out a folder like the package and loads a picture, a clip length and a scene from it by
// relative paths. Each test has a temporary folder that SetUp creates and TearDown removes. The
// package test moves the whole process into that folder, so SetUp keeps the old working directory
// for TearDown to return to.
class AssetFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Ids come round again, so leftovers under the same name are cleared next.
        root = fs::temp_directory_path() / ("kk_asset_files_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "folder");
        cwd = fs::current_path();
    }
    void TearDown() override {
        // Leaves the folder before deleting it; otherwise the process would be left in a directory
        // that no longer exists.
        fs::current_path(cwd);
        fs::remove_all(root);
    }
    static void write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before anyone reads it.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path root, cwd;
};

TEST_F(AssetFilesTest, BothReadersGiveTheSameBytesAndTheSameRefusals) {
    // The length is given because a plain literal would end at the first zero, after "scene". The
    // 24 bytes are 5 + 1 + 16 + 1 and the literal's closing zero.
    const std::string bytes("scene\0with a zero byte\xff", 24);
    write(root / "file.bin", bytes);
    write(root / "empty", "");
    write(root / "big", std::string(2000, 'x'));
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);  // opened, it would block
    const SdlAssetFiles sdl;
    const AssetFiles* readers[] = {&AssetFiles::folders(), &sdl};
    struct Case {
        const char* file;
        size_t limit;
        bool ok;
        std::string bytes, error;
        bool exists;
    } cases[] = {
        {"file.bin", 1000, true, bytes, "", true},
        {"empty", 1000, true, "", "", true},
        {"big", 2000, true, std::string(2000, 'x'), "", true},
        {"big", 1999, false, "", "larger than 1999 bytes", true},
        {"missing", 1000, false, "", "no such file", false},
        {"folder", 1000, false, "", "not a regular file", false},
        {"fifo", 1000, false, "", "not a regular file", false},
    };
    for (const AssetFiles* files : readers) {
        SCOPED_TRACE(files == &sdl ? "SDL's file calls" : "folders");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " up to " + std::to_string(c.limit));
            const std::string path = (root / c.file).string();
            // Starts with text in it, so a reader that appends, or leaves the string alone for an
            // empty file, fails the comparison.
            std::string got = "left over", error;
            // The limit itself is still allowed: 2000 bytes pass with a limit of 2000 and are
            // refused with 1999.
            EXPECT_EQ(files->read(path, c.limit, got, error), c.ok) << error;
            if (c.ok) {
                EXPECT_EQ(got, c.bytes);
            }
            EXPECT_EQ(error, c.error);
            // Existence means a regular file: "big" exists even when it is over the limit, while
            // the folder and the fifo don't.
            EXPECT_EQ(files->exists(path), c.exists);
        }
    }
}

TEST_F(AssetFilesTest, ThePackageLayoutIsReadByRelativePathsThroughSdl) {
    // As the APK holds them: assets/scenes, assets/sound, art/ at the root of its assets.
    std::ifstream scene(std::string(KK_SOURCE_DIR) + "/tests/fixtures/test_kitchen.json",
                        std::ios::binary);
    write(root / "pkg" / "assets" / "scenes" / "test_kitchen.json",
          std::string(std::istreambuf_iterator<char>(scene), {}));
    write(root / "pkg" / "assets" / "sound" / "lengths.json", R"({"pour.ogg": 3.5})");
    write(root / "pkg" / "art" / "ui" / "dot.png", test::pngImage(3, 2));
    // From here on relative paths resolve inside the package layout, so the fixture above had to
    // be read through its source path.
    fs::current_path(root / "pkg");
    const AssetFiles& files = packageFiles();
    const AssetPaths paths{kPackageAssetsDir, kPackageArtDir, &files};

    Engine e;
    installSpriteLoader(e.assets(), paths);
    SpriteRef dot = e.assets().sprite("art/ui/dot.png");
    ASSERT_TRUE(dot);
    EXPECT_FALSE(dot->placeholder);
    EXPECT_EQ(dot->width, 3);
    EXPECT_EQ(dot->height, 2);
    EXPECT_EQ(dot->pixels().size(), 3u * 2 * 4);
    // A missing picture still gives a sprite, marked as a placeholder, and is counted; the one
    // that loaded adds nothing to the count.
    EXPECT_TRUE(e.assets().sprite("art/ui/absent.png")->placeholder);
    EXPECT_EQ(e.assets().missingPictures(), 1u);
    EXPECT_EQ(e.assets().firstMissingPicture(), "art/ui/absent.png");

    ClipLengths lengths;
    lengths.read(paths.assetsDir + "/sound/lengths.json", e.log(), files);
    // The file lists the bare name "pour.ogg", while the lookup uses the clip's name with its
    // folder.
    EXPECT_EQ(lengths.lengthOf("sound/pour.ogg"), 3.5);

    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    registerTestComponents(registry);
    SceneLoader loader(registry, paths.assetsDir + "/scenes", files);
    loader.install(e);
    EXPECT_TRUE(e.loadSceneNow("test_kitchen"));
    EXPECT_TRUE(e.findNode("kitchen/pot")) << "the scene was built from the package's file";
    EXPECT_FALSE(e.loadSceneNow("absent"));
}

}  // namespace
}  // namespace kk
