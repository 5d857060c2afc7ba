#pragma once
// PNG and JPEG files built byte by byte for tests and the fuzz seeds: sound pictures of every PNG
// layout (grey, palette, 16-bit, with alpha, interlaced) whose pixels are known, and broken ones
// (lengths that lie, bad CRCs, chunks out of order, cut files, inflating streams, JPEG segments
// that run past the end). CRCs come from zlib, not from the code under test.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/test_images.h"

namespace kk::test {

inline void appendBe32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char(uint8_t(v >> (24 - 8 * i)));
}

inline uint32_t zlibCrc(std::string_view bytes) {
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

/// A chunk stating `claimed` bytes, holding `data`, with the CRC `crc`.
inline std::string rawChunk(std::string_view type, uint32_t claimed, std::string_view data,
                            uint32_t crc) {
    std::string c;
    appendBe32(c, claimed);
    c.append(type);
    c.append(data);
    appendBe32(c, crc);
    return c;
}
/// A sound chunk: its length and zlib's CRC of its type and data.
inline std::string pngChunk(std::string_view type, std::string_view data) {
    return rawChunk(type, uint32_t(data.size()), data,
                    zlibCrc(std::string(type) + std::string(data)));
}

inline const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

struct PngSpec {
    int width = 5;
    int height = 4;
    int depth = 8;
    int colour = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
};

inline int channels(int colour) { return colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1; }
inline int paletteEntries(const PngSpec& s) { return s.depth >= 8 ? 200 : 1 << s.depth; }

/// The stored sample of channel `c` at (x, y), within the bit depth.
inline uint32_t sample(const PngSpec& s, int x, int y, int c) {
    if (s.colour == 3) return uint32_t(x + 3 * y) % uint32_t(paletteEntries(s));
    const uint32_t v = uint32_t(x * 37 + y * 11 + c * 71 + 5);
    return s.depth == 16 ? (v * 257u) & 0xFFFF : v % (1u << s.depth);
}
inline uint8_t paletteByte(int entry, int c) {
    return uint8_t(c == 0 ? entry * 40 : c == 1 ? 255 - entry * 20 : entry * 9);
}

/// The RGBA pixel a decoder must give at (x, y) for the picture of `s`.
inline std::array<uint8_t, 4> expectedPixel(const PngSpec& s, int x, int y) {
    auto to8 = [&](uint32_t v) {
        if (s.depth == 16) return uint8_t(v >> 8);
        return uint8_t(v * 255u / ((1u << s.depth) - 1u));
    };
    if (s.colour == 3) {
        const int e = int(sample(s, x, y, 0));
        return {paletteByte(e, 0), paletteByte(e, 1), paletteByte(e, 2), 255};
    }
    const uint8_t g = to8(sample(s, x, y, 0));
    switch (s.colour) {
        case 0:
            return {g, g, g, 255};
        case 4:
            return {g, g, g, to8(sample(s, x, y, 1))};
        case 2:
            return {g, to8(sample(s, x, y, 1)), to8(sample(s, x, y, 2)), 255};
        default:
            return {g, to8(sample(s, x, y, 1)), to8(sample(s, x, y, 2)), to8(sample(s, x, y, 3))};
    }
}

inline std::string ihdrData(const PngSpec& s) {
    std::string d;
    appendBe32(d, uint32_t(s.width));
    appendBe32(d, uint32_t(s.height));
    d += char(s.depth);
    d += char(s.colour);
    d += '\0';
    d += '\0';
    d += char(s.interlaced ? 1 : 0);
    return d;
}

/// The unfiltered scanlines (filter byte 0) of the picture, pass after pass when interlaced.
inline std::string scanlines(const PngSpec& s) {
    struct Pass {
        int x0, y0, dx, dy;
    };
    static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static constexpr Pass kWhole[] = {{0, 0, 1, 1}};
    std::string out;
    const int n = channels(s.colour);
    auto passes = s.interlaced ? std::vector<Pass>(std::begin(kAdam7), std::end(kAdam7))
                               : std::vector<Pass>(std::begin(kWhole), std::end(kWhole));
    for (const Pass& p : passes) {
        if (p.x0 >= s.width || p.y0 >= s.height) continue;
        for (int y = p.y0; y < s.height; y += p.dy) {
            out += '\0';
            uint32_t bits = 0;
            int held = 0;
            for (int x = p.x0; x < s.width; x += p.dx)
                for (int c = 0; c < n; ++c) {
                    const uint32_t v = sample(s, x, y, c);
                    if (s.depth == 16) {
                        out += char(v >> 8);
                        out += char(v);
                        continue;
                    }
                    bits = (bits << s.depth) | v;
                    held += s.depth;
                    if (held == 8) {
                        out += char(bits);
                        bits = 0;
                        held = 0;
                    }
                }
            if (held) out += char(bits << (8 - held));
        }
    }
    return out;
}

inline std::string zlibCompressed(std::string_view raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9);
    out.resize(size);
    return out;
}

