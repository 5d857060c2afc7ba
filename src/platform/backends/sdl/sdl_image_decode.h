#pragma once
// Decoding of downloaded pictures: the structure is checked first (checkPicture: every chunk or
// segment within the bytes, sound, in order, of a sane size), so a foreign, oversized or broken
// body never reaches a decoder. PNG is then decoded by libpng with its limits set (the sides, each
// chunk's buffer, the kept ancillary chunks), its own memory counted against a cap and every read
// held within the bytes; JPEG by SDL2_image reading the checked bytes. Both stop at a deadline or
// when asked to.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/image_decode.h"

namespace kk {

/// What libpng may allocate for one picture besides its pixels: two rows of the widest picture
/// at 16 bits a channel, the inflate window and state, and the palette, with room to spare.
inline constexpr size_t kMaxPngDecoderBytes = 1u << 20;

struct DecodeLimits {
    int maxSide = kMaxDecodedImageSide;
    /// Above 0: the picture is shrunk to at most this many pixels a side (shrinkToFit).
    int fitSide = 0;
    size_t maxDecoderBytes = kMaxPngDecoderBytes;
    /// The decoder gives up at its next read or row past this time.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    /// When set and true, the decoder gives up at its next read or row.
    const std::atomic<bool>* abandon = nullptr;
};

/// What a decode cost, for tests and the fuzz target.
struct DecodeReport {
    bool decoderRan = false;      // the bytes passed the check and reached a decoder
    size_t decoderPeakBytes = 0;  // the most libpng held at once (PNG only)
    size_t bytesRead = 0;         // how far into the bytes the decoder read
};

/// Decodes a PNG or JPEG held in memory into RGBA pixels. Nothing (with `error` set, one line)
/// when the bytes fail checkPicture, the decoder refuses them, a limit is reached, or the decoded
/// size differs from the header's. Safe to call from any thread; needs no video device.
std::optional<DecodedImage> decodeImage(std::string_view bytes, std::string& error,
                                        const DecodeLimits& limits, DecodeReport* report = nullptr);
inline std::optional<DecodedImage> decodeImage(std::string_view bytes, std::string& error,
                                               int maxSide = kMaxDecodedImageSide,
                                               int fitSide = 0) {
    DecodeLimits limits;
    limits.maxSide = maxSide;
    limits.fitSide = fitSide;
    return decodeImage(bytes, error, limits);
}

/// The decoding step alone, for bytes that passed checkPicture with `header`: the decoders' own
/// bounds, also when the bytes lie (a test of the second line of defence calls it directly).
std::optional<DecodedImage> decodeCheckedImage(std::string_view bytes, const ImageHeader& header,
                                               std::string& error, const DecodeLimits& limits,
                                               DecodeReport* report = nullptr);

}  // namespace kk
