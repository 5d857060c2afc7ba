/*
 * Computes the shaped progress of a tween and converts between curves and their text names.
 * `ease()` settles NaN and the range ends itself, then passes the open interval to `evaluate()`,
 * which works in double and picks the formula by enum value. Formulas therefore need not hit 0 and
 * 1 exactly, and some leave that range on the way. Both name functions use `kNames`, whose index
 * is the enum value. Nothing here keeps mutable state.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kk {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackS = 1.70158;

// Polynomial families share one shape, parameterised by the power.
double inPow(double t, int n) { return std::pow(t, n); }
double outPow(double t, int n) { return 1.0 - std::pow(1.0 - t, n); }
double inOutPow(double t, int n) {
    // The factor 2^(n-1) makes the halves meet at 0.5: for n = 3, 4 * 0.125 = 0.5 here and 1 - 1/2
    // = 0.5 below.
    if (t < 0.5) return std::pow(2.0, n - 1) * std::pow(t, n);
    return 1.0 - std::pow(2.0 - 2.0 * t, n) / 2.0;
}

// Four parabolas of equal curvature, joined where each reaches 1. Since k = d * d, the first gets
// there at t = 1/d; the second is centred on 1.5/d, so at its edges it gives 0.25 + 0.75 = 1.
// Changing k or d alone, or one of the offsets, opens a jump between arcs.
double outBounce(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return k * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}
double inBounce(double t) { return 1.0 - outBounce(1.0 - t); }

// Elastic with amplitude 1: the phase shift is a quarter period.
double inElastic(double t, double p) {
    const double s = p / 4.0;
    const double u = t - 1.0;
    return -(std::pow(2.0, 10.0 * u) * std::sin((u - s) * 2.0 * kPi / p));
}
// The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 1 - 1 = 0. At t = 1
// with p = 0.3 it gives about 1.0005, which `ease()` hides by returning 1 there.
double outElastic(double t, double p) {
    const double s = p / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * kPi / p) + 1.0;
}

// t is strictly inside (0,1) here; the end points are handled by the caller.
double evaluate(Ease e, double t) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return inPow(t, 2);
        case Ease::OutQuad:
            return outPow(t, 2);
        case Ease::InOutQuad:
            return inOutPow(t, 2);
        case Ease::InCubic:
            return inPow(t, 3);
        case Ease::OutCubic:
            return outPow(t, 3);
        case Ease::InOutCubic:
            return inOutPow(t, 3);
        case Ease::InQuart:
            return inPow(t, 4);
        case Ease::OutQuart:
            return outPow(t, 4);
        case Ease::InOutQuart:
            return inOutPow(t, 4);
        case Ease::InQuint:
            return inPow(t, 5);
        case Ease::OutQuint:
            return outPow(t, 5);
        case Ease::InOutQuint:
            return inOutPow(t, 5);
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return -0.5 * (std::cos(kPi * t) - 1.0);
        case Ease::InExpo:
            // Tends to 2^-10, about 0.001, as t nears 0, so the exact start comes from `ease()`.
            return std::pow(2.0, 10.0 * (t - 1.0));
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo: {
            const double u = 2.0 * t;
            if (u < 1.0) return 0.5 * std::pow(2.0, 10.0 * (u - 1.0));
            return 0.5 * (2.0 - std::pow(2.0, -10.0 * (u - 1.0)));
        }
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc: {
            const double u = t - 1.0;
            return std::sqrt(1.0 - u * u);
        }
        case Ease::InOutCirc: {
            double u = 2.0 * t;
            if (u < 1.0) return -0.5 * (std::sqrt(1.0 - u * u) - 1.0);
            // Moves u into [-1, 0), so the second half starts at sqrt(0) and joins the first at
            // 0.5.
            u -= 2.0;
            return 0.5 * (std::sqrt(1.0 - u * u) + 1.0);
        }
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5) return inBounce(2.0 * t) * 0.5;
            return outBounce(2.0 * t - 1.0) * 0.5 + 0.5;
        case Ease::InBack:
            // Negative until t = 1.70158 / 2.70158, about 0.63, with a lowest value near -0.1.
            return t * t * ((kBackS + 1.0) * t - kBackS);
        case Ease::OutBack: {
            const double u = t - 1.0;
            return u * u * ((kBackS + 1.0) * u + kBackS) + 1.0;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would shrink the overshoot; the larger s keeps it
            // near 0.1.
            const double s = kBackS * 1.525;
            double u = 2.0 * t;
            if (u < 1.0) return 0.5 * (u * u * ((s + 1.0) * u - s));
            u -= 2.0;
            return 0.5 * (u * u * ((s + 1.0) * u + s) + 2.0);
        }
        case Ease::InElastic:
            return inElastic(t, 0.3);
        case Ease::OutElastic:
            return outElastic(t, 0.3);
        case Ease::InOutElastic: {
            // Measured in u, which runs twice as fast as t, so one swing spans 0.225 of the whole
            // pass.
            constexpr double p = 0.3 * 1.5;
            const double u = 2.0 * t;
            if (u < 1.0) return 0.5 * inElastic(u, p);
            return 0.5 * outElastic(u - 1.0, p) + 0.5;
        }
        case Ease::Spring:
            // The fractional power needs 1 - t >= 0; a t above 1 would give NaN.
            return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1.0 - t, 2.2) + t) *
                   (1.0 + 1.2 * (1.0 - t));
        case Ease::Shake:
            // Four full sine swings around the straight line, fading to nothing at t = 1.
            return t + std::sin(t * kPi * 8.0) * 0.15 * (1.0 - t);
        case Ease::Count:
            break;
    }
    return t;  // out-of-range enum values fall back to linear
}

// Must stay in enum order. A surplus name fails to compile, but a missing one only leaves an empty
// last slot.
constexpr std::array<std::string_view, static_cast<int>(Ease::Count)> kNames = {
    "linear",           "easeInQuad",     "easeOutQuad",    "easeInOutQuad", "easeInCubic",
    "easeOutCubic",     "easeInOutCubic", "easeInQuart",    "easeOutQuart",  "easeInOutQuart",
    "easeInQuint",      "easeOutQuint",   "easeInOutQuint", "easeInSine",    "easeOutSine",
    "easeInOutSine",    "easeInExpo",     "easeOutExpo",    "easeInOutExpo", "easeInCirc",
    "easeOutCirc",      "easeInOutCirc",  "easeInBounce",   "easeOutBounce", "easeInOutBounce",
    "easeInBack",       "easeOutBack",    "easeInOutBack",  "easeInElastic", "easeOutElastic",
    "easeInOutElastic", "spring",         "shake",
};

}  // namespace

float ease(Ease e, float t) {
    // Exact end points for every curve; `!(t > 0)` also sends NaN to the start.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(evaluate(e, static_cast<double>(t)));
}

std::string_view easeName(Ease e) {
    const int i = static_cast<int>(e);
    // Also rejects `Ease::Count`, whose value equals the table size.
    if (i < 0 || i >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<size_t>(i)];
}

std::optional<Ease> easeFromName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace kk
