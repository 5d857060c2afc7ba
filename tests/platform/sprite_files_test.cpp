// Picture files for sprites: read only from inside the art folders, and never larger than the
// game draws, which is told from the file's header before anything is decoded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/backends/sdl/sdl_assets.h"
#include "platform/core/log.h"
#include "platform/render/assets.h"
#include "platform/render/image_decode.h"
#include "platform/render/picture_levels.h"
#include "support/test_images.h"

namespace kk {
namespace {

namespace fs = std::filesystem;

// Writes v into four existing bytes, most significant first, the order PNG uses: 20000 is 0x4E20,
// so the bytes become 00 00 4E 20. It overwrites in place, so s must already reach at + 4, and the
// chunk's checksum is left as it was.
void putBe32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (24 - 8 * i));
}

std::string bmpImage(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    // Four bytes for each pixel, with 4096 spare for the headers. A memory stream cannot grow, so
    // the room has to be there before the save.
    std::vector<char> buffer(size_t(w) * size_t(h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    const int rc = SDL_SaveBMP_RW(s, rw, 0);
    // The zero given to the save keeps the stream open, so its position, now the end of the BMP,
    // can be read as the length before closing.
    const Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    // A failed save gives an empty string, which the size test asserts against before it uses the
    // bytes.
    return rc == 0 ? std::string(buffer.data(), size_t(size)) : std::string();
}

// An assets folder and a built art folder inside a temporary one, with a picture beside them
// that no sprite may reach.
class SpriteFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        root = fs::temp_directory_path() / ("kk_sprites_" + std::to_string(::getpid()));
        fs::create_directories(root / "assets" / "art");
        fs::create_directories(root / "built");
        paths = {(root / "assets").string(), (root / "built").string()};
        installSpriteLoader(assets, paths);
        // A valid picture, so a refusal to load it cannot be put down to its contents.
        write(root / "secret.png", test::pngImage(3, 3));
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next line asks for it.
    static void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path root;
    AssetPaths paths;
    // Declared before assets, which is built from it: members are constructed in this order and
    // destroyed in reverse.
    Log log;
    Assets assets{log};
};

TEST_F(SpriteFiles, NamesOutsideTheArtFoldersAreRefusedUnread) {
    // One picture in each art folder and a third in assets but outside art, so that "sound.png"
    // below is refused although the file exists.
    write(root / "assets" / "art" / "inside.png", test::pngImage(2, 2));
    write(root / "built" / "built.png", test::pngImage(2, 2));
    write(root / "assets" / "sound.png", test::pngImage(2, 2));
    EXPECT_FALSE(assets.sprite("art/inside.png")->placeholder);
    EXPECT_FALSE(assets.sprite("art/built.png")->placeholder);
    EXPECT_FALSE(log.containsError("image")) << log.lines().back().text;

    const std::string secret = (root / "secret.png").string();
    // The names climb out of art/, start at the root, stay in assets but outside art/, or use
    // backslashes. "art//inside.png" and "art/./inside.png" would lead to the picture just loaded,
    // yet are refused for their spelling alone.
    for (const std::string& name :
         {secret, std::string("art/../../secret.png"), std::string("../secret.png"),
          std::string("art/x/../../../secret.png"), std::string("art/../sound.png"),
          std::string("sound.png"), std::string("art//inside.png"), std::string("art/./inside.png"),
          std::string("art\\..\\..\\secret.png"), std::string("")}) {
        SCOPED_TRACE(name);
        // The fault looked for must come from this name, not from the one before.
        log.clear();
        SpriteRef s = assets.sprite(name);
        // A refused name still yields a sprite that can be dereferenced, marked as a placeholder.
        EXPECT_TRUE(s->placeholder);
        EXPECT_TRUE(
            log.containsFault("image " + logQuote(name, 120) + ": not a picture inside art/"))
            << (log.lines().empty() ? "" : log.lines().back().text);
    }
}

// An empty file means the name is refused. Only a part that is exactly "." or ".." counts as a
// step, so "art/..png" is an ordinary name. "sound/ding.ogg" passes here too: keeping sprites to
// art/ is a further rule, tested above.
TEST(AssetPathsNames, OnlyRelativePlainPartsNameAFileInsideTheFolders) {
    const AssetPaths paths{"/game/assets", ""};
    struct Case {
        const char* name;
        const char* file;
    };
    for (const Case& c :
         {Case{"art/menu/bg.png", "/game/assets/art/menu/bg.png"},
          Case{"sound/ding.ogg", "/game/assets/sound/ding.ogg"},
          Case{"art/..png", "/game/assets/art/..png"}, Case{"/etc/passwd", ""},
          Case{"art/../../etc/passwd", ""}, Case{"..", ""}, Case{"art/.", ""},
          Case{"art//x.png", ""}, Case{"art/x.png/", ""}, Case{"art\\x.png", ""}, Case{"", ""}}) {
        EXPECT_EQ(paths.fileFor(c.name), c.file) << c.name;
        // The first character of an empty string is its terminator, so this expects isAssetName to
        // accept exactly the names that fileFor gives a path for.
        EXPECT_EQ(isAssetName(c.name), *c.file != '\0') << c.name;
    }
}

TEST_F(SpriteFiles, PicturesLargerThanTheGameDrawsAreRefusedFromTheirHeader) {
    // A 20000 x 20000 header on a tiny body: were it decoded, the error would be the decoder's.
    std::string huge = test::pngImage(1, 1);
    // A PNG starts with an 8-byte signature, then a 4-byte length and a 4-byte type, so the width
    // sits at byte 16 and the height at byte 20.
    putBe32(huge, 16, 20000);
    putBe32(huge, 20, 20000);
    struct Case {
        const char* file;
        std::string bytes;
        std::string error;  // empty: loads
    };
    const std::string tooLarge = " pixels is larger than 4096 on a side";
    // The limit is tried on each side and in each format: 4097 is refused, while 4096 loads, so
    // the limit itself is allowed.
    for (const Case& c : std::vector<Case>{
             {"huge.png", huge, "picture of 20000 x 20000" + tooLarge},
             {"wide.png", test::pngImage(4097, 1), "picture of 4097 x 1" + tooLarge},
             {"tall.jpg", test::encodedImage(test::Encoding::Jpeg, 8, 4097),
              "picture of 8 x 4097" + tooLarge},
             {"wide.bmp", bmpImage(4097, 1), "picture of 4097 x 1" + tooLarge},
             {"widest.png", test::pngImage(4096, 1), ""},
             {"small.bmp", bmpImage(3, 2), ""},
             {"small.jpg", test::encodedImage(test::Encoding::Jpeg, 5, 4), ""},
             {"text.png", "not a picture at all", "cannot decode: not a PNG, JPEG or BMP picture"},
         }) {
        SCOPED_TRACE(c.file);
        ASSERT_FALSE(c.bytes.empty());
        const fs::path file = root / "assets" / "art" / c.file;
        write(file, c.bytes);
        std::string error;
        SpriteRef s = readSpriteFile(file.string(), c.file, error);
        EXPECT_EQ(error, c.error);
        // A sprite comes back exactly when no error is given.
        EXPECT_EQ(bool(s), c.error.empty());
    }
    // huge.png is still there from the loop. Asked for through Assets, it gives a placeholder, and
    // the fault names both the sprite and the path of its file.
    log.clear();
    EXPECT_TRUE(assets.sprite("art/huge.png")->placeholder);
    EXPECT_TRUE(log.containsFault("image \"art/huge.png\" (\"" +
                                  (root / "assets/art/huge.png").string() +
                                  "\"): picture of 20000 x 20000" + tooLarge));

    // A folder can carry a picture's name, so the kind of file is checked as well.
    fs::create_directory(root / "assets" / "art" / "folder.png");
    std::string error;
    EXPECT_FALSE(readSpriteFile((root / "assets/art/folder.png").string(), "folder", error));
    EXPECT_EQ(error, "not a regular file");
}

TEST(BmpHeader, ReadsSizeOrRefuses) {
    const std::string bmp = bmpImage(7, 3);
    std::string topDown = bmp;
    // A BMP keeps its height as a signed little-endian number at byte 22, negative when the rows
    // run from the top. -3 is 0xFFFFFFFD, written as FD FF FF FF, and must read back as a height
    // of 3.
    for (int i = 0; i < 4; ++i) topDown[22 + i] = char(uint32_t(-3) >> (8 * i));
    EXPECT_EQ(readBmpHeader(bmp).width, 7);
    EXPECT_EQ(readBmpHeader(bmp).height, 3);
    EXPECT_EQ(readBmpHeader(bmp).format, ImageFormat::Bmp);
    EXPECT_EQ(readBmpHeader(topDown).height, 3);
    // Twenty bytes end in the middle of the width, which fills bytes 18 to 21, so no size can be
    // read.
    EXPECT_EQ(readBmpHeader(bmp.substr(0, 20)).format, ImageFormat::Unknown);
    EXPECT_EQ(readBmpHeader(test::pngImage(2, 2)).format, ImageFormat::Unknown);
    EXPECT_EQ(readImageHeader(bmp).format, ImageFormat::Unknown) << "downloads are never BMP";
}

TEST(ShippedArt, EveryBuiltPictureIsWithinTheLimit) {
    size_t pictures = 0;
    int largest = 0;
    for (auto& entry : fs::recursive_directory_iterator(KK_BUILT_ART_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        if (entry.path().string().find("/levels/") != std::string::npos) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The size in a PNG ends at byte 24, so 64 bytes are enough. A shorter file leaves zeros
        // at the end.
        std::string head(64, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        const ImageHeader h = readImageHeader(head);
        ASSERT_EQ(h.format, ImageFormat::Png) << entry.path();
        largest = std::max({largest, h.width, h.height});
        ++pictures;
    }
    // With no pictures found, the limit below would hold for nothing.
    EXPECT_GT(pictures, 0u);
    EXPECT_LE(largest, kMaxSpriteSide);
}

// The build's level 1 of each shipped opaque picture (and of no see-through one) has that
// level's size and shows what halving the picture shows (it may have a palette of its own, so
// within a few steps of each channel on average), and the pictures hit-tested by their alpha
// have their masks, exactly their alpha.
TEST(ShippedArt, EveryPictureHasItsPreparedLevelAndTheHitTestedOnesTheirMasks) {
    const fs::path art = KK_BUILT_ART_DIR;
    size_t pictures = 0;
    for (auto& entry : fs::recursive_directory_iterator(art)) {
        const std::string rel = fs::relative(entry.path(), art).generic_string();
        if (!entry.is_regular_file() || entry.path().extension() != ".png" ||
            rel.starts_with("levels/"))
            continue;
        SCOPED_TRACE(rel);
        std::string error;
        SpriteRef full = readSpriteFile(entry.path().string(), "art/" + rel, error);
        ASSERT_TRUE(full) << error;
        bool opaque = true;
        // Alpha is every fourth byte from the third on; the loop stops at the first pixel that is
        // not fully opaque.
        for (size_t i = 3; i < full->pixels().size() && opaque; i += 4)
            opaque = full->pixels()[i] == 255;
        if (fs::exists(art / maskFileOf(rel))) {
            // One alpha byte for each pixel, in picture order: a 2 x 2 picture gives bytes 3, 7,
            // 11 and 15 of its 16.
            std::vector<uint8_t> own(size_t(full->width) * full->height);
            for (size_t i = 0; i < own.size(); ++i) own[i] = full->pixels()[i * 4 + 3];
            AssetPaths paths{std::string(KK_SOURCE_DIR) + "/assets", KK_BUILT_ART_DIR};
            Log log;
            Assets assets(log);
            installSpriteLoader(assets, paths);
            SpriteRef loaded = assets.sprite("art/" + rel);
            loaded->decode = nullptr;  // the mask alone must give the alpha
            EXPECT_EQ(loaded->alpha(), own);
        }
        ++pictures;
        const fs::path levelFile = art / levelFileOf(rel, 1);
        // Checked both ways: an opaque picture must have a level file, and a see-through one must
        // not.
        ASSERT_EQ(fs::exists(levelFile), opaque);
        if (!opaque) continue;
        SpriteRef level = readSpriteFile(levelFile.string(), "level", error);
        ASSERT_TRUE(level) << error;
        ASSERT_EQ(level->width, levelSide(full->width, 1));
        ASSERT_EQ(level->height, levelSide(full->height, 1));
        int w = 0, h = 0;
        const std::vector<uint8_t> halved =
            halvePicture(full->pixels(), full->width, full->height, w, h);
        const std::vector<uint8_t>& got = level->pixels();
        ASSERT_EQ(got.size(), halved.size());
        // Colour steps are weighted by the halved picture's alpha, so unseen pixels do not count.
        // A visible pixel off by 2 in each channel beside an invisible one gives 6 / 3 = 2, under
        // the limit of 4.
        double colour = 0, alpha = 0, weight = 0;
        int worstAlpha = 0;
        for (size_t i = 0; i < got.size(); i += 4) {
            const double a = halved[i + 3] / 255.0;
            for (int c = 0; c < 3; ++c)
                colour += a * std::abs(int(got[i + c]) - int(halved[i + c]));
            weight += 3 * a;
            const int da = std::abs(int(got[i + 3]) - int(halved[i + 3]));
            alpha += da;
            worstAlpha = std::max(worstAlpha, da);
        }
        EXPECT_LT(weight > 0 ? colour / weight : 0, 4.0) << "mean colour step where visible";
        EXPECT_LT(alpha / double(got.size() / 4), 2.0) << "mean alpha step";
        // Catches a single bad pixel that the mean would hide: one off by 100 among 1000 adds only
        // 0.1.
        EXPECT_LE(worstAlpha, 64);
    }
    EXPECT_GT(pictures, 200u);
}

// Every picture a shipped scene hit-tests by its alpha (an image with an AlphaButtonClickMask)
// has its mask in the built art: the build's list of masked pictures follows the scenes.
TEST(ShippedArt, EveryPictureHitTestedByItsAlphaHasAMask) {
    // A set, since several nodes or scenes may use the same picture.
    std::set<std::string> masked;
    for (auto& entry : fs::directory_iterator(std::string(KK_SOURCE_DIR) + "/assets/scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // Parses without exceptions and skips comments; a scene that cannot be parsed comes back
        // as a discarded value, which the next line reports with its file name.
        const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false, true);
        ASSERT_FALSE(scene.is_discarded()) << entry.path();
        // A lambda cannot name itself, so it is handed itself as self to go down through the
        // children.
        auto walk = [&](auto&& self, const nlohmann::json& n) -> void {
            if (n.contains("components") && n.contains("image"))
                for (const auto& c : n["components"])
                    if (c.value("type", "") == "AlphaButtonClickMask")
                        masked.insert(n["image"].value("sprite", ""));
            if (n.contains("children"))
                for (const auto& ch : n["children"]) self(self, ch);
        };
        for (const auto& n : scene.value("nodes", nlohmann::json::array())) walk(walk, n);
    }
    // Guards against passing on nothing, should the scenes' component or key names change.
    ASSERT_FALSE(masked.empty());
    for (const std::string& sprite : masked) {
        // Must hold before substr(4) drops the prefix: "art/menu/bg.png" is looked up as
        // "menu/bg.png".
        ASSERT_TRUE(sprite.starts_with("art/")) << sprite;
        EXPECT_TRUE(fs::exists(fs::path(KK_BUILT_ART_DIR) / maskFileOf(sprite.substr(4))))
            << sprite << " has no mask: add it to KK_MASKED_ART in CMakeLists.txt";
    }
}

}  // namespace
}  // namespace kk
