/*
 * Turns PNG or JPEG bytes held in memory into RGBA pixels. decodeImage has the bytes checked and
 * passes them on with the header found, and decodeCheckedImage picks the decoder by the header's
 * format. PNG goes through libpng, or through SDL2_image in the browser build; JPEG goes through
 * SDL2_image. Each decode keeps its state in a source struct on the caller's stack, which the
 * library's callbacks reach through a plain pointer, so decodes on different threads share nothing
 * but the one-time SDL2_image setup. The callbacks ask stopReason whether to go on, and the reason
 * they note there takes precedence over the library's own error text.
 */
#include "platform/backends/sdl/sdl_image_decode.h"

#include <SDL.h>
#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/render/picture_check.h"

namespace kk {

namespace {

// Decodes may start on several threads at once: call_once lets one of them run IMG_Init while the
// others wait for it to finish.
void prepareDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_JPG); });
}

// Why a decoder must stop now, or nothing.
const char* stopReason(const DecodeLimits& l) {
    // Relaxed is enough: the flag only asks for a stop, and no other data is handed over through
    // it.
    if (l.abandon && l.abandon->load(std::memory_order_relaxed)) return "decoding abandoned";
    // The largest time point stands for no deadline, so the clock is not read at all then.
    if (l.deadline != std::chrono::steady_clock::time_point::max() &&
        std::chrono::steady_clock::now() >= l.deadline)
        return "decoding ran past its time limit";
    return nullptr;
}

#ifndef __EMSCRIPTEN__
// ---- PNG, by libpng: every read within the bytes, every allocation counted.

struct PngSource {
    // The state of one PNG decode, kept in decodePng's frame so that it outlives the longjmp out
    // of libpng. pos never passes bytes.size(), which keeps the subtraction in onPngRead from
    // wrapping.
    std::string_view bytes;
    size_t pos = 0;
    const DecodeLimits* limits = nullptr;
    // Bytes libpng holds now, as it asked for them: the headers onPngMalloc puts in front are not
    // counted.
    size_t held = 0;
    size_t peak = 0;
    // Set when the cap refused a block. libpng sees a null pointer both then and when malloc
    // fails, so the error text needs this to tell the two apart.
    bool overCap = false;
    const char* stopped = nullptr;  // why it stopped early, when it did
    char error[200] = {};
};

// Works only after png_set_read_fn has stored the source. The error and memory callbacks can run
// before that, while the read struct is being created, so they use pointers of their own.
PngSource& sourceOf(png_structp png) { return *static_cast<PngSource*>(png_get_io_ptr(png)); }

