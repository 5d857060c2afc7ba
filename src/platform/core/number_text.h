#pragma once
// Decimal numbers in text, read and written the same way on every build and in every locale:
// the options, the input scripts and the tweens' seconds. The standard library's floating-point
// from_chars and to_chars are missing from some of the libraries the game is built with.
#include <string>
#include <string_view>

namespace kk {

/// Reads `text` as a whole decimal number: an optional '-', digits with at most one '.'
/// (at least one digit), then an optional exponent ('e' or 'E', an optional sign, digits). No
/// spaces, '+' sign, hexadecimal, "inf" or "nan". The value is the double nearest to it. False,
/// with `out` untouched, for any other text and for a number too large for a double or so small
/// that it would read as 0.
bool parseDecimal(std::string_view text, double& out);

/// The shortest decimal text that reads back as exactly `value` when read as a float (of those,
/// the nearest to it): "0.3" for 0.3f, as to_chars writes it: in plain notation ("16777216",
/// "0.001") or scientific ("1e-05", "3.4028235e+38"), whichever is shorter, plain on a tie;
/// "inf", "-inf" and "nan" for those.
std::string shortestDecimal(float value);

}  // namespace kk
