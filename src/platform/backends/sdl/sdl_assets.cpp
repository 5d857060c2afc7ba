#include "platform/backends/sdl/sdl_assets.h"

#include <SDL.h>
#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "platform/core/log.h"
#include "platform/render/image_decode.h"
#include "platform/render/picture_levels.h"

namespace kk {

namespace fs = std::filesystem;

std::string AssetPaths::fileFor(const std::string& name) const {
    if (!isAssetName(name)) return {};
    if (!builtArtDir.empty() && name.starts_with("art/")) {
        std::string built = builtArtDir + "/" + name.substr(4);
        if (files->exists(built)) return built;
    }
    return assetsDir + "/" + name;
}

void bleedTransparentColours(std::vector<uint8_t>& px, int w, int h) {
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<uint8_t> known(n);
    size_t visible = 0;
    for (size_t i = 0; i < n; ++i) {
        known[i] = px[i * 4 + 3] > 0;
        visible += known[i];
    }
    if (visible == n || visible == 0) return;  // nothing to colour, or nothing to colour from
    // The first ring: the see-through pixels with a visible neighbour, found by growing the
    // visible pixels by one along each row, then down each column.
    std::vector<uint8_t> near(n);
    for (int y = 0; y < h; ++y) {
        const uint8_t* k = &known[static_cast<size_t>(y) * w];
        uint8_t* r = &near[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x)
            r[x] = k[x] | (x > 0 ? k[x - 1] : 0) | (x + 1 < w ? k[x + 1] : 0);
    }
    std::vector<size_t> ring, fresh;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (known[i]) continue;
            const bool any = near[i] || (y > 0 && near[i - static_cast<size_t>(w)]) ||
                             (y + 1 < h && near[i + static_cast<size_t>(w)]);
            if (any) ring.push_back(i);
        }
    // Each pass colours its ring from the pixels known when it began; the next ring is the
    // see-through neighbours of the pixels it coloured (no other pixel can have gained a known
    // neighbour).
    std::vector<uint8_t>& queued = near;  // reused: the pass that last queued each pixel
    std::fill(queued.begin(), queued.end(), uint8_t(0));
    for (int pass = 0; pass < 4 && !ring.empty(); ++pass) {
        fresh.clear();
        for (size_t i : ring) {
            const int x = static_cast<int>(i % static_cast<size_t>(w));
            const int y = static_cast<int>(i / static_cast<size_t>(w));
            int r = 0, g = 0, b = 0, c = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t j = static_cast<size_t>(ny) * w + nx;
                    if (!known[j]) continue;
                    r += px[j * 4];
                    g += px[j * 4 + 1];
                    b += px[j * 4 + 2];
                    ++c;
                }
            if (!c) continue;
            px[i * 4] = static_cast<uint8_t>(r / c);
            px[i * 4 + 1] = static_cast<uint8_t>(g / c);
            px[i * 4 + 2] = static_cast<uint8_t>(b / c);
            fresh.push_back(i);
        }
        for (size_t i : fresh) known[i] = 1;
        ring.clear();
        const uint8_t mark = static_cast<uint8_t>(pass + 1);
        for (size_t i : fresh) {
            const int x = static_cast<int>(i % static_cast<size_t>(w));
            const int y = static_cast<int>(i / static_cast<size_t>(w));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t j = static_cast<size_t>(ny) * w + nx;
                    if (known[j] || queued[j] == mark) continue;
                    queued[j] = mark;
                    ring.push_back(j);
                }
        }
    }
}

