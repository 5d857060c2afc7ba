// Downloaded pictures are checked chunk by chunk (PNG) or segment by segment (JPEG) before a
// decoder sees them, and the decoder itself is held to the bytes, a memory cap and a deadline.
#include "platform/render/picture_check.h"

#include <gtest/gtest.h>

#include "platform/backends/sdl/sdl_image_decode.h"
#include "support/hostile_pictures.h"

namespace kk {
namespace {

using namespace test;

// Builds PNG and JPEG files in memory, sound or damaged in a chosen way, and runs them through the
// structure check and the decoder. checkPicture yields a header and a problem text; decodeImage
// applies that check first and returns the same problem as its error, while DecodeReport tells
// whether the decoder ran and what it read and held. The PictureCheck tests expect damaged files
// to stop before the decoder. The PictureDecoder tests measure the decoder's own limits, partly
// through decodeCheckedImage, which takes a header and goes past the check. The ancillary type
// names below feed a test in each group.
constexpr const char* kAncillaryTypes[] = {"gAMA", "sRGB", "cHRM", "bKGD", "pHYs", "tIME",
                                           "tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT"};

TEST(PictureCheck, SoundPicturesOfEveryLayoutPassAndDecodeToTheirPixels) {
    // Each row is width, height, bit depth, PNG colour type and interlacing. Between them the rows
    // cover colour types 0, 2, 3, 4 and 6, and several have lines of pixels that end inside a
    // byte: 5 pixels of 4 bits take 20 bits, so half of the third byte is padding that must not
    // turn into a pixel.
    const PngSpec layouts[] = {
        {5, 4, 8, 6, false}, {9, 7, 8, 6, true},   {6, 5, 16, 6, false}, {11, 9, 16, 2, true},
        {7, 3, 1, 0, false}, {13, 9, 2, 0, true},  {5, 5, 4, 0, false},  {8, 3, 16, 0, false},
        {6, 4, 8, 4, true},  {4, 4, 16, 4, false}, {7, 5, 8, 3, false},  {10, 9, 4, 3, true},
        {9, 2, 1, 3, false}, {3, 3, 8, 2, false},
    };
    for (const PngSpec& s : layouts) {
        const std::string what = "colour " + std::to_string(s.colour) + ", " +
                                 std::to_string(s.depth) + " bits" +
                                 (s.interlaced ? ", interlaced" : "");
        const std::string png = pngFile(s);
        PictureCheck check = checkPicture(png);
        ASSERT_TRUE(check.ok()) << what << ": " << check.problem;
        EXPECT_EQ(check.header.width, s.width) << what;
        std::string error;
        auto img = decodeImage(png, error);
        ASSERT_TRUE(img) << what << ": " << error;
        // The decoder gives 4 bytes a pixel whatever the file's layout, so the 5 x 4 picture must
        // give 80. A failure ends the test because the loop below indexes the buffer by width and
        // height and would read past a shorter one.
        ASSERT_EQ(img->rgba.size(), size_t(s.width) * size_t(s.height) * 4) << what;
        int wrong = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const auto want = expectedPixel(s, x, y);
                const uint8_t* got = &img->rgba[(size_t(y) * size_t(s.width) + size_t(x)) * 4];
                wrong += !std::equal(want.begin(), want.end(), got);
            }
        EXPECT_EQ(wrong, 0) << what;
    }
    // A tRNS chunk gives a palette entry its transparency.
    PngSpec pal{4, 2, 8, 3, false};
    std::vector<Chunk> chunks = pngChunks(pal);
    // The list is IHDR, PLTE, IDAT, IEND, so position 2 falls after the palette and before the
    // image data, where PNG wants tRNS. Its one byte is the alpha of entry 0; entries past the end
    // of tRNS stay opaque.
    chunks.insert(chunks.begin() + 2, Chunk{"tRNS", std::string(1, '\0')});
    std::string error;
    auto img = decodeImage(pngFile(chunks), error);
    ASSERT_TRUE(img) << error;
    // Alpha is the fourth byte of a pixel, so indexes 3 and 7 belong to the first two pixels of
    // the top row, which are expected to use palette entries 0 and 1.
    EXPECT_EQ(img->rgba[3], 0) << "entry 0 transparent";
    EXPECT_EQ(img->rgba[7], 255) << "entry 1 opaque";

