/*
 * Walks the bytes of a PNG or JPEG from start to end without decoding any picture data, and
 * returns either the header or the first problem found. checkPicture() picks the walker by the
 * leading bytes. Each walker keeps a position that moves on only after a stated length has been
 * compared with the bytes left, plus a few flags that enforce the order of chunks or segments.
 * Success is returned from one place in each: the end chunk or end marker, with nothing after it.
 */
#include "platform/render/picture_check.h"

#include <array>

namespace kk {

namespace {

// Each entry is one byte value run through eight shift steps, lowest bit first, so pngCrc32() can
// take a whole byte per step. For n = 128, seven plain shifts leave 1 and the eighth gives
// 0xEDB88320.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

// The caller must know that four bytes exist at `at`. The uint8_t cast comes first because a
// signed char of 0xFF would otherwise widen to 0xFFFFFFFF.
uint32_t be32(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
uint32_t be16(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 8) | uint8_t(b[at + 1]);
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string hex(uint8_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[v >> 4], kDigits[v & 15]};
}

std::string sizeProblem(uint32_t w, uint32_t h, int maxSide) {
    return "image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
           std::to_string(maxSide) + " on a side";
}

// A sound IHDR: the sides, and a bit depth the colour type allows.
std::string ihdrProblem(std::string_view d, int maxSide) {
    // Reads up to d[12], so the caller must have checked that the chunk holds 13 bytes.
    const uint32_t w = be32(d, 0), h = be32(d, 4);
    const uint8_t depth = uint8_t(d[8]), colour = uint8_t(d[9]);
    if (w == 0 || h == 0) return "PNG IHDR has a side of zero pixels";
    // Compared while unsigned: a side of 0xFFFFFFFF would turn into -1 as an int and pass.
    if (w > uint32_t(maxSide) || h > uint32_t(maxSide)) return sizeProblem(w, h, maxSide);
    bool depthOk = false;
    switch (colour) {
        case 0:
            depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
            break;
        case 3:
            depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8;
            break;
        // True colour (2), grey with alpha (4) and true colour with alpha (6) allow only samples
        // of whole bytes.
        case 2:
        case 4:
        case 6:
            depthOk = depth == 8 || depth == 16;
            break;
        default:
            return "PNG IHDR has colour type " + std::to_string(colour);
    }
    if (!depthOk)
        return "PNG IHDR has bit depth " + std::to_string(depth) + " for colour type " +
               std::to_string(colour);
    if (d[10] != 0 || d[11] != 0) return "PNG IHDR names an unknown compression or filter method";
    if (uint8_t(d[12]) > 1) return "PNG IHDR names an unknown interlace method";
    return {};
}

// Expects the eight signature bytes to have been matched already; the first chunk starts right
// after them.
PictureCheck checkPng(std::string_view b, int maxSide) {
    PictureCheck r;
    // A failure after the IHDR was read still carries the filled-in header, so callers have to go
    // by ok(), not by the header's format.
    auto fail = [&](std::string why) {
        r.problem = "PNG " + std::move(why);
        return r;
    };
    size_t pos = 8;
    int index = 0;
    uint8_t colour = 0;
    bool sawPalette = false, sawData = false, dataEnded = false;
    for (;; ++index) {
        const std::string which = "chunk " + std::to_string(index + 1);
        if (pos == b.size())
            return fail("ends after " + std::to_string(index) + " chunks, without IEND");
        // Twelve bytes is the smallest chunk: length, type and CRC of four bytes each. `pos` never
        // passes the end, so the subtraction cannot wrap.
        if (b.size() - pos < 12) return fail("cut short in the header of " + which);
        const uint32_t len = be32(b, pos);
        const std::string_view type = b.substr(pos + 4, 4);
        for (char c : type)
            if (!isLetter(c)) return fail(which + " has a type that is not four letters");
        const std::string name = "chunk \"" + std::string(type) + "\"";
        const size_t remain = b.size() - pos - 12;
        if (len > 0x7fffffffu)
            return fail(name + " claims " + std::to_string(len) +
                        " bytes, more than a chunk may hold");
        // Compares with the room left rather than adding to `pos`, so a huge length cannot
        // overflow. With 20 bytes left, `remain` is 8 and a length of 9 is refused.
        if (len > remain)
            return fail(name + " claims " + std::to_string(len) + " bytes, only " +
                        std::to_string(remain) + " remain");
        // The CRC covers the type and the data but not the length, and is stored straight after
        // the data.
        if (pngCrc32(b.substr(pos + 4, 4 + size_t(len))) != be32(b, pos + 8 + len))
            return fail(name + " has a bad CRC");
        const std::string_view data = b.substr(pos + 8, len);
        // From here `pos` is the start of the next chunk, which is why IEND can compare it with
        // the size to find trailing bytes.
        pos += 12 + size_t(len);
        if (index == 0 && type != "IHDR")
            return fail("does not start with IHDR (" + name + " first)");
        // The first other chunk after image data closes the run; a later IDAT is then refused.
        if (sawData && type != "IDAT") dataEnded = true;
        if (type == "IHDR") {
            if (index != 0) return fail("has a second IHDR");
            if (len != 13) return fail("IHDR of " + std::to_string(len) + " bytes, not 13");
            std::string why = ihdrProblem(data, maxSide);
            if (!why.empty()) {
                r.problem = std::move(why);
                return r;
            }
            // The casts lose nothing, as ihdrProblem() has already held both sides to `maxSide`.
            r.header = {ImageFormat::Png, int(be32(data, 0)), int(be32(data, 4))};
            colour = uint8_t(data[9]);
        } else if (type == "PLTE") {
            if (sawData) return fail("PLTE after the image data");
            if (sawPalette) return fail("has a second PLTE");
            // A palette has at most 256 entries of three bytes, hence 768.
            if (len == 0 || len % 3 != 0 || len > 768)
                return fail("PLTE of " + std::to_string(len) + " bytes");
            if (colour == 0 || colour == 4) return fail("PLTE in a grey picture");
            sawPalette = true;
        } else if (type == "IDAT") {
            if (dataEnded) return fail("IDAT chunks are not all together");
            if (colour == 3 && !sawPalette)
                return fail("palette picture without PLTE before its data");
            sawData = true;
        } else if (type == "IEND") {
            if (len != 0) return fail("IEND of " + std::to_string(len) + " bytes, not 0");
            if (!sawData) return fail("has no IDAT chunk");
            if (pos != b.size())
                return fail("has " + std::to_string(b.size() - pos) + " bytes after IEND");
            return r;
        } else if (!(uint8_t(type[0]) & 0x20)) {
            // Bit 0x20 of the first letter is its case: upper case marks a chunk a decoder may not
            // skip. An unknown "ABCD" is refused here, while "tEXt" only has to meet the size
            // limit below.
            return fail("has an unknown critical " + name);
        } else if (len > kMaxAncillaryChunkBytes) {
            return fail("ancillary " + name + " of " + std::to_string(len) +
                        " bytes is larger than " + std::to_string(kMaxAncillaryChunkBytes));
        }
    }
}

// C4, C8 and CC lie inside the range but are not frame headers: Huffman tables, a reserved code
// and arithmetic coding conditioning.
bool isFrameMarker(uint8_t m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Each pass of the outer loop starts on a marker and leaves `pos` on the next one; for a scan that
// means also stepping over its coded data. The caller has already matched the two bytes of the
// start marker.
PictureCheck checkJpeg(std::string_view b, int maxSide) {
    PictureCheck r;
    auto fail = [&](std::string why) {
        r.problem = "JPEG " + std::move(why);
        return r;
    };
    size_t pos = 2;  // after the start marker
    int scans = 0;
    bool sawFrame = false;
    for (;;) {
        if (pos >= b.size()) return fail("ends without an end marker");
        if (uint8_t(b[pos]) != 0xFF)
            return fail("has no marker where one is due (byte " + std::to_string(pos) + ")");
        while (pos < b.size() && uint8_t(b[pos]) == 0xFF) ++pos;  // fill bytes
        if (pos >= b.size()) return fail("ends without an end marker");
        const uint8_t marker = uint8_t(b[pos++]);
        const std::string name = "marker FF" + hex(marker);
        if (marker == 0xD9) {
            if (!scans) return fail("ends before its first scan");
            if (pos != b.size())
                return fail("has " + std::to_string(b.size() - pos) +
                            " bytes after its end marker");
            return r;
        }
        if (marker == 0x00 || marker == 0xD8)
            return fail("has " + name + " where a segment is due");
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length field
        if (b.size() - pos < 2) return fail("cut short in the length of " + name);
        const uint32_t len = be16(b, pos);
        const size_t remain = b.size() - pos;
        // The length counts its own two bytes, so 2 means an empty segment and anything less is
        // impossible.
        if (len < 2) return fail(name + " has a length of " + std::to_string(len));
        if (len > remain)
            return fail(name + " claims " + std::to_string(len) + " bytes, only " +
                        std::to_string(remain) + " remain");
        const std::string_view seg = b.substr(pos + 2, len - 2);
        pos += len;
        if (isFrameMarker(marker)) {
            if (sawFrame) return fail("has a second frame header");
            if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2)
                return fail("frame type " + name + " is not baseline, extended or progressive");
            if (seg.size() < 6) return fail("frame header of " + std::to_string(len) + " bytes");
            // Height comes before width in a frame header, after the one byte of sample precision.
            const uint32_t h = be16(seg, 1), w = be16(seg, 3);
            const uint8_t components = uint8_t(seg[5]);
            if (seg[0] != 8)
                return fail("frame of " + std::to_string(uint8_t(seg[0])) + "-bit samples");
            // Six fixed bytes, then three for each component: a colour frame of three has 15, and
            // a stated length of 17.
            if (components < 1 || components > 4 || seg.size() != 6 + 3 * size_t(components))
                return fail("frame header of " + std::to_string(len) + " bytes for " +
                            std::to_string(components) + " components");
            if (w == 0 || h == 0) return fail("frame has a side of zero pixels");
            if (w > uint32_t(maxSide) || h > uint32_t(maxSide)) {
                r.problem = sizeProblem(w, h, maxSide);
                return r;
            }
            r.header = {ImageFormat::Jpeg, int(w), int(h)};
            sawFrame = true;
        } else if (marker == 0xDA) {
            if (!sawFrame) return fail("has a scan before its frame header");
            if (++scans > kMaxJpegScans)
                return fail("has more than " + std::to_string(kMaxJpegScans) + " scans");
            const size_t parts = seg.empty() ? 0 : uint8_t(seg[0]);
            // A count byte, two bytes for each component and three closing bytes: three components
            // make 10.
            if (parts < 1 || parts > 4 || seg.size() != 4 + 2 * parts)
                return fail("scan header of " + std::to_string(len) + " bytes");
            // The coded data runs to the next marker: FF 00 is a coded FF, FF D0-D7 a restart.
            for (;;) {
                // Two bytes are needed, since the one after an FF decides what it means.
                if (pos + 1 >= b.size())
                    return fail("scan " + std::to_string(scans) +
                                " runs to the end, without an end marker");
                if (uint8_t(b[pos]) == 0xFF) {
                    const uint8_t next = uint8_t(b[pos + 1]);
                    if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                        pos += 2;
                        continue;
                    }
                    // Of two FFs only the first is stepped over, so in FF FF D9 the second is
                    // looked at again and found to start the end marker. Breaking leaves `pos` on
                    // the FF, where the outer loop expects it.
                    if (next != 0xFF) break;  // a marker: the segment loop reads it
                }
                ++pos;
            }
        }
    }
}

}  // namespace

uint32_t pngCrc32(std::string_view bytes) {
    // Starts from all ones and inverts at the end, as the standard CRC-32 does: "123456789" gives
    // 0xCBF43926 and empty input gives 0.
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = kCrcTable[(c ^ uint8_t(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

PictureCheck checkPicture(std::string_view bytes, int maxSide) {
    static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.starts_with(kPngSignature)) return checkPng(bytes, maxSide);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8)
        return checkJpeg(bytes, maxSide);
    PictureCheck r;
    // The header stays Unknown with zero sides here.
    r.problem = "not a PNG or JPEG image";
    return r;
}

}  // namespace kk
