// The build reduces the rasterized art to palettes of at most 256 colours (art/), keeping the
// full pictures beside it (art-full/). Screens of every kitchen drawn from the two must not be
// told apart, and a picture the reduction would spoil must stay exactly as it was rasterized.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/drivers/autoplay.h"
#include "app/shipped_game.h"
#include "game/registry.h"
#include "platform/backends/sdl/sdl_assets.h"
#include "platform/backends/sdl/sdl_screenshot.h"
#include "platform/core/engine.h"
#include "platform/scene_data/scene_loader.h"
#include "platform/ui/camera.h"

namespace kk {
namespace {

namespace fs = std::filesystem;

const fs::path kPaletteArt = KK_BUILT_ART_DIR;
const fs::path kFullArt = kPaletteArt.parent_path() / "art-full";

// Reducing a picture to a palette moves a colour a level or two on smooth shading (dithering
// noise, averaged by the 2:1 downscale to the screen) and snaps the blended pixels on the
// anti-aliased edge of an outline to the nearest palette colour. So: the mean over every channel
// of every pixel stays under a quarter of a level of 255; pixels differing by more than 4 levels
// are at most 0.2% of the screen and form no area (no such pixel whose 8 neighbours all differ
// by more than 4 too: an area 2% lighter beside its neighbour starts to be seen); and no pixel
// moves by more than 40 levels, which on a one-pixel edge between two colours is the edge
// moving by about a sixth of a pixel. A palette too small for a picture shows as bands of 20
// levels and more over whole areas, far outside these.
constexpr double kMaxMeanError = 0.25;
constexpr double kMaxShareAbove4 = 0.002;
constexpr int kMaxAreaPixels = 0;
constexpr int kMaxPixelError = 40;

using Screen = std::vector<uint32_t>;  // ARGB8888, 1280 x 720

struct Shot {
    int action;          // the follow-the-hints player's action number
    const char* moment;  // "before" (the screen the child acts on) or "during" (half way)
};

// The kitchen part way into the cooking, a tool in the hand: its whole room shows behind.
constexpr Shot kShots[] = {{3, "during"}};

// Screens of `scene` drawn at 1280 x 720 with sprites from `artDir`, one per shot, the player
// cooking it on the headless clock in between.
std::vector<Screen> screensOf(const std::string& scene, const fs::path& artDir) {
    test::ShippedGame game(1280, 720, artDir.string());
    Engine& e = game.e;
    std::vector<Screen> screens;
    if (!e.loadSceneNow(scene)) {
        ADD_FAILURE() << scene << " refused";
        return screens;
    }
    AutoplayOptions opt;
    opt.onStage = [&](int index, const char* moment) {
        for (const Shot& s : kShots) {
            if (s.action != index || std::string(s.moment) != moment) continue;
            SDL_Surface* surface = drawToSurface(e);
            if (!surface) return;
            const auto* px = static_cast<const uint32_t*>(surface->pixels);
            Screen screen;
            for (int y = 0; y < surface->h; ++y)
                screen.insert(screen.end(), px + y * (surface->pitch / 4),
                              px + y * (surface->pitch / 4) + surface->w);
            SDL_FreeSurface(surface);
            screens.push_back(std::move(screen));
        }
    };
    Autoplay player(
        e, [](const std::string&) {}, opt);
    for (int i = 0; i < 60 * 600 && !player.finished() && screens.size() < std::size(kShots); ++i) {
        player.beforeFrame(Engine::kHeadlessFrame);
        e.frame(Engine::kHeadlessFrame);
    }
    EXPECT_EQ(screens.size(), std::size(kShots))
        << scene << ": the player did not reach every shot";
    EXPECT_FALSE(e.log().containsError("art/")) << scene << ": a picture was missing";
    return screens;
}

struct Difference {
    double mean = 0;         // over every channel of every pixel, in levels
    double shareAbove4 = 0;  // of the pixels, those with a channel more than 4 levels off
    int areaPixels = 0;      // such pixels whose 8 neighbours are such pixels too
    int maxPixel = 0;        // largest channel difference of one pixel
};

Difference compare(const Screen& a, const Screen& b, int width) {
    if (a.size() != b.size() || a.empty()) return {255, 1, int(a.size()), 255};
    const int height = int(a.size()) / width;
    Difference d;
    uint64_t sum = 0;
    std::vector<uint8_t> above4(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int diff = std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff));
            sum += uint64_t(diff);
            worst = std::max(worst, diff);
        }
        d.maxPixel = std::max(d.maxPixel, worst);
        above4[i] = worst > 4;
    }
    size_t count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!above4[size_t(y) * width + x]) continue;
            ++count;
            bool area = x > 0 && y > 0 && x + 1 < width && y + 1 < height;
            for (int dy = -1; area && dy <= 1; ++dy)
                for (int dx = -1; area && dx <= 1; ++dx)
                    area = above4[size_t(y + dy) * width + x + dx];
            d.areaPixels += area;
        }
    }
    d.mean = double(sum) / double(a.size() * 3);
    d.shareAbove4 = double(count) / double(a.size());
    return d;
}