    const std::string jpeg = sampleJpeg(24, 16);
    EXPECT_TRUE(checkPicture(jpeg).ok()) << checkPicture(jpeg).problem;
    EXPECT_EQ(checkPicture(jpeg).header.width, 24);
    EXPECT_TRUE(decodeImage(jpeg, error)) << error;
}

// The files that spun the decoder at 100% or grew the process past a gigabyte: a sound header,
// then an ancillary chunk claiming near 2^31 bytes with a CRC that cannot match.
TEST(PictureCheck, ChunksClaimingMoreThanTheFileAreRefusedBeforeAnyDecoder) {
    for (const char* type : kAncillaryTypes) {
        const std::string png = pngWithLyingChunk(type);
        PictureCheck check = checkPicture(png);
        // 2147483632 is 2^31 - 16, which a length field may hold, so it is the comparison with the
        // file that refuses it. The remaining bytes leave out 33 for the signature (8) and the
        // IHDR chunk (4 + 4 + 13 + 4), and 12 for the lying chunk's own length, type and CRC.
        EXPECT_EQ(check.problem, std::string("PNG chunk \"") + type +
                                     "\" claims 2147483632 bytes, only " +
                                     std::to_string(png.size() - 33 - 12) + " remain");
        std::string error;
        DecodeReport report;
        EXPECT_FALSE(decodeImage(png, error, DecodeLimits{}, &report)) << type;
        EXPECT_FALSE(report.decoderRan) << type;
        EXPECT_EQ(error, check.problem);
    }
}

TEST(PictureCheck, BrokenPngStructureIsRefusedWithItsReason) {
    const PngSpec pal{12, 10, 8, 3, true};
    const std::string good = pngFile(pal);
    const std::vector<Chunk> c = pngChunks(PngSpec{});  // IHDR, IDAT, IEND
    const std::vector<Chunk> p = pngChunks(pal);        // IHDR, PLTE, IDAT, IEND
    std::string badCrc = good;
    // Chunk 2 is IDAT, after IHDR and PLTE, and 8 skips its length and type, so the flipped bit
    // sits in the first data byte. Lengths and order stay right, and the CRC alone gives the
    // damage away.
    badCrc[chunkStarts(good)[2] + 8] ^= 0x40;
    PngSpec badDepth;
    badDepth.depth = 4;  // RGBA has 8 or 16
    const std::string idat = c[1].data;
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"IDAT of a bad CRC", badCrc, "PNG chunk \"IDAT\" has a bad CRC"},
        {"lying length within 2^31", pngWithAfterHeader(rawChunk("tEXt", 5000, "k\0v", 0)),
         "claims 5000 bytes"},
        {"length over 2^31", pngWithAfterHeader(rawChunk("tEXt", 0x80000000u, "", 0)),
         "more than a chunk may hold"},
        {"zero-length IHDR", kPngSignature + pngChunk("IHDR", "") + pngChunk("IEND", ""),
         "IHDR of 0 bytes, not 13"},
        {"IDAT before IHDR", pngFile({c[1], c[0], c[2]}), "does not start with IHDR"},
        {"second IHDR", pngFile({c[0], c[0], c[1], c[2]}), "second IHDR"},
        {"PLTE after IDAT", pngFile({p[0], p[2], p[1], p[3]}), "palette picture without PLTE"},
        {"PLTE after IDAT of RGBA", pngFile({c[0], c[1], p[1], c[2]}), "PLTE after the image data"},
        {"IDAT split by a tEXt",
         pngFile(
             {c[0], {"IDAT", idat.substr(0, 5)}, {"tEXt", "a\0b"}, {"IDAT", idat.substr(5)}, c[2]}),
         "IDAT chunks are not all together"},
        {"no IDAT", pngFile({c[0], c[2]}), "has no IDAT chunk"},
        {"no IEND", pngFile({c[0], c[1]}), "without IEND"},
        {"IEND not last", pngFile({c[0], c[1], c[2], {"tEXt", "a\0b"}}), "bytes after IEND"},
        {"IEND with data", pngFile({c[0], c[1], {"IEND", "x"}}), "IEND of 1 bytes"},
        {"large ancillary chunk", pngWithAfterHeader(pngChunk("tEXt", std::string(70000, 'a'))),
         "ancillary chunk \"tEXt\" of 70000 bytes is larger than 65536"},
        {"unknown critical chunk", pngWithAfterHeader(pngChunk("ZZZZ", "x")),
         "unknown critical chunk \"ZZZZ\""},
        {"type not letters", pngWithAfterHeader(pngChunk("t3Xt", "x")), "not four letters"},
        {"PLTE in grey", pngFile({{"IHDR", ihdrData({4, 4, 8, 0, false})}, p[1], c[1], c[2]}),
         "PLTE in a grey picture"},
        {"PLTE not a multiple of 3", pngFile({p[0], {"PLTE", "abcd"}, p[2], p[3]}),
         "PLTE of 4 bytes"},
        {"bit depth the colour type lacks", pngFile(badDepth), "bit depth 4 for colour type 6"},
        {"interlace method 2", pngFile({{"IHDR", ihdrData({}).substr(0, 12) + "\x02"}, c[1], c[2]}),
         "interlace method"},
        {"side of zero", pngFile({{"IHDR", ihdrData({0, 4, 8, 6, false})}, c[1], c[2]}),
         "side of zero"},
        {"wider than 2048", pngFile({{"IHDR", ihdrData({2049, 1, 8, 6, false})}, c[1], c[2]}),
         "larger than 2048 on a side"},
        {"only the signature", kPngSignature, "without IEND"},
    };
    for (const Case& k : cases) {
        PictureCheck check = checkPicture(k.bytes);
        EXPECT_NE(check.problem.find(k.problem), std::string::npos)
            << k.what << ": " << check.problem;
        std::string error;
        DecodeReport report;
        EXPECT_FALSE(decodeImage(k.bytes, error, DecodeLimits{}, &report)) << k.what;
        EXPECT_FALSE(report.decoderRan) << k.what;
    }
    // Cut before each chunk, inside its header and inside its data: each refused, none decoded.
    const std::vector<size_t> starts = chunkStarts(good);
    // An offset of 0 ends the file on a chunk boundary, 5 ends it inside the type and 9 one byte
    // past the length and type. For IEND, which has no data, 9 falls inside the CRC.
    for (size_t i = 0; i < starts.size(); ++i)
        for (size_t into : {size_t(0), size_t(5), size_t(9), size_t(12)}) {
            const std::string cut = good.substr(0, starts[i] + into);
            if (cut.size() == good.size()) continue;  // IEND is 12 bytes: the whole file
            PictureCheck check = checkPicture(cut);
            EXPECT_FALSE(check.ok()) << "cut " << into << " bytes into chunk " << i + 1;
        }
}

