// The whole decode of a downloaded picture: the structure check, the decoder (libpng with its
// limits, or SDL2_image's JPEG reader), the conversion to RGBA and the shrinking. Any bytes give a
// picture of the size their header states or a refusal with a reason, never a read out of bounds,
// a hang or memory beyond the caps. Seeds: make_picture_seeds (sound and broken pictures).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backends/sdl/sdl_image_decode.h"
#include "platform/render/picture_check.h"

namespace {

// The same PNG with every chunk's CRC made to match: mutated inputs reach the decoder instead of
// stopping at the CRC check.
std::string withMatchingCrcs(std::string_view b) {
    std::string out(b);
    size_t pos = 8;
    while (out.size() >= 8 && out.compare(0, 4, "\x89PNG") == 0 && pos + 12 <= out.size()) {
        const uint32_t len = (uint32_t(uint8_t(out[pos])) << 24) |
                             (uint32_t(uint8_t(out[pos + 1])) << 16) |
                             (uint32_t(uint8_t(out[pos + 2])) << 8) | uint8_t(out[pos + 3]);
        if (len > out.size() - pos - 12) break;
        const uint32_t crc = kk::pngCrc32(std::string_view(out).substr(pos + 4, 4 + size_t(len)));
        for (int i = 0; i < 4; ++i) out[pos + 8 + len + i] = char(uint8_t(crc >> (24 - 8 * i)));
        pos += 12 + size_t(len);
    }
    return out;
}

void decodeOnce(std::string_view bytes) {
    const size_t size = bytes.size();
    const kk::PictureCheck check = kk::checkPicture(bytes);
    std::string error;
    kk::DecodeReport report;
    kk::DecodeLimits limits;
    limits.fitSide = size % 2 ? 48 : 0;  // half the inputs also go through the shrinking
    auto img = kk::decodeImage(bytes, error, limits, &report);
    if (check.ok() != report.decoderRan) std::abort();  // only checked bytes reach a decoder
    if (img) {
        const int w =
            limits.fitSide ? std::min(check.header.width, limits.fitSide) : check.header.width;
        if (!check.ok() || img->width <= 0 || img->width > std::max(w, 1) ||
            img->rgba.size() != size_t(img->width) * size_t(img->height) * 4)
            std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    if (report.decoderPeakBytes > limits.maxDecoderBytes || report.bytesRead > size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    decodeOnce(bytes);
    const std::string fixed = withMatchingCrcs(bytes);
    if (fixed != bytes) decodeOnce(fixed);
    return 0;
}
