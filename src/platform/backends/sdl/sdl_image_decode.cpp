/*
 * Turns picture bytes held in memory into RGBA pixels, with the cheap tests first: header format,
 * sides and byte count, then the decoder that the header's format selects. Each failure fills
 * error and returns nullopt; success leaves error untouched. Surfaces last no longer than the
 * call, and every exit after a successful decode frees the one still held.
 */
#include "platform/backends/sdl/sdl_image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>

namespace kk {

namespace {

// Decoding may run on several threads at once; call_once makes the others wait until the decoders
// are set up.
void prepareDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

std::optional<DecodedImage> decodeImage(std::string_view bytes, std::string& error, int maxSide,
                                        int fitSide) {
    const ImageHeader header = readImageHeader(bytes);
    if (header.format == ImageFormat::Unknown) {
        error = "not a PNG or JPEG image";
        return std::nullopt;
    }
    if (header.width > maxSide || header.height > maxSide) {
        error = "image of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                " pixels is larger than " + std::to_string(maxSide) + " on a side";
        return std::nullopt;
    }
    // The length goes to SDL as an int below; the cap of 1073741824 bytes keeps that cast under
    // the limit of 2147483647.
    if (bytes.size() > size_t(1) << 30) {
        error = "image data too large";
        return std::nullopt;
    }
    prepareDecoders();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        error = std::string("cannot read image bytes: ") + SDL_GetError();
        return std::nullopt;
    }
    SDL_Surface* raw = header.format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!raw) {
        error = std::string("cannot decode image: ") + IMG_GetError();
        return std::nullopt;
    }
    if (raw->w != header.width || raw->h != header.height) {
        SDL_FreeSurface(raw);
        error = "decoded image size differs from its header";
        return std::nullopt;
    }
    // A decoder's RGBA pixels are read as they are; other layouts are converted first.
    SDL_Surface* s = raw;
    if (raw->format->format != SDL_PIXELFORMAT_RGBA32) {
        s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) {
            error = std::string("cannot convert image: ") + SDL_GetError();
            return std::nullopt;
        }
    }
    // The pitch is passed along because a surface row may be longer than its width times 4 bytes.
    SDL_LockSurface(s);
    DecodedImage out =
        shrinkToFit(static_cast<const uint8_t*>(s->pixels), s->w, s->h, size_t(s->pitch), fitSide);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace kk
