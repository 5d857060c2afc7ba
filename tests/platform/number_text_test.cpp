// Decimal text read and written by the game's own routines, held to the standard library's
// from_chars and to_chars where this build has them.
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kk {
namespace {

// Holds parseDecimal and shortestDecimal to fixed tables, then to the standard library over many
// generated values. Reading must accept a whole decimal or refuse it, leaving the output alone;
// writing must give the shortest text, which is then read back through parseDecimal. Both random
// tests use fixed seeds and stop at the first mismatch, printing the text that caused it.
struct ReadCase {
    const char* text;
    bool ok;
    double value;
};

TEST(NumberText, ReadsWholeDecimalsAndRefusesTheRest) {
    const ReadCase cases[] = {
        {"0", true, 0},
        {"-0", true, -0.0},
        {"42", true, 42},
        {"0.3", true, 0.3},
        {"-1.5", true, -1.5},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"007", true, 7},
        {"1e3", true, 1000},
        {"1E-3", true, 0.001},
        {"2.5e+2", true, 250},
        {"1.7976931348623157e308", true, DBL_MAX},
        {"4.9406564584124654e-324", true, 4.9406564584124654e-324},  // the least subnormal
        {"0e-999", true, 0},
        {"", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1,5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1.2.3", false, 0},
        {"--1", false, 0},
        {"0x10", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"1e309", false, 0},   // larger than any double
        {"1e-400", false, 0},  // a number that would read as 0
    };
    for (const ReadCase& c : cases) {
        // A value that no case expects, so a refused text that still wrote to the output, even a
        // 0, would show.
        double out = -12345;
        EXPECT_EQ(parseDecimal(c.text, out), c.ok) << "\"" << c.text << "\"";
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
            // -0.0 == 0.0 is true, so equality alone would miss a lost minus sign.
            EXPECT_EQ(std::signbit(out), std::signbit(c.value)) << c.text;
        } else {
            EXPECT_EQ(out, -12345) << "a refused text leaves the value: " << c.text;
        }
    }
    double out = 0;
    // The explicit length 3 carries the NUL and the 5 into the view, so a reader that stops at the
    // NUL would wrongly accept "1". The literal is split because \0 followed by 5 would be read as
    // one octal escape.
    EXPECT_FALSE(parseDecimal(std::string_view("1\0"
                                               "5",
                                               3),
                              out))
        << "a NUL inside";
}

TEST(NumberText, ReadsAsFromCharsDoesOnManyNumbers) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> digits(1, 20), exponent(-320, 308);
    for (int i = 0; i < 20000; ++i) {
        std::string s = (rng() & 1) ? "-" : "";
        const int n = digits(rng);
        for (int d = 0; d < n; ++d) s += char('0' + rng() % 10);
        // The distance from the end is 0 to n - 1, so the point lands after at least one digit and
        // never before the sign: "-123" can become "-1.23", "-12.3" or "-123.".
        if (rng() & 1) s.insert(s.size() - size_t(rng() % size_t(n)), ".");
        if (rng() & 1) s += "e" + std::to_string(exponent(rng));
        double ours = 0, theirs = 0;
        const bool ok = parseDecimal(s, ours);
        const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), theirs);
        // Compared only when from_chars took the whole text and got a nonzero value. The exponent
        // range lets some texts overflow or underflow, and those are skipped; the table above
        // covers such limits, with 0e-999 read as 0 and 1e-400 refused.
        if (ec == std::errc() && p == s.data() + s.size() && theirs != 0) {
            ASSERT_TRUE(ok) << s;
            ASSERT_EQ(ours, theirs) << s;
        }
    }
}

struct WriteCase {
    float value;
    const char* text;
};

// Fixed and exponent forms compete on length, and a tie goes to fixed: 0.001 and 1e-03 both take 5
// characters, so "0.001" wins, while 1e-05 beats the 7 characters of 0.00001. Digits need only
// identify the float, so a third stops at 0.33333334.
TEST(NumberText, WritesTheShortestDecimal) {
    const WriteCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.3f, "0.3"},
        {-1.5f, "-1.5"},
        {1.0f / 3.0f, "0.33333334"},
        {100.0f, "100"},
        {16777216.0f, "16777216"},
        {1e9f, "1e+09"},
        {1.01f, "1.01"},
        {123456.7f, "123456.7"},
        {1e-5f, "1e-05"},
        {0.001f, "0.001"},
        {1.1048464e12f, "1104846389248"},  // as short as "1.1048464e+12": every digit
        {1e-6f, "1e-06"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    // Comparing text rather than numbers lets the NaN case work, as NaN never equals itself.
    for (const WriteCase& c : cases) EXPECT_EQ(shortestDecimal(c.value), c.text) << c.text;
}

// Every text written reads back as the same float and is the text to_chars writes: the tweens'
// seconds come out the same on each build.
TEST(NumberText, RoundTripsWithToCharsDigits) {
    std::mt19937 rng(11);
    std::vector<float> values;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach both signs and the whole exponent range, subnormals included,
        // which evenly spread values would hardly touch.
        uint32_t bits = static_cast<uint32_t>(rng());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Infinities and NaN are left out because parseDecimal refuses the words written for them.
        if (std::isfinite(f)) values.push_back(f);
    }
    // From 2^-149, the least subnormal, to 2^127. For normal floats, the gap below a power of two
    // is half the gap above, an edge case when choosing the shortest digits.
    for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));  // powers of two
    for (int ms = 0; ms <= 10000; ++ms) values.push_back(static_cast<float>(ms) / 1000.0f);
    for (float f : values) {
        const std::string ours = shortestDecimal(f);
        double back = 0;
        ASSERT_TRUE(parseDecimal(ours, back)) << ours;
        // The text is read as a double and then narrowed, and that must land on the very float
        // that was written.
        ASSERT_EQ(static_cast<float>(back), f) << ours;
        char buf[64];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
        ASSERT_EQ(ec, std::errc());
        // to_chars writes no terminating NUL, so the string is built from the returned end.
        ASSERT_EQ(ours, std::string(buf, end));
    }
}

}  // namespace
}  // namespace kk
