/*
 * Holds the easing curves and their names to fixed values and to rules that all curves or whole
 * families share. A table of samples pins the shape of single curves, while loops over the enum
 * check end points, clamping and names. A curve added before Ease::Count is thus covered by those
 * loops at once, but its shape needs rows of its own. The symmetry tests compare curves with each
 * other at 31 points, which finds a wrong branch between the sampled times. The tests share only
 * constants, so they can run in any order.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kk {
namespace {

// Equals the number of curves only while the enum counts up from 0 without gaps and Count stays
// last.
constexpr int kCount = static_cast<int>(Ease::Count);

// The cast checks nothing; callers keep i from 0 to kCount - 1.
Ease at(int i) { return static_cast<Ease>(i); }

struct Sample {
    Ease e;
    float t;
    double expected;
};

// Expected values worked out by hand from the curve definitions; sampled so that each branch of
// the piecewise curves is visited at least once.
const Sample kSamples[] = {
    {Ease::Linear, 0.3f, 0.3},
    {Ease::InQuad, 0.5f, 0.25},
    {Ease::OutQuad, 0.5f, 0.75},
    {Ease::InOutQuad, 0.25f, 0.125},
    {Ease::InOutQuad, 0.75f, 0.875},
    {Ease::InCubic, 0.5f, 0.125},
    {Ease::OutCubic, 0.5f, 0.875},
    {Ease::InOutCubic, 0.25f, 0.0625},
    {Ease::InOutCubic, 0.75f, 0.9375},
    {Ease::InQuart, 0.5f, 0.0625},
    {Ease::OutQuart, 0.5f, 0.9375},
    {Ease::InOutQuart, 0.25f, 0.03125},  // 8 * 0.25^4
    {Ease::InOutQuart, 0.75f, 0.96875},
    {Ease::InQuint, 0.5f, 0.03125},
    {Ease::OutQuint, 0.5f, 0.96875},
    {Ease::InOutQuint, 0.25f, 0.015625},  // 16 * 0.25^5
    {Ease::InOutQuint, 0.75f, 0.984375},
    {Ease::InSine, 0.5f, 0.2928932},  // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.7071068},
    {Ease::InOutSine, 0.25f, 0.1464466},  // (1 - cos(pi/4)) / 2
    {Ease::InOutSine, 0.5f, 0.5},
    {Ease::InExpo, 0.5f, 0.03125},  // 2^-5
    {Ease::OutExpo, 0.5f, 0.96875},
    {Ease::InOutExpo, 0.25f, 0.015625},
    {Ease::InOutExpo, 0.75f, 0.984375},
    {Ease::InExpo, 0.001f, 0.0009834},  // 2^-9.99: no snapping to 0 just past the start
    {Ease::InCirc, 0.5f, 0.1339746},    // 1 - sqrt(3)/2
    {Ease::OutCirc, 0.5f, 0.8660254},
    {Ease::InOutCirc, 0.25f, 0.0669873},
    {Ease::InOutCirc, 0.75f, 0.9330127},
    {Ease::OutBounce, 0.2f, 0.3025},       // first arc: 7.5625 * 0.04
    {Ease::OutBounce, 0.5f, 0.765625},     // second: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75
    {Ease::OutBounce, 0.8f, 0.94},         // third: 7.5625 * (0.8 - 2.25/2.75)^2 + 0.9375
    {Ease::OutBounce, 0.95f, 0.98453125},  // fourth: 7.5625 * (0.95 - 2.625/2.75)^2 + 0.984375
    {Ease::InBounce, 0.5f, 0.234375},
    {Ease::InOutBounce, 0.25f, 0.1171875},
    {Ease::InOutBounce, 0.75f, 0.8828125},
    {Ease::InBack, 0.5f, -0.0876975},  // 0.25 * (2.70158 * 0.5 - 1.70158)
    {Ease::OutBack, 0.5f, 1.0876975},
    {Ease::InOutBack, 0.25f, -0.0996818},  // s = 2.5949095: 0.125 * (3.5949095 * 0.5 - s)
    {Ease::InOutBack, 0.75f, 1.0996818},
    {Ease::OutElastic, 0.1f, 1.25},          // 2^-1 * sin(pi/6) + 1
    {Ease::InElastic, 0.9f, -0.25},          // -(2^-1 * sin(-7pi/6))
    {Ease::InOutElastic, 0.45f, 0.0434120},  // -0.25 * sin(-17pi/18) = 0.25 * sin(pi/18)
    {Ease::InOutElastic, 0.55f, 0.9565880},
    {Ease::Spring, 0.5f, 1.0510158},   // (sin(0.25625 pi) * 0.5^2.2 + 0.5) * 1.6
    {Ease::Shake, 0.0625f, 0.203125},  // sin(pi/2) = 1: 0.0625 + 0.15 * 0.9375
    {Ease::Shake, 0.1875f, 0.065625},  // sin(3pi/2) = -1
    {Ease::Shake, 0.5f, 0.5},
};

// The tolerance of 1e-5 covers expected values rounded to about seven decimals and times such as
// 0.3 that a float cannot hold exactly.
TEST(Ease, MatchesHandComputedSamples) {
    for (const Sample& s : kSamples) {
        EXPECT_NEAR(ease(s.e, s.t), s.expected, 1e-5) << easeName(s.e) << " at t=" << s.t;
    }
}

// Compared without tolerance, so that an animation starts and lands exactly on its values. A bare
// formula may miss: 2^(10t - 10) gives about 0.00098 at t = 0, not 0.
TEST(Ease, EveryCurveHitsEndPointsExactly) {
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(ease(at(i), 0.0f), 0.0f) << easeName(at(i));
        EXPECT_EQ(ease(at(i), 1.0f), 1.0f) << easeName(at(i));
    }
}

// NaN must give 0 as well. Every ordered comparison with NaN is false, so a plain test for t <= 0
// would let it through into the formula. The values -1e-7 and 1.0000001 lie just outside the
// range, the second being the next float above 1.
TEST(Ease, ClampsTimeOutsideUnitRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int i = 0; i < kCount; ++i) {
        const Ease e = at(i);
        for (float t : {-0.5f, -1e-7f, -inf, nan}) EXPECT_EQ(ease(e, t), 0.0f) << easeName(e);
        for (float t : {1.0000001f, 2.0f, inf}) EXPECT_EQ(ease(e, t), 1.0f) << easeName(e);
    }
}

TEST(Ease, InOutCurvesArePointSymmetric) {
    const Ease inOut[] = {Ease::InOutQuad, Ease::InOutCubic,  Ease::InOutQuart, Ease::InOutQuint,
                          Ease::InOutSine, Ease::InOutExpo,   Ease::InOutCirc,  Ease::InOutBounce,
                          Ease::InOutBack, Ease::InOutElastic};
    for (Ease e : inOut) {
        for (int k = 1; k < 32; ++k) {
            const float t = k / 32.0f;  // exact in float, so 1 - t is exact too
            EXPECT_NEAR(ease(e, 1.0f - t), 1.0f - ease(e, t), 1e-6) << easeName(e) << " t=" << t;
        }
    }
}

TEST(Ease, InIsMirrorOfOut) {
    // in(t) = 1 - out(1 - t) holds for every In/Out pair in the table.
    for (int in = static_cast<int>(Ease::InQuad); in <= static_cast<int>(Ease::InElastic);
         in += 3) {
        // Relies on the enum's order: from InQuad to InElastic, each family stands as In, Out,
        // InOut, hence the step of 3 and the + 1. A value inserted among them would pair the wrong
        // curves. For elastic, In at 0.9 is -0.25 and Out at 0.1 is 1.25, and 1 - 1.25 = -0.25.
        const Ease out = at(in + 1);
        for (int k = 1; k < 32; ++k) {
            const float t = k / 32.0f;
            EXPECT_NEAR(ease(at(in), t), 1.0f - ease(out, 1.0f - t), 1e-6)
                << easeName(at(in)) << " t=" << t;
        }
    }
}

TEST(Ease, NamesRoundTripAndAreUnique) {
    for (int i = 0; i < kCount; ++i) {
        const std::string_view name = easeName(at(i));
        ASSERT_FALSE(name.empty()) << i;
        // This also proves the names unique: if two curves shared one, the lookup could return
        // only one of them and the other would fail.
        EXPECT_EQ(easeFromName(name), at(i)) << name;
    }
    // The round trip alone would accept any consistent spelling, so a few names are fixed
    // literally.
    EXPECT_EQ(easeName(Ease::Linear), "linear");
    EXPECT_EQ(easeName(Ease::InQuad), "easeInQuad");
    EXPECT_EQ(easeName(Ease::OutBack), "easeOutBack");
    EXPECT_EQ(easeName(Ease::InOutElastic), "easeInOutElastic");
    EXPECT_EQ(easeName(Ease::Spring), "spring");
    EXPECT_EQ(easeName(Ease::Shake), "shake");
}

// Names must match exactly, with no trimming and no change of case: "linear " and "Linear" both
// fail. Count is a bound and not a curve, so "count" finds nothing either.
TEST(Ease, UnknownNamesAreRejected) {
    for (std::string_view name :
         {"", "easeInOutWobble", "EaseInQuad", "easeinquad", "linear ", "Linear", "count"}) {
        EXPECT_EQ(easeFromName(name), std::nullopt) << '"' << name << '"';
    }
    EXPECT_EQ(easeName(Ease::Count), "");
}

}  // namespace
}  // namespace kk