// Keeps the first message, then jumps to the setjmp in readPng. It must not return, since libpng
// cannot go on after an error.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto& s = *static_cast<PngSource*>(png_get_error_ptr(png));
    if (!s.error[0]) std::snprintf(s.error, sizeof s.error, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped: a refused picture gets one line, its reason.
void onPngWarning(png_structp, png_const_charp) {}

// Leaves through png_error when the decode must stop. The reason is stored first, so decodePng
// reports it rather than a decoder failure.
void checkPngStop(png_structp png) {
    PngSource& s = sourceOf(png);
    if ((s.stopped = stopReason(*s.limits))) png_error(png, s.stopped);
}

// Hands over exactly n bytes or fails, since this callback has no way to report a short read.
// Comparing with what is left avoids an overflowing sum: with 100 bytes and pos 90, a request for
// 12 exceeds the 10 left and ends the decode.
void onPngRead(png_structp png, png_bytep out, size_t n) {
    PngSource& s = sourceOf(png);
    checkPngStop(png);
    if (n > s.bytes.size() - s.pos) png_error(png, "read past the end of the picture");
    std::memcpy(out, s.bytes.data() + s.pos, n);
    s.pos += n;
}

// Well-compressed data can yield many rows from one read, so the stop is also tested after each
// row.
void onPngRow(png_structp png, png_uint_32, int) { checkPngStop(png); }

constexpr size_t kAllocHeader = 16;  // the size of each block, before it; keeps 16-byte alignment

// Refuses a block that would take the total over the cap. With a cap of 1048576 and 1000000 held,
// 48576 are left and a request for 50000 gets null. The min keeps the subtraction from wrapping
// should held ever exceed the cap.
png_voidp onPngMalloc(png_structp png, png_alloc_size_t n) {
    auto& s = *static_cast<PngSource*>(png_get_mem_ptr(png));
    if (n > s.limits->maxDecoderBytes - std::min(s.held, s.limits->maxDecoderBytes)) {
        s.overCap = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(n + kAllocHeader));
    if (!block) return nullptr;
    // The free callback gets only the pointer, so the size travels with the block.
    std::memcpy(block, &n, sizeof n);
    s.held += n;
    s.peak = std::max(s.peak, s.held);
    return block + kAllocHeader;
}

// Steps back over the header to the address malloc gave, and takes the stored size off the count.
// Pointers that did not come from onPngMalloc must not end up here.
void onPngFree(png_structp png, png_voidp p) {
    if (!p) return;
    auto& s = *static_cast<PngSource*>(png_get_mem_ptr(png));
    unsigned char* block = static_cast<unsigned char*>(p) - kAllocHeader;
    size_t n = 0;
    std::memcpy(&n, block, sizeof n);
    s.held -= n;
    std::free(block);
}

// Ancillary chunks an icon does not need: skipped as they are read, never kept or inflated.
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0sTER\0"
    "tEXt\0tIME\0zTXt\0vpAg";

// Only trivially destructible locals here: libpng leaves by longjmp.
bool readPng(PngSource& s, const ImageHeader& header, std::vector<uint8_t>& rgba,
             std::vector<png_bytep>& rows) {
    // The source is passed twice, as the error pointer and as the memory pointer, so both kinds of
    // callback work from the first allocation on.
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &s, onPngError, onPngWarning,
                                               &s, onPngMalloc, onPngFree);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // A png_error below lands here. The pixel and row vectors belong to decodePng and are
    // destroyed there in the normal way. png and info are not changed between this point and a
    // possible jump, so their values still hold for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &s, onPngRead);
    png_set_read_status_fn(png, onPngRow);
    const int side = s.limits->maxSide;
    png_set_user_limits(png, png_uint_32(side), png_uint_32(side));
    png_set_chunk_cache_max(png, 16);
    png_set_chunk_malloc_max(png, kMaxAncillaryChunkBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    // Each name takes 5 bytes, four letters and a zero, the last zero being the literal's own end:
    // 95 bytes make 19 names. tRNS must stay off the list, because the transparency below is read
    // from it.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                int(sizeof kSkippedChunks / 5));
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    // decodePng takes the result's sides from the header, so the pixels must have just that size.
    if (int64_t(w) != header.width || int64_t(h) != header.height)
        png_error(png, "decoded image size differs from its header");
    // From here to the filler, each colour type and depth is brought to four 8-bit channels. A
    // palette picture becomes RGB, and its tRNS entries, if it has them, become the alpha.
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Only pictures with neither an alpha channel nor tRNS get a constant opaque alpha; with
    // either, the fourth byte is there already.
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Has to come before png_read_update_info. png_read_image then runs the passes of an
    // interlaced picture over the same rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows below are cut at four bytes a pixel, 400 for a width of 100. A longer row would be
    // written over its neighbour or past the end of the buffer.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");
    rgba.resize(size_t(w) * size_t(h) * 4);
    rows.resize(h);
    // The row pointers point into rgba, so it must not be resized again before the image is read.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + size_t(y) * size_t(w) * 4;
    png_read_image(png, rows.data());
    // The end (IEND, anything after the data) is not read: the check saw it, the pixels are in.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::optional<DecodedImage> decodePng(std::string_view bytes, const ImageHeader& header,
                                      std::string& error, const DecodeLimits& limits,
                                      DecodeReport* report) {
    PngSource s;
    s.bytes = bytes;
    s.limits = &limits;
    DecodedImage out;
    std::vector<png_bytep> rows;
    const bool ok = readPng(s, header, out.rgba, rows);
    // Filled in for failed decodes as well, before the error is worked out.
    if (report) {
        report->decoderPeakBytes = s.peak;
        report->bytesRead = s.pos;
    }
    if (!ok) {
        // The most specific reason goes first: a stop also leaves its text in s.error, and a
        // refused block would otherwise read as a plain lack of memory.
        if (s.stopped)
            error = s.stopped;
        else if (s.overCap)
            error = "picture needs more than " + std::to_string(limits.maxDecoderBytes) +
                    " bytes to decode";
        else
            error = std::string("cannot decode image: ") + (s.error[0] ? s.error : "out of memory");
        return std::nullopt;
    }
    out.width = header.width;
    out.height = header.height;
    return shrinkToFit(std::move(out), limits.fitSide);
}

#endif  // libpng

// ---- JPEG, by SDL2_image over a reader of the checked bytes that stops at the limits.

struct JpegSource {
    // The state of one SDL2_image decode, on decodeBySdl's stack. Once stopped is set it stays
    // set, so later reads return nothing too.
    std::string_view bytes;
    size_t pos = 0;
    const DecodeLimits* limits = nullptr;
    const char* stopped = nullptr;
};

JpegSource& jpegOf(SDL_RWops* rw) { return *static_cast<JpegSource*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL jpegSize(SDL_RWops* rw) { return Sint64(jpegOf(rw).bytes.size()); }

// The end itself is a valid position, anything beyond it is not: in 100 bytes, -10 from the end
// gives 90. A refused seek returns -1 and leaves pos as it was, so pos stays within the bytes as
// jpegRead needs.
Sint64 SDLCALL jpegSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    JpegSource& s = jpegOf(rw);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? Sint64(s.pos)
                                          : Sint64(s.bytes.size());
    const Sint64 to = base + offset;
    if (to < 0 || to > Sint64(s.bytes.size())) return SDL_SetError("seek outside the picture");
    s.pos = size_t(to);
    return to;
}

size_t SDLCALL jpegRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    JpegSource& s = jpegOf(rw);
    // Besides being an empty request, a size of 0 would divide by zero below.
    if (size == 0 || count == 0) return 0;
    if (!s.stopped) s.stopped = stopReason(*s.limits);
    if (s.stopped) return 0;  // the decoder sees the end of the data and finishes at once
    // Only whole items are given out: with 10 bytes left, 5 items of 4 bytes become 2, pos moves
    // on by 8 and the last 2 bytes stay unread.
    const size_t n = std::min(count, (s.bytes.size() - s.pos) / size);
    std::memcpy(out, s.bytes.data() + s.pos, n * size);
    s.pos += n * size;
    return n;
}

