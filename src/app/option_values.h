#pragma once
// Reading the values of command-line options.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace kk {

/// Takes the value after option `args[i]`, advancing `i`; false with `error` set when missing.
inline bool takeOptionValue(const std::vector<std::string>& args, size_t& i, std::string& v,
                            std::string& error) {
    if (i + 1 >= args.size()) {
        error = args[i] + " needs a value";
        return false;
    }
    v = args[++i];
    return true;
}

/// A whole text that is a finite number in [lo, hi].
inline bool parseNumberIn(const std::string& s, double lo, double hi, double& out) {
    const char* b = s.data();
    auto [p, ec] = std::from_chars(b, b + s.size(), out);
    return ec == std::errc() && p == b + s.size() && std::isfinite(out) && out >= lo && out <= hi;
}

}  // namespace kk
