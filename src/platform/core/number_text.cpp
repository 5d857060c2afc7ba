#include "platform/core/number_text.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kk {
namespace {

// The C library reads and writes the decimal point of the current locale; the texts here
// always use '.'.
char localePoint() {
    const char* p = std::localeconv()->decimal_point;
    return p && *p ? *p : '.';
}

// `text` (already known to be plain ASCII digits, sign, '.', exponent) for the C library.
std::string toLocale(std::string_view text) {
    std::string s(text);
    const char point = localePoint();
    for (char& c : s)
        if (c == '.') c = point;
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A digit string of at most 19 digits, times ten to `exponent`.
struct Scaled {
    uint64_t digits;
    int exponent;
};

std::string scaledText(Scaled s) {
    return std::to_string(s.digits) + "e" + std::to_string(s.exponent);
}

bool readsBackAs(const std::string& text, float value) {
    return std::strtof(toLocale(text).c_str(), nullptr) == value;
}

// As to_chars writes it: the plain or the scientific form, whichever is shorter, the plain one
// on a tie. A whole number in plain form is written with all its digits, exactly.
std::string layOut(Scaled s, float value, bool negative) {
    while (s.digits != 0 && s.digits % 10 == 0) {
        s.digits /= 10;
        ++s.exponent;
    }
    const std::string d = std::to_string(s.digits);
    const int n = static_cast<int>(d.size());
    const int lead = n - 1 + s.exponent;  // the power of ten of the first digit
    std::string plain;
    if (s.exponent >= 0) {
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        plain = whole;
    } else if (lead >= 0) {
        plain = d.substr(0, static_cast<size_t>(lead + 1)) + "." +
                d.substr(static_cast<size_t>(lead + 1));
    } else {
        plain = "0." + std::string(static_cast<size_t>(-lead - 1), '0') + d;
    }
    std::string scientific = d.substr(0, 1);
    if (n > 1) scientific += "." + d.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", lead < 0 ? '-' : '+', lead < 0 ? -lead : lead);
    scientific += e;
    return (negative ? "-" : "") + (plain.size() <= scientific.size() ? plain : scientific);
}

}  // namespace

bool parseDecimal(std::string_view text, double& out) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && text[i] == '-') ++i;
    size_t digits = 0;
    bool nonZero = false;
    for (; i < n && isDigit(text[i]); ++i, ++digits) nonZero |= text[i] != '0';
    if (i < n && text[i] == '.')
        for (++i; i < n && isDigit(text[i]); ++i, ++digits) nonZero |= text[i] != '0';
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        for (; i < n && isDigit(text[i]); ++i) ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    const std::string s = toLocale(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    if (v == 0 && nonZero) return false;  // too small to be told from 0
    out = v;
    return true;
}

std::string shortestDecimal(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const bool negative = std::signbit(value);
    const float v = std::fabs(value);
    if (v == 0) return negative ? "-0" : "0";
    // For each count of digits, the nearest decimal of that many digits (the C library rounds
    // it, a tie to the even one), else whichever of its neighbours lies on the float's other
    // side: the shortest that reads back as the float, the nearest of those.
    for (int p = 1; p <= 9; ++p) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
        uint64_t m = 0;
        const char* c = buf;
        for (; *c && *c != 'e' && *c != 'E'; ++c)
            if (isDigit(*c)) m = m * 10 + static_cast<uint64_t>(*c - '0');
        const int exponent = std::atoi(*c ? c + 1 : c) - (p - 1);
        for (uint64_t candidate : {m, m - 1, m + 1}) {
            if (candidate == 0) continue;
            const Scaled s{candidate, exponent};
            if (readsBackAs(scaledText(s), v)) return layOut(s, v, negative);
        }
    }
    return layOut({static_cast<uint64_t>(v), 0}, v, negative);  // not reached: 9 digits always do
}

}  // namespace kk
