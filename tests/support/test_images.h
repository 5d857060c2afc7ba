#pragma once
// PNG and JPEG files made in memory for tests, through SDL2_image's encoders.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kk::test {

enum class Encoding { Png, Jpeg };

/// A `w` x `h` picture filled with one colour, with its top-left pixel set to `corner`.
inline std::string encodedImage(Encoding enc, int w, int h, uint32_t fillRgba = 0x336699ff,
                                uint32_t cornerRgba = 0xff0000ff) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    auto mapped = [&](uint32_t c) {
        return SDL_MapRGBA(s->format, uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8),
                           uint8_t(c));
    };
    SDL_FillRect(s, nullptr, mapped(fillRgba));
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(s, &corner, mapped(cornerRgba));
    std::vector<char> buffer(size_t(w) * size_t(h) * 4 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    int rc = enc == Encoding::Png ? IMG_SavePNG_RW(s, rw, 0) : IMG_SaveJPG_RW(s, rw, 0, 95);
    Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc != 0 || size <= 0) return {};
    return std::string(buffer.data(), size_t(size));
}

inline std::string pngImage(int w, int h) { return encodedImage(Encoding::Png, w, h); }

/// A PNG whose pixels are noise, so it does not compress: about w * h * 4 bytes.
inline std::string noisyPng(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    uint32_t x = 12345;
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 4; ++i) {
            x = x * 1664525u + 1013904223u;
            px[y * s->pitch + i] = uint8_t(x >> 24);
        }
    std::vector<char> buffer(size_t(w) * size_t(h) * 5 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    int rc = IMG_SavePNG_RW(s, rw, 0);
    Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return rc == 0 ? std::string(buffer.data(), size_t(size)) : std::string();
}

}  // namespace kk::test
