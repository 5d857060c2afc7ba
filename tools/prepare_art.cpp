// Build tool: prepares a rasterized picture's smaller levels, and with --mask its touch mask,
// beside it in the art folder (layout in src/platform/render/picture_levels.h). A level is the
// picture (decoded as the game decodes it) halved with the renderer's own halving, written
// losslessly: what the game would have drawn. Levels are made of opaque pictures only (the
// backgrounds, most of a scene's pixels): a palette changes the colour of see-through pixels,
// which a filtered edge shows. Beside each level it writes the same halving of the full picture
// (the one before its palette), which the build gives a palette of its own; --pick keeps that
// palette level where it draws within the palette test's margins of the full art's halving.
//   kk-prepare-art ART_DIR FULL_DIR REL.png STAMP [--mask]   (STAMP is touched once done)
//   kk-prepare-art --pick LEVEL.png PALETTE.png REFERENCE.png
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_assets.h"
#include "platform/render/picture_levels.h"

namespace {

bool writePng(const std::string& file, const std::vector<uint8_t>& px, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px.data()), w, h, 32,
                                                        w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

void le32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}

bool writeMask(const std::string& file, const std::vector<uint8_t>& px, int w, int h) {
    std::vector<uint8_t> alpha(size_t(w) * size_t(h));
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = px[i * 4 + 3];
    uLongf size = compressBound(uLong(alpha.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, alpha.data(), uLong(alpha.size()), 9) != Z_OK) return false;
    std::string out(kk::kMaskMagic);
    le32(out, uint32_t(w));
    le32(out, uint32_t(h));
    out.append(reinterpret_cast<const char*>(packed.data()), size);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), std::streamsize(out.size()));
    return bool(f);
}

// Close enough to the full art's halving: the margins of the palette test
// (tests/app/palette_art_test.cpp) for a screen drawn from palette pictures: the mean over every
// channel under a quarter of a level, at most 0.2% of the pixels off by more than 4 levels, none
// of those with all its 8 neighbours off too (an area), none off by more than 40; and no alpha
// off by more than 4 (a soft shadow's faint edge lifted into a box).
bool closeEnough(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h) {
    if (a.size() != b.size() || a.size() != size_t(w) * size_t(h) * 4) return false;
    std::vector<uint8_t> off(size_t(w) * size_t(h));
    double sum = 0;
    size_t above = 0;
    for (size_t p = 0; p < off.size(); ++p) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            const int d = std::abs(int(a[p * 4 + c]) - int(b[p * 4 + c]));
            if (c == 3 && d > 4) return false;
            sum += d;
            worst = std::max(worst, d);
        }
        if (worst > 40) return false;
        off[p] = worst > 4;
        above += off[p];
    }
    if (sum / double(a.size()) > 0.25 || double(above) > 0.002 * double(off.size())) return false;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            if (!off[size_t(y) * w + x]) continue;
            bool area = true;
            for (int dy = -1; dy <= 1 && area; ++dy)
                for (int dx = -1; dx <= 1 && area; ++dx) area = off[size_t(y + dy) * w + x + dx];
            if (area) return false;
        }
    return true;
}

int pick(const std::string& level, const std::string& palette, const std::string& reference) {
    namespace fs = std::filesystem;
    std::string error;
    kk::SpriteRef a =
        fs::exists(reference) ? kk::readSpriteFile(reference, "full", error) : nullptr;
    kk::SpriteRef b = fs::exists(palette) ? kk::readSpriteFile(palette, "palette", error) : nullptr;
    const bool keep = a && b && a->width == b->width && a->height == b->height &&
                      closeEnough(a->pixels(), b->pixels(), a->width, a->height);
    std::error_code ec;
    if (keep) fs::rename(palette, level, ec);
    fs::remove(palette, ec);
    fs::remove(reference, ec);
    return 0;
}

bool halvedTo(const std::vector<uint8_t>& px, int w, int h, const std::string& file) {
    namespace fs = std::filesystem;
    int nw, nh;
    const std::vector<uint8_t> half = kk::halvePicture(px, w, h, nw, nh);
    fs::create_directories(fs::path(file).parent_path());
    if (writePng(file, half, nw, nh)) return true;
    std::fprintf(stderr, "kk-prepare-art: cannot write %s: %s\n", file.c_str(), IMG_GetError());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--pick") return pick(argv[2], argv[3], argv[4]);
    const bool withMask = argc == 6 && std::string(argv[5]) == "--mask";
    if (argc != 5 && !withMask) {
        std::fprintf(stderr, "usage: kk-prepare-art ART_DIR FULL_DIR REL.png STAMP [--mask]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string art = argv[1], full = argv[2], rel = argv[3];
    std::string error;
    kk::SpriteRef s = kk::readSpriteFile(art + "/" + rel, "art/" + rel, error);
    if (!s || s->pixels().empty()) {
        std::fprintf(stderr, "kk-prepare-art: %s/%s: %s\n", art.c_str(), rel.c_str(),
                     error.empty() ? "cannot decode" : error.c_str());
        return 1;
    }
    const std::vector<uint8_t>& px = s->pixels();
    const int w = s->width, h = s->height;
    if (withMask) {
        const std::string mask = art + "/" + kk::maskFileOf(rel);
        fs::create_directories(fs::path(mask).parent_path());
        if (!writeMask(mask, px, w, h)) {
            std::fprintf(stderr, "kk-prepare-art: cannot write %s\n", mask.c_str());
            return 1;
        }
    }
    bool opaque = true;
    for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
    static_assert(kk::kPreparedLevels == 1, "one level is prepared");
    if (opaque) {
        const std::string level = art + "/" + kk::levelFileOf(rel, 1);
        if (!halvedTo(px, w, h, level)) return 1;
        kk::SpriteRef f = kk::readSpriteFile(full + "/" + rel, "art/" + rel, error);
        if (f && f->width == w && f->height == h && !f->pixels().empty() &&
            !halvedTo(f->pixels(), w, h, level + ".full.png"))
            return 1;
    }
    std::ofstream(argv[4]) << (opaque ? "levels\n" : "no levels: see-through\n");
    return 0;
}