struct Chunk {
    std::string type;
    std::string data;
};

/// The chunks of a sound picture: IHDR, PLTE for a palette, one IDAT, IEND.
inline std::vector<Chunk> pngChunks(const PngSpec& s) {
    std::vector<Chunk> c{{"IHDR", ihdrData(s)}};
    if (s.colour == 3) {
        std::string plte;
        for (int e = 0; e < paletteEntries(s); ++e)
            for (int k = 0; k < 3; ++k) plte += char(paletteByte(e, k));
        c.push_back({"PLTE", plte});
    }
    c.push_back({"IDAT", zlibCompressed(scanlines(s))});
    c.push_back({"IEND", ""});
    return c;
}

inline std::string pngFile(const std::vector<Chunk>& chunks) {
    std::string f = kPngSignature;
    for (const Chunk& c : chunks) f += pngChunk(c.type, c.data);
    return f;
}
inline std::string pngFile(const PngSpec& s) { return pngFile(pngChunks(s)); }

/// A sound picture with `chunk` (already built) put after its IHDR.
inline std::string pngWithAfterHeader(const std::string& chunk, const PngSpec& s = {}) {
    const std::vector<Chunk> chunks = pngChunks(s);
    std::string f = kPngSignature + pngChunk(chunks[0].type, chunks[0].data) + chunk;
    for (size_t i = 1; i < chunks.size(); ++i) f += pngChunk(chunks[i].type, chunks[i].data);
    return f;
}

/// An ancillary chunk whose length claims near 2^31 bytes, with four bytes of data and a CRC
/// that cannot match, then the rest of a sound file: the files that spun a decoder.
inline std::string pngWithLyingChunk(std::string_view type, uint32_t claimed = 0x7FFFFFF0u) {
    return pngWithAfterHeader(rawChunk(type, claimed, std::string(4, '\0'), 0xDEADBEEFu));
}

/// A 1 x 1 grey picture whose data stream inflates to `inflated` bytes, a thousandfold its size.
inline std::string inflatingPng(size_t inflated = 4u << 20) {
    PngSpec s{1, 1, 8, 0, false};
    std::string raw(inflated, '\0');
    return pngFile({{"IHDR", ihdrData(s)}, {"IDAT", zlibCompressed(raw)}, {"IEND", ""}});
}

/// Where each chunk of a PNG starts (after the signature), and where the file ends.
inline std::vector<size_t> chunkStarts(std::string_view png) {
    std::vector<size_t> at;
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        at.push_back(pos);
        const uint32_t len = (uint32_t(uint8_t(png[pos])) << 24) |
                             (uint32_t(uint8_t(png[pos + 1])) << 16) |
                             (uint32_t(uint8_t(png[pos + 2])) << 8) | uint8_t(png[pos + 3]);
        pos += 12 + size_t(len);
    }
    return at;
}

// ---- JPEG: a sound file from SDL2_image's encoder, then its segments changed by hand.

struct JpegSegment {
    uint8_t marker;
    size_t at;      // of the FF
    size_t length;  // the length field (0 for markers without one)
};

/// The segments of a JPEG up to its first scan's header, the scan's, then its end marker.
inline std::vector<JpegSegment> jpegSegments(std::string_view j) {
    std::vector<JpegSegment> out{{0xD8, 0, 0}};
    size_t pos = 2;
    while (pos + 4 <= j.size() && uint8_t(j[pos]) == 0xFF) {
        const uint8_t m = uint8_t(j[pos + 1]);
        const size_t len = (size_t(uint8_t(j[pos + 2])) << 8) | uint8_t(j[pos + 3]);
        out.push_back({m, pos, len});
        if (m == 0xDA) break;
        pos += 2 + len;
    }
    if (j.size() >= 2) out.push_back({0xD9, j.size() - 2, 0});
    return out;
}