size_t SDLCALL jpegWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

// Frees the SDL_RWops alone; the source it points to is a local of decodeBySdl.
int SDLCALL jpegClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// Reads the bytes through an SDL_RWops made of the callbacks above. load is the SDL2_image loader
// for the format; it leaves the reader open, so the reader is closed here whether or not a surface
// came back.
std::optional<DecodedImage> decodeBySdl(std::string_view bytes, const ImageHeader& header,
                                        std::string& error, const DecodeLimits& limits,
                                        DecodeReport* report, SDL_Surface* (*load)(SDL_RWops*)) {
    prepareDecoders();
    JpegSource source{bytes, 0, &limits, nullptr};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = std::string("cannot read image bytes: ") + SDL_GetError();
        return std::nullopt;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = jpegSize;
    rw->seek = jpegSeek;
    rw->read = jpegRead;
    rw->write = jpegWrite;
    rw->close = jpegClose;
    rw->hidden.unknown.data1 = &source;
    SDL_Surface* raw = load(rw);
    SDL_RWclose(rw);
    if (report) report->bytesRead = source.pos;
    // Tested before the surface: a decoder that meets an early end of data may still return a
    // partly filled picture, which must not pass as a whole one. raw may be null here, which
    // SDL_FreeSurface accepts.
    if (source.stopped) {
        SDL_FreeSurface(raw);
        error = source.stopped;
        return std::nullopt;
    }
    if (!raw) {
        error = std::string("cannot decode image: ") + IMG_GetError();
        return std::nullopt;
    }
    if (raw->w != header.width || raw->h != header.height) {
        SDL_FreeSurface(raw);
        error = "decoded image size differs from its header";
        return std::nullopt;
    }
    SDL_Surface* s = raw;
    // A converted surface is a copy of its own, so raw can go at once, also when the conversion
    // failed.
    if (raw->format->format != SDL_PIXELFORMAT_RGBA32) {
        s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) {
            error = std::string("cannot convert image: ") + SDL_GetError();
            return std::nullopt;
        }
    }
    // SDL wants a surface locked while its pixels are read directly. Its rows may be padded, so
    // the pitch is passed on instead of being taken as four times the width.
    SDL_LockSurface(s);
    DecodedImage out = shrinkToFit(static_cast<const uint8_t*>(s->pixels), s->w, s->h,
                                   size_t(s->pitch), limits.fitSide);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

std::optional<DecodedImage> decodeJpeg(std::string_view bytes, const ImageHeader& header,
                                       std::string& error, const DecodeLimits& limits,
                                       DecodeReport* report) {
    return decodeBySdl(bytes, header, error, limits, report, IMG_LoadJPG_RW);
}

#ifdef __EMSCRIPTEN__
// The browser build has no libpng: SDL2_image's built-in decoder reads the checked bytes, with
// the same sides, reads within the bytes, deadline and size check as a JPEG.
std::optional<DecodedImage> decodePng(std::string_view bytes, const ImageHeader& header,
                                      std::string& error, const DecodeLimits& limits,
                                      DecodeReport* report) {
    return decodeBySdl(bytes, header, error, limits, report, IMG_LoadPNG_RW);
}
#endif

}  // namespace

// header must be what checkPicture found for these same bytes: its format picks the decoder, and
// its sides are compared with the decoded ones.
std::optional<DecodedImage> decodeCheckedImage(std::string_view bytes, const ImageHeader& header,
                                               std::string& error, const DecodeLimits& limits,
                                               DecodeReport* report) {
    if (report) report->decoderRan = true;
    if (header.format == ImageFormat::Png) return decodePng(bytes, header, error, limits, report);
    if (header.format == ImageFormat::Jpeg) return decodeJpeg(bytes, header, error, limits, report);
    error = "not a PNG or JPEG image";
    return std::nullopt;
}

std::optional<DecodedImage> decodeImage(std::string_view bytes, std::string& error,
                                        const DecodeLimits& limits, DecodeReport* report) {
    PictureCheck check = checkPicture(bytes, limits.maxSide);
    // When the check fails, report is left as the caller set it up, so decoderRan keeps its
    // default of false.
    if (!check.ok()) {
        error = std::move(check.problem);
        return std::nullopt;
    }
    return decodeCheckedImage(bytes, check.header, error, limits, report);
}

}  // namespace kk