namespace {

// Decodes a picture whose header has been checked into `out`: RGBA, row 0 on top, the colours of
// see-through pixels bled from their neighbours.
bool decodePicture(const std::string& bytes, const ImageHeader& header, std::vector<uint8_t>& out,
                   std::string& error) {
    const char* type = header.format == ImageFormat::Png    ? "PNG"
                       : header.format == ImageFormat::Jpeg ? "JPG"
                                                            : "BMP";
    // The stream reads `bytes` in place without copying, so they must stay alive until decoding is
    // done. The 1 passed to IMG_LoadTyped_RW makes it close the stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* raw = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
    if (!raw) {
        error = std::string("cannot decode: ") + IMG_GetError();
        return false;
    }
    // The limits were checked on the header's size, and the bleeding below indexes `out` by it; a
    // decoded picture of another size would break both.
    if (raw->w != header.width || raw->h != header.height) {
        SDL_FreeSurface(raw);
        error = "cannot decode: the picture's size differs from its header";
        return false;
    }
    // Converted straight into `out`: a large picture is not copied twice more.
    out.assign(static_cast<size_t>(raw->w) * raw->h * 4, 0);
    // Stays nonzero unless the direct conversion succeeds, so skipping it and failing at it both
    // lead to the surface conversion below.
    int converted = -1;
    if (!SDL_ISPIXELFORMAT_INDEXED(raw->format->format) && !SDL_HasColorKey(raw)) {
        SDL_LockSurface(raw);
        converted = SDL_ConvertPixels(raw->w, raw->h, raw->format->format, raw->pixels, raw->pitch,
                                      SDL_PIXELFORMAT_RGBA32, out.data(), raw->w * 4);
        SDL_UnlockSurface(raw);
    }
    if (converted != 0) {
        SDL_Surface* s =
            SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);  // palettes, colour keys
        if (!s) {
            error = std::string("cannot convert: ") + SDL_GetError();
            SDL_FreeSurface(raw);
            out.clear();
            return false;
        }
        SDL_LockSurface(s);
        // Copied row by row, because a surface's rows may be padded (pitch) while `out` holds them
        // without gaps.
        for (int y = 0; y < s->h; ++y)
            std::memcpy(&out[static_cast<size_t>(y) * s->w * 4],
                        static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                        static_cast<size_t>(s->w) * 4);
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(raw);
    bleedTransparentColours(out, header.width, header.height);
    return true;
}

// The prepared file `rel` (levels/... or masks/...) of the art folder the picture came from.
std::string preparedFile(const AssetPaths& paths, const std::string& rel) {
    if (!paths.builtArtDir.empty()) return paths.builtArtDir + "/" + rel;
    return paths.assetsDir + "/art/" + rel;
}

// Level `level` prepared by the build for a picture of w x h: a PNG of exactly that level's size,
// decoded as the picture is.
bool decodePreparedLevel(const AssetFiles& files, const std::string& file, int w, int h,
                         std::vector<uint8_t>& out) {
    std::string bytes, error;
    if (!files.exists(file) || !files.read(file, kMaxSpriteFileBytes, bytes, error)) return false;
    const ImageHeader header = readImageHeader(bytes);
    if (header.format != ImageFormat::Png || header.width != w || header.height != h) return false;
    return decodePicture(bytes, header, out, error);
}

uint32_t le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
    return v;
}

// The mask the build made for a picture of w x h (see picture_levels.h). The browser build has
// no zlib (it would be a download): there the picture's own alpha is read, as without masks.
bool readPreparedMask(const AssetFiles& files, const std::string& file, int w, int h,
                      std::vector<uint8_t>& out) {
    std::string bytes, error;
    const size_t n = size_t(w) * size_t(h);
    if (!files.exists(file) || !files.read(file, n + (1 << 20), bytes, error)) return false;
    const size_t head = kMaskMagic.size() + 8;
    if (bytes.size() < head || std::string_view(bytes).substr(0, kMaskMagic.size()) != kMaskMagic ||
        le32(bytes, kMaskMagic.size()) != uint32_t(w) ||
        le32(bytes, kMaskMagic.size() + 4) != uint32_t(h))
        return false;
#ifdef __EMSCRIPTEN__
    (void)out;
    return false;
#else
    out.resize(n);
    uLongf size = uLongf(n);
    if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.data() + head),
                   uLong(bytes.size() - head)) != Z_OK ||
        size != n) {
        out.clear();
        return false;
    }
    return true;
#endif
}

}  // namespace