// Fills `relative` with the pictures of art-full/ (paths below it); true when any of them is a
// palette PNG (colour type 3) in art/.
bool anyPalettePicture(std::vector<fs::path>& relative) {
    bool palette = false;
    for (const auto& entry : fs::recursive_directory_iterator(kFullArt)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        fs::path rel = fs::relative(entry.path(), kFullArt);
        relative.push_back(rel);
        std::ifstream in(kPaletteArt / rel, std::ios::binary);
        char header[26] = {};
        in.read(header, sizeof header);
        palette |= in && header[25] == 3;
    }
    return palette;
}

std::vector<char> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PaletteArt : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(kFullArt)) << kFullArt << ": the build keeps no full art";
        if (!anyPalettePicture(pictures))
            GTEST_SKIP() << "no picture of art/ has a palette (no pngquant)";
    }
    std::vector<fs::path> pictures;
};

TEST_F(PaletteArt, EachPictureIsSmallerWithItsPaletteOrExactlyTheFullOne) {
    ASSERT_GT(pictures.size(), 100u);
    size_t reduced = 0, paletteBytes = 0, fullBytes = 0;
    for (const fs::path& rel : pictures) {
        SCOPED_TRACE(rel.string());
        ASSERT_TRUE(fs::exists(kPaletteArt / rel));
        std::vector<char> palette = bytesOf(kPaletteArt / rel), full = bytesOf(kFullArt / rel);
        paletteBytes += palette.size();
        fullBytes += full.size();
        if (palette == full) continue;
        ++reduced;
        ASSERT_GT(palette.size(), 25u);
        EXPECT_EQ(palette[25], 3) << "a changed picture is a palette one";
        EXPECT_LT(palette.size(), full.size()) << "a palette picture no smaller than the full one";
    }
    EXPECT_GT(reduced, pictures.size() / 2) << "most pictures take a palette";
    EXPECT_LT(paletteBytes, fullBytes * 3 / 5) << "the art is under three fifths of its full size";
}

TEST_F(PaletteArt, EveryKitchenLooksTheSameDrawnFromPaletteAndFullArt) {
    for (const char* scene : {"2CholayBathuray", "3Samosay", "4Dosa", "5VadaPau", "6Baryani"}) {
        SCOPED_TRACE(scene);
        std::vector<Screen> palette = screensOf(scene, kPaletteArt);
        std::vector<Screen> full = screensOf(scene, kFullArt);
        ASSERT_EQ(palette.size(), full.size());
        for (size_t i = 0; i < palette.size(); ++i) {
            SCOPED_TRACE(std::string("action ") + std::to_string(kShots[i].action) + " " +
                         kShots[i].moment);
            const Difference d = compare(palette[i], full[i], 1280);
            std::printf("%s, action %d %s: mean %.3f, above 4 %.5f, area %d, pixel %d\n", scene,
                        kShots[i].action, kShots[i].moment, d.mean, d.shareAbove4, d.areaPixels,
                        d.maxPixel);
            EXPECT_LE(d.mean, kMaxMeanError);
            EXPECT_LE(d.shareAbove4, kMaxShareAbove4);
            EXPECT_LE(d.areaPixels, kMaxAreaPixels);
            EXPECT_LE(d.maxPixel, kMaxPixelError);
        }
    }
}

}  // namespace
}  // namespace kk
