#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

namespace kk {
namespace {

// The generator's output is fixed by the C++ standard; these numbers are what our own mapping
// makes of it. A standard library's distribution would give others, and different ones on the
// phone (libc++) and the desktop (libstdc++).
TEST(Random, ASeedGivesTheSameNumbersOnEveryPlatform) {
    Random r(7);
    const int ints[] = {5, 0, 8, 6, 1, 8};
    for (int expected : ints) EXPECT_EQ(r.range(10), expected);
    const float floats[] = {1.49756908f, 1.70213151f, -0.228525758f, 1.15371704f};
    for (float expected : floats) EXPECT_EQ(r.range(-1.0f, 2.0f), expected);
    r.seed(7);
    EXPECT_EQ(r.range(10), ints[0]) << "seeding again restarts the sequence";
    EXPECT_EQ(Random(7).range(1000000007), 263643228);
}

TEST(Random, RangesStayInsideTheirBounds) {
    Random r(3);
    EXPECT_EQ(r.range(0), 0);
    EXPECT_EQ(r.range(-4), 0);
    EXPECT_EQ(r.range(1), 0);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) seen.insert(r.range(3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < 1000; ++i) {
        const int v = r.range(INT_MAX);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, INT_MAX);
    }

    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(r.range(2.5f, -1.0f), 2.5f);
    EXPECT_EQ(r.range(2.5f, std::numeric_limits<float>::quiet_NaN()), 2.5f);
    float lo = 2, hi = -1;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.range(-1.0f, 2.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 2.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 1.99f);
}

}  // namespace
}  // namespace kk