SpriteRef readSpriteFile(const std::string& file, const std::string& name, std::string& error,
                         const AssetFiles& files) {
    std::string bytes;
    if (!files.read(file, kMaxSpriteFileBytes, bytes, error)) {
        if (error.starts_with("larger")) error = "file " + error;
        return nullptr;
    }
    // The size from the header, before a decoder allocates anything for the pixels.
    ImageHeader header = readImageHeader(bytes);
    if (header.format == ImageFormat::Unknown) header = readBmpHeader(bytes);
    if (header.format == ImageFormat::Unknown) {
        error = "cannot decode: not a PNG, JPEG or BMP picture";
        return nullptr;
    }
    if (header.width > kMaxSpriteSide || header.height > kMaxSpriteSide) {
        error = "picture of " + std::to_string(header.width) + " x " +
                std::to_string(header.height) + " pixels is larger than " +
                std::to_string(kMaxSpriteSide) + " on a side";
        return nullptr;
    }
    auto sprite = std::make_shared<SpriteAsset>();
    sprite->name = name;
    sprite->width = header.width;
    sprite->height = header.height;
    // Decoded when first needed (a texture, a hit test, a bite), not now: a scene's pictures for
    // later stages cost only their file's bytes until they show, a few hundred kilobytes at most
    // against megabytes of pixels, and the renderer can let the pixels go again.
    auto kept = std::make_shared<const std::string>(std::move(bytes));
    sprite->decode = [kept, header](std::vector<uint8_t>& out) {
        std::string ignored;
        return decodePicture(*kept, header, out, ignored);
    };
    return sprite;
}

SpriteRef makePlaceholderSprite(const std::string& name) {
    auto s = std::make_shared<SpriteAsset>();
    s->name = name;
    s->width = s->height = 64;
    s->placeholder = true;
    s->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Squares of 8 pixels: at (9, 3) the sum is 1 + 0, odd, so white; at (9, 8) it is 1 +
            // 1, even, so magenta. The two colours differ only in green.
            bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &s->rgba[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    return s;
}

void installSpriteLoader(Assets& assets, const AssetPaths& paths) {
    assets.setSpriteLoader([paths](const std::string& name, Log& log) -> SpriteRef {
        if (!isPictureName(name)) {
            log.fault("image " + logQuote(name, 120) +
                      ": not a picture inside art/ (a relative path without \"..\"); drawing a "
                      "placeholder");
            return makePlaceholderSprite(name);
        }
        std::string file = paths.fileFor(name);
        std::string error;
        if (SpriteRef s = readSpriteFile(file, name, error, *paths.files)) {
            const std::string rel = name.substr(4);  // below art/
            const int w = s->width, h = s->height;
            s->decodeLevel = [paths, rel, w, h](int level, std::vector<uint8_t>& out) {
                return level >= 1 && level <= kPreparedLevels &&
                       decodePreparedLevel(*paths.files,
                                           preparedFile(paths, levelFileOf(rel, level)),
                                           levelSide(w, level), levelSide(h, level), out);
            };
            s->readMask = [paths, rel, w, h](std::vector<uint8_t>& out) {
                return readPreparedMask(*paths.files, preparedFile(paths, maskFileOf(rel)), w, h,
                                        out);
            };
            return s;
        }
        log.fault("image " + logQuote(name, 120) + " (" + logQuote(file, 200) + "): " + error +
                  "; drawing a placeholder");
        return makePlaceholderSprite(name);
    });
}

void ClipLengths::read(const std::string& file, Log& log, const AssetFiles& files) {
    seconds_.clear();
    std::string text, error;
    if (!files.read(file, kMaxFileBytes, text, error)) {
        if (error != "no such file") log.fault("clip lengths " + file + ": " + error);
        return;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        log.fault("clip lengths " + file + ": expected an object of seconds by file name");
        return;
    }
    for (auto& [k, v] : j.items())
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() < 3600)
            seconds_[k] = v.get<double>();
}

double ClipLengths::lengthOf(const std::string& name) const {
    std::string key = name.starts_with("sound/") ? name.substr(6) : name;
    auto it = seconds_.find(key);
    return it == seconds_.end() ? kDefaultSeconds : it->second;
}

void installHeadlessClipLoader(Assets& assets, const AssetPaths& paths) {
    auto lengths = std::make_shared<ClipLengths>();
    auto loaded = std::make_shared<bool>(false);
    assets.setClipLoader([paths, lengths, loaded](const std::string& name, Log& log) -> ClipRef {
        if (!*loaded) {
            lengths->read(paths.assetsDir + "/sound/lengths.json", log, *paths.files);
            *loaded = true;
        }
        std::string file = paths.fileFor(name);
        if (!paths.files->exists(file))
            log.fault("sound " + logQuote(name, 120) + " (" + logQuote(file, 200) +
                      "): no such file; playing silence");
        auto c = std::make_shared<SoundClip>();
        c->name = name;
        c->lengthSeconds = lengths->lengthOf(name);
        return c;
    });
}

}  // namespace kk
