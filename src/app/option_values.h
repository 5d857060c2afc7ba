#pragma once
// Reading the values of command-line options.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/number_text.h"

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
    double v = 0;
    if (!parseDecimal(s, v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace kk
