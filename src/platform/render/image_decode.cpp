/*
 * Reads picture sizes straight from raw header bytes, and scales RGBA pixels down with an
 * averaging filter. readImageHeader tries PNG and then JPEG, while BMP has an entry point of its
 * own. The byte readers do no bounds checks, so the parsers compare sizes before calling them, and
 * a failed check returns a default header with format Unknown. The scaler shares nothing with the
 * parsers and works on pixels that are already decoded.
 */
#include "platform/render/image_decode.h"

#include <algorithm>
#include <cmath>

namespace kk {

namespace {

// The caller guarantees four bytes from `at`. Each char passes through uint8_t first: where char
// is signed, a byte of 0x80 or more would sign-extend and spoil the higher bits.
uint32_t be32(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
uint32_t be16(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 8) | uint8_t(b[at + 1]);
}

// The height field ends at byte 24, hence the minimum size. The rest of the chunk is not looked
// at.
ImageHeader pngHeader(std::string_view b) {
    static constexpr char kSig[] = "\x89PNG\r\n\x1a\n";
    // Signature (8), IHDR length (4) = 13, type "IHDR" (4), width (4), height (4).
    if (b.size() < 24 || b.compare(0, 8, std::string_view(kSig, 8)) != 0) return {};
    if (be32(b, 8) != 13 || b.compare(12, 4, "IHDR") != 0) return {};
    uint32_t w = be32(b, 16), h = be32(b, 20);
    // A side above 0x7fffffff would not fit the int casts below.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return {};
    return {ImageFormat::Png, int(w), int(h)};
}

bool isFrameMarker(uint8_t m) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks from marker to marker until a frame header gives the size. Each pass must start on 0xFF,
// skips fill bytes, reads the marker code and then returns, continues or jumps over the segment,
// so `pos` always grows and the loop ends.
ImageHeader jpegHeader(std::string_view b) {
    if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return {};
    size_t pos = 2;
    while (pos < b.size()) {
        if (uint8_t(b[pos]) != 0xFF) return {};
        while (pos < b.size() && uint8_t(b[pos]) == 0xFF) ++pos;  // fill bytes
        if (pos >= b.size()) return {};
        uint8_t marker = uint8_t(b[pos++]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length field
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return {};   // no frame before data
        if (pos + 2 > b.size()) return {};
        uint32_t len = be16(b, pos);
        // The length counts its own two bytes, so less than 2 is malformed, and `pos` still points
        // at the length field: adding `len` lands on the next marker.
        if (len < 2 || pos + len > b.size()) return {};
        if (isFrameMarker(marker)) {
            // Length (2), precision (1), height (2), width (2), components (1).
            if (len < 8) return {};
            // Height comes before width: counted from `pos`, the length is bytes 0 and 1,
            // precision byte 2, height 3 and 4, width 5 and 6.
            uint32_t h = be16(b, pos + 3), w = be16(b, pos + 5);
            if (w == 0 || h == 0) return {};
            return {ImageFormat::Jpeg, int(w), int(h)};
        }
        pos += len;
    }
    return {};
}

uint32_t le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) |
           (uint32_t(uint8_t(b[at + 2])) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24);
}
uint32_t le16(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8);
}

}  // namespace

ImageHeader readImageHeader(std::string_view bytes) {
    ImageHeader h = pngHeader(bytes);
    return h.format != ImageFormat::Unknown ? h : jpegHeader(bytes);
}

ImageHeader readBmpHeader(std::string_view b) {
    // File header (14): "BM", sizes and the pixel offset; then the DIB header, its size first.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return {};
    const uint32_t dib = le32(b, 14);
    // Held in 64 bits because the lowest int32 height, -2147483648, has no positive int32
    // counterpart. Negated here it becomes 2147483648, which the limit check below refuses.
    int64_t w = 0, h = 0;
    if (dib == 12) {  // the old core header: 16-bit sides
        w = le16(b, 18);
        h = le16(b, 20);
    } else if (dib >= 40) {
        w = int32_t(le32(b, 18));
        h = int32_t(le32(b, 22));
        if (h < 0) h = -h;  // rows stored top first
    } else {
        return {};
    }
    if (w <= 0 || h <= 0 || w > 0x7fffffff || h > 0x7fffffff) return {};
    return {ImageFormat::Bmp, int(w), int(h)};
}

DecodedImage shrinkToFit(DecodedImage image, int maxSide) {
    if (maxSide <= 0 || (image.width <= maxSide && image.height <= maxSide) || image.width <= 0 ||
        image.height <= 0)
        return image;
    // The source rows are packed, so the pitch is four bytes per pixel of width. The result has
    // its own buffer and does not depend on `image`, which ends with this call.
    return shrinkToFit(image.rgba.data(), image.width, image.height, size_t(image.width) * 4,
                       maxSide);
}

DecodedImage shrinkToFit(const uint8_t* rgba, int w, int h, size_t pitch, int maxSide) {
    DecodedImage out;
    if (w <= 0 || h <= 0) return out;
    out.width = w;
    out.height = h;
    if (maxSide > 0 && (w > maxSide || h > maxSide)) {
        const double scale = double(maxSide) / double(std::max(w, h));
        // The lower clamp matters for thin pictures: 4000 x 3 with maxSide 100 has scale 0.025, so
        // the height rounds from 0.075 to 0 and is raised to 1.
        out.width = std::clamp(int(std::lround(w * scale)), 1, maxSide);
        out.height = std::clamp(int(std::lround(h * scale)), 1, maxSide);
    }
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    // Box filter: each new pixel averages the source rows and columns that fall into it.
    for (int ty = 0; ty < out.height; ++ty) {
        // One row's end is the next row's start, so no source row is skipped or counted twice when
        // shrinking: 5 rows into 2 gives 0..2 and 2..5, ends excluded. The product is taken in 64
        // bits so that it cannot overflow int.
        const int y0 = int(int64_t(ty) * h / out.height);
        const int y1 = std::max(y0 + 1, int(int64_t(ty + 1) * h / out.height));
        for (int tx = 0; tx < out.width; ++tx) {
            const int x0 = int(int64_t(tx) * w / out.width);
            const int x1 = std::max(x0 + 1, int(int64_t(tx + 1) * w / out.width));
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const uint8_t* px = rgba + pitch * size_t(y) + size_t(x0) * 4;
                for (int x = x0; x < x1; ++x, px += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += px[c];
            }
            const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
            uint8_t* dst = out.rgba.data() + (size_t(ty) * size_t(out.width) + size_t(tx)) * 4;
            // Adding half the divisor rounds to the nearest value: a sum of 7 over 4 pixels gives
            // (7 + 2) / 4 = 2, where plain division gives 1.
            for (int c = 0; c < 4; ++c) dst[c] = uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace kk