TEST(PictureCheck, BrokenJpegSegmentsAreRefusedWithTheirReason) {
    const std::string j = sampleJpeg();
    std::string twoFrames = j;
    const size_t sof = jpegSegmentAt(j, 0xC0);
    // A segment's length is two bytes, high byte first, and counts itself but not the two marker
    // bytes. Bytes 0x00 0x11 would mean 17, and the copy below would take 2 + 17 = 19 bytes.
    const size_t sofLen = (size_t(uint8_t(j[sof + 2])) << 8) | uint8_t(j[sof + 3]);
    twoFrames.insert(sof, j.substr(sof, 2 + sofLen));
    // The end marker's two bytes come off so that more scans can follow, and go back on after the
    // loop; otherwise the missing marker could be the reason for the refusal.
    std::string manyScans = j.substr(0, j.size() - 2);
    const std::string scan =
        j.substr(jpegSegmentAt(j, 0xDA), j.size() - 2 - jpegSegmentAt(j, 0xDA));
    // The file already has a scan, so adding kMaxJpegScans copies puts it over the limit.
    for (int i = 0; i < kMaxJpegScans; ++i) manyScans += scan;
    manyScans += "\xFF\xD9";
    std::string sixteenBit = j;
    // The sample precision of the frame header stands right after the marker and the length, which
    // take two bytes each.
    sixteenBit[sof + 4] = 16;
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"frame header running past the end", withJpegLength(j, 0xC0, 0xFFFF),
         "marker FFC0 claims 65535 bytes"},
        {"table of length zero", withJpegLength(j, 0xDB, 0), "marker FFDB has a length of 0"},
        {"frame header too short", withJpegLength(j, 0xC0, 5), "frame header of 5 bytes"},
        {"scan before any frame", withoutJpegSegment(j, 0xC0), "scan before its frame header"},
        {"two frames", twoFrames, "second frame header"},
        {"no end marker", j.substr(0, j.size() - 2), "without an end marker"},
        {"cut in the scan", j.substr(0, j.size() - 10), "without an end marker"},
        {"cut in a segment's length", j.substr(0, 21), ""},
        {"end before a scan", j.substr(0, jpegSegmentAt(j, 0xDA)) + "\xFF\xD9",
         "ends before its first scan"},
        {"too many scans", manyScans, "more than 64 scans"},
        {"16-bit samples", sixteenBit, "16-bit samples"},
        {"bytes after the end", j + "junk", "4 bytes after its end marker"},
        {"start only", std::string("\xFF\xD8", 2), "ends without an end marker"},
    };
    for (const Case& k : cases) {
        PictureCheck check = checkPicture(k.bytes);
        EXPECT_FALSE(check.ok()) << k.what;
        EXPECT_NE(check.problem.find(k.problem), std::string::npos)
            << k.what << ": " << check.problem;
        std::string error;
        DecodeReport report;
        EXPECT_FALSE(decodeImage(k.bytes, error, DecodeLimits{}, &report)) << k.what;
        EXPECT_FALSE(report.decoderRan) << k.what;
    }
}

