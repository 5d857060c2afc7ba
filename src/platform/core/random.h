#pragma once
// One seedable source of uniform random numbers for the whole game.
#include <algorithm>
#include <cstdint>
#include <random>

namespace kk {

/// The generator (the standard's 64-bit Mersenne Twister) is the same everywhere; the standard
/// library's distributions are not (the phone's and the desktop's map the same bits to different
/// numbers), so the mapping to a range is this class's own: a seed gives one run on every
/// platform.
class Random {
  public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    /// Restarts the sequence of `s`.
    void seed(uint64_t s) { gen_.seed(s); }
    /// Uniform integer in [0, n); 0 when n <= 0. Unbiased: draws that would favour the low
    /// values are drawn again.
    int range(int n) {
        if (n <= 0) return 0;
        const uint64_t un = static_cast<uint64_t>(n);
        const uint64_t skip = (0 - un) % un;  // 2^64 mod n
        uint64_t x = gen_();
        while (x < skip) x = gen_();
        return static_cast<int>(x % un);
    }
    /// Uniform float in [a, b], both ends included, in 2^24 steps; a when b is not above a.
    float range(float a, float b) {
        if (!(a < b)) return a;
        const float u = static_cast<float>(gen_() >> 40) / static_cast<float>((1u << 24) - 1);
        return std::clamp(a + (b - a) * u, a, b);
    }

  private:
    std::mt19937_64 gen_;
};

}  // namespace kk
