// Pictures shrunk to the size they are drawn at.
#include <gtest/gtest.h>

#include "platform/render/image_decode.h"

namespace kk {
namespace {

DecodedImage picture(int w, int h, uint8_t (*value)(int x, int y, int c)) {
    DecodedImage img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) img.rgba.push_back(value(x, y, c));
    return img;
}

TEST(ShrinkToFit, AveragesThePixelsEachNewOneCoversAndKeepsTheProportions) {
    // 4 x 2: left half 0, right half 200 in every channel; fitted into 2 pixels a side.
    DecodedImage halves = picture(4, 2, [](int x, int, int) { return uint8_t(x < 2 ? 0 : 200); });
    DecodedImage small = shrinkToFit(halves, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    ASSERT_EQ(small.rgba.size(), 2u * 1u * 4u);
    EXPECT_EQ(small.rgba[0], 0);
    EXPECT_EQ(small.rgba[4], 200);

    // Alternate columns of 0 and 255 average to the middle grey.
    DecodedImage stripes = picture(8, 8, [](int x, int, int) { return uint8_t(x % 2 ? 255 : 0); });
    DecodedImage grey = shrinkToFit(stripes, 4);
    ASSERT_EQ(grey.width, 4);
    ASSERT_EQ(grey.height, 4);
    for (uint8_t v : grey.rgba) EXPECT_EQ(v, 128);

    struct Case {
        int w, h, maxSide, wantW, wantH;
    } cases[] = {
        {2048, 2048, 108, 108, 108}, {2048, 1024, 100, 100, 50},
        {30, 2000, 100, 2, 100},     {3000, 1, 10, 10, 1},  // a side never drops below one pixel
        {50, 20, 108, 50, 20},                              // already fits: as it is
        {50, 20, 0, 50, 20},                                // no limit
    };
    for (const Case& c : cases) {
        DecodedImage img;
        img.width = c.w;
        img.height = c.h;
        img.rgba.assign(size_t(c.w) * size_t(c.h) * 4, 7);
        DecodedImage out = shrinkToFit(std::move(img), c.maxSide);
        EXPECT_EQ(out.width, c.wantW) << c.w << "x" << c.h << " in " << c.maxSide;
        EXPECT_EQ(out.height, c.wantH) << c.w << "x" << c.h << " in " << c.maxSide;
        EXPECT_EQ(out.rgba.size(), size_t(c.wantW) * size_t(c.wantH) * 4);
        EXPECT_EQ(out.rgba.front(), 7);
    }
}

}  // namespace
}  // namespace kk