// Behind the check, the decoder is bounded by itself: a file that lies reaches the end of its
// bytes and is refused, holding no more than its memory cap, also when it skips the check.
TEST(PictureDecoder, HeldToTheBytesAndItsMemoryCapWhenTheFileLies) {
    for (const char* type : kAncillaryTypes) {
        const std::string png = pngWithLyingChunk(type);
        std::string error;
        DecodeReport report;
        EXPECT_FALSE(decodeCheckedImage(png, readImageHeader(png), error, DecodeLimits{}, &report))
            << type;
        EXPECT_EQ(error, "cannot decode image: read past the end of the picture") << type;
        // A source that kept answering reads past the end would let the decoder work through the
        // claimed 2 GB. A count within the file's size shows that it stopped handing out bytes.
        EXPECT_LE(report.bytesRead, png.size()) << type;
        EXPECT_LE(report.decoderPeakBytes, kMaxPngDecoderBytes) << type;
    }
    // A text chunk that inflates to a megabyte is skipped unread into memory.
    const std::string text = pngWithAfterHeader(
        pngChunk("zTXt", std::string("k\0\0", 3) + zlibCompressed(std::string(1 << 20, 'a'))));
    std::string error;
    DecodeReport report;
    EXPECT_TRUE(decodeCheckedImage(text, readImageHeader(text), error, DecodeLimits{}, &report))
        << error;
    // The text would take 1048576 bytes if inflated, so a peak below 262144 shows that the decoder
    // did not hold it.
    EXPECT_LT(report.decoderPeakBytes, 256u << 10);
}

TEST(PictureDecoder, AStreamThatInflatesAThousandfoldIsReadOnlyAsFarAsThePictureNeeds) {
    const std::string bomb = inflatingPng(16u << 20);  // 16 MiB of rows for a 1 x 1 picture
    // Guards the fixture: by integer division, more than 900 means that the file has at most 18620
    // bytes, so the memory limit below is tried on a stream that really expands.
    ASSERT_GT((16u << 20) / bomb.size(), 900u);
    std::string error;
    DecodeReport report;
    auto img = decodeImage(bomb, error, DecodeLimits{}, &report);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(img->rgba.size(), 4u);
    EXPECT_LT(report.decoderPeakBytes, 256u << 10);
    // The widest rows the slots accept, at 16 bits a channel and interlaced, fit the cap.
    const std::string wide = pngFile(PngSpec{kMaxDecodedImageSide, 3, 16, 6, true});
    ASSERT_TRUE(decodeImage(wide, error, DecodeLimits{}, &report)) << error;
    // A pixel of four 16-bit channels takes 8 bytes, so two rows of 2048 pixels come to 32768. A
    // report that failed to count the memory would pass the upper bound alone.
    EXPECT_GT(report.decoderPeakBytes, 2u * kMaxDecodedImageSide * 8);  // two rows, at least
    EXPECT_LT(report.decoderPeakBytes, kMaxPngDecoderBytes);
}

TEST(PictureDecoder, StopsAtItsDeadlineWhenAbandonedAndAtItsMemoryCap) {
    const std::string png = pngFile(PngSpec{64, 64, 8, 6, true});
    const std::string jpeg = sampleJpeg(64, 64);
    // Set before decoding starts, so the decoder must give up when it looks at the flag.
    // DecodeLimits holds a pointer to it, so the flag has to outlive the decode.
    const std::atomic<bool> abandoned{true};
    DecodeLimits late;
    late.deadline = std::chrono::steady_clock::now();
    DecodeLimits gone;
    gone.abandon = &abandoned;
    DecodeLimits small;
    small.maxDecoderBytes = 4096;
    struct Case {
        const char* what;
        const std::string& bytes;
        const DecodeLimits& limits;
        const char* error;
    } cases[] = {
        {"png past its deadline", png, late, "decoding ran past its time limit"},
        {"jpeg past its deadline", jpeg, late, "decoding ran past its time limit"},
        {"png abandoned", png, gone, "decoding abandoned"},
        {"jpeg abandoned", jpeg, gone, "decoding abandoned"},
        {"png over its memory cap", png, small, "picture needs more than 4096 bytes to decode"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeImage(c.bytes, error, c.limits)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace kk
