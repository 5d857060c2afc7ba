// Downloaded pictures: only PNG and JPEG, size read from the header before any decoding.
#include <gtest/gtest.h>

#include "platform/backends/sdl/sdl_image_decode.h"
#include "support/test_images.h"

namespace kk {
namespace {

using test::encodedImage;
using test::Encoding;

// Checks that picture bytes are recognised and measured from their header, then decoded into RGBA
// rows, and that foreign, oversized or damaged bytes are refused. Inputs come from encodedImage or
// are built by hand, and some are then cut or patched. putBe32 overwrites four bytes in place,
// most significant first, so the string must already reach at + 4. In a PNG, offset 16 is the IHDR
// width, after the 8-byte signature, 4-byte length and 4-byte type.
void putBe32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (24 - 8 * i));
}

TEST(ImageHeader, ReadsFormatAndSizeOrRefuses) {
    const std::string png = encodedImage(Encoding::Png, 7, 3);
    const std::string jpeg = encodedImage(Encoding::Jpeg, 9, 5);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());
    std::string zeroWide = png;
    putBe32(zeroWide, 16, 0);
    // A minimal JPEG: start marker, then a progressive frame segment of length 0x0011 = 17, which
    // is 2 length bytes, 1 precision, 2 height, 2 width, 1 component count and 9 component bytes.
    // Height comes first, so 0x0020 then 0x0040 must read as 64 wide and 32 high. The explicit
    // count of 8 keeps the NUL bytes in the string.
    std::string sofFirst = "\xFF\xD8\xFF\xC2" + std::string("\x00\x11\x08\x00\x20\x00\x40\x03", 8) +
                           std::string(9, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        ImageFormat format;
        int w, h;
    } cases[] = {
        {"png", png, ImageFormat::Png, 7, 3},
        {"jpeg after its APP segments", jpeg, ImageFormat::Jpeg, 9, 5},
        {"progressive jpeg frame first", sofFirst, ImageFormat::Jpeg, 64, 32},
        {"png cut inside IHDR", png.substr(0, 20), ImageFormat::Unknown, 0, 0},
        {"jpeg cut before its frame", jpeg.substr(0, 12), ImageFormat::Unknown, 0, 0},
        {"png of zero width", zeroWide, ImageFormat::Unknown, 0, 0},
        {"gif", "GIF89a\x10\x00\x10\x00" + std::string(20, '\0'), ImageFormat::Unknown, 0, 0},
        {"bmp", "BM" + std::string(60, '\0'), ImageFormat::Unknown, 0, 0},
        {"text", "<html>not a picture</html>", ImageFormat::Unknown, 0, 0},
        {"empty", "", ImageFormat::Unknown, 0, 0},
        {"jpeg start then scan", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), ImageFormat::Unknown,
         0, 0},
        {"jpeg segment running past the end", std::string("\xFF\xD8\xFF\xE0\xFF\xF0", 6),
         ImageFormat::Unknown, 0, 0},
    };
    for (auto& c : cases) {
        ImageHeader h = readImageHeader(c.bytes);
        EXPECT_EQ(h.format, c.format) << c.what;
        // A refused header must also report 0 x 0, so no half-read size leaks out with Unknown.
        EXPECT_EQ(h.width, c.w) << c.what;
        EXPECT_EQ(h.height, c.h) << c.what;
    }
}

TEST(ImageDecode, PngAndJpegGiveRgbaRowsTopFirst) {
    for (Encoding enc : {Encoding::Png, Encoding::Jpeg}) {
        std::string error;
        auto img = decodeImage(encodedImage(enc, 16, 8, 0x336699ff, 0xff0000ff), error);
        ASSERT_TRUE(img) << error;
        EXPECT_EQ(img->width, 16);
        EXPECT_EQ(img->height, 8);
        ASSERT_EQ(img->rgba.size(), 16u * 8u * 4u);
        if (enc == Encoding::Png) {
            EXPECT_EQ(img->rgba[0], 0xff);  // the red corner is the first pixel
            EXPECT_EQ(img->rgba[1], 0x00);
            // 16 x 8 x 4 = 512 bytes, so the last pixel starts at 508; finding the other colour
            // there rules out rows stored bottom first.
            const size_t last = img->rgba.size() - 4;
            EXPECT_EQ(img->rgba[last], 0x33);
            EXPECT_EQ(img->rgba[last + 2], 0x99);
            EXPECT_EQ(img->rgba[last + 3], 0xff);
        } else {
            // JPEG is lossy and has no alpha, so its colours are not compared exactly and the
            // decoder has to fill in alpha itself.
            EXPECT_EQ(img->rgba[img->rgba.size() - 1], 0xff);  // opaque
        }
    }
}

TEST(ImageDecode, RefusesForeignOversizedAndBrokenData) {
    const std::string png = encodedImage(Encoding::Png, 32, 32);
    std::string liesAboutSize = png;
    putBe32(liesAboutSize, 16, 2000);  // header and data disagree (and the chunk's CRC breaks)
    std::string jpegHeaderPngBody = std::string("\xFF\xD8", 2) + png.substr(2);
    struct Case {
        const char* what;
        std::string bytes;
        const char* errorPart;
    } cases[] = {
        {"wider than 2048", encodedImage(Encoding::Png, 2049, 1), "larger than 2048"},
        {"taller than 2048", encodedImage(Encoding::Jpeg, 1, 2049), "larger than 2048"},
        {"text", "hello", "not a PNG or JPEG"},
        {"gif", "GIF89a" + std::string(40, '\0'), "not a PNG or JPEG"},
        {"png cut in its data", png.substr(0, png.size() / 2), "chunk \"IDAT\" claims"},
        {"png whose header lies", liesAboutSize, ""},
        {"png bytes after a jpeg start", jpegHeaderPngBody, ""},
    };
    for (auto& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(decodeImage(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
        // An empty part is found in any string, so the search above cannot prove that a refusal
        // gave a reason.
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    EXPECT_TRUE(decodeImage(encodedImage(Encoding::Png, 2048, 1), error))
        << "2048 is allowed: " << error;
}

}  // namespace
}  // namespace kk