inline size_t jpegSegmentAt(std::string_view j, uint8_t marker) {
    for (const JpegSegment& s : jpegSegments(j))
        if (s.marker == marker) return s.at;
    return std::string::npos;
}

inline std::string withJpegLength(std::string j, uint8_t marker, uint32_t length) {
    const size_t at = jpegSegmentAt(j, marker);
    if (at == std::string::npos) return j;
    j[at + 2] = char(length >> 8);
    j[at + 3] = char(length);
    return j;
}

inline std::string withoutJpegSegment(std::string j, uint8_t marker) {
    for (const JpegSegment& s : jpegSegments(j))
        if (s.marker == marker) return j.erase(s.at, 2 + s.length);
    return j;
}

inline std::string sampleJpeg(int w = 24, int h = 16) { return encodedImage(Encoding::Jpeg, w, h); }

/// Every picture worth starting a fuzz run from, sound and broken, with a name for each.
inline std::vector<std::pair<std::string, std::string>> pictureSeeds() {
    std::vector<std::pair<std::string, std::string>> seeds;
    const PngSpec layouts[] = {
        {5, 4, 8, 6, false}, {9, 7, 8, 6, true},   {6, 5, 16, 6, false}, {11, 9, 16, 2, true},
        {7, 3, 1, 0, false}, {13, 9, 2, 0, true},  {5, 5, 4, 0, false},  {8, 3, 16, 0, false},
        {6, 4, 8, 4, true},  {4, 4, 16, 4, false}, {7, 5, 8, 3, false},  {10, 9, 4, 3, true},
        {9, 2, 1, 3, false}, {3, 3, 8, 2, false},
    };
    int n = 0;
    for (const PngSpec& s : layouts)
        seeds.push_back({"png_layout_" + std::to_string(n++), pngFile(s)});
    const std::string good = pngFile(PngSpec{12, 10, 8, 3, true});
    const std::vector<size_t> starts = chunkStarts(good);
    for (size_t i = 0; i < starts.size(); ++i) {
        seeds.push_back({"png_cut_before_" + std::to_string(i), good.substr(0, starts[i])});
        seeds.push_back({"png_cut_inside_" + std::to_string(i), good.substr(0, starts[i] + 9)});
    }
    for (const char* type : {"gAMA", "sRGB", "cHRM", "bKGD", "pHYs", "tIME", "tEXt", "zTXt", "iTXt",
                             "pCAL", "sCAL", "sPLT"})
        seeds.push_back({std::string("png_lying_") + type, pngWithLyingChunk(type)});
    seeds.push_back(
        {"png_zero_length_ihdr", kPngSignature + pngChunk("IHDR", "") + pngChunk("IEND", "")});
    seeds.push_back(
        {"png_zero_length_idat", pngFile({{"IHDR", ihdrData({})}, {"IDAT", ""}, {"IEND", ""}})});
    std::string badCrc = good;
    badCrc[starts[2] + 8] ^= 0x40;
    seeds.push_back({"png_bad_idat_crc", badCrc});
    auto chunks = pngChunks(PngSpec{});
    seeds.push_back({"png_idat_first", pngFile({chunks[1], chunks[0], chunks[2]})});
    seeds.push_back({"png_no_iend", pngFile({chunks[0], chunks[1]})});
    seeds.push_back({"png_inflating", inflatingPng()});
    seeds.push_back({"png_text_zlib", pngWithAfterHeader(pngChunk(
                                          "zTXt", std::string("k\0\0", 3) +
                                                      zlibCompressed(std::string(1 << 20, 'a'))))});
    const std::string jpeg = sampleJpeg();
    seeds.push_back({"jpeg_good", jpeg});
    seeds.push_back({"jpeg_frame_past_end", withJpegLength(jpeg, 0xC0, 0xFFFF)});
    seeds.push_back({"jpeg_table_length_zero", withJpegLength(jpeg, 0xDB, 0)});
    seeds.push_back({"jpeg_huffman_length_short", withJpegLength(jpeg, 0xC4, 3)});
    seeds.push_back({"jpeg_no_frame", withoutJpegSegment(jpeg, 0xC0)});
    seeds.push_back({"jpeg_no_end", jpeg.substr(0, jpeg.size() - 2)});
    seeds.push_back({"jpeg_cut_in_scan", jpeg.substr(0, jpeg.size() * 2 / 3)});
    return seeds;
}

}  // namespace kk::test
