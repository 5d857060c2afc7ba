#pragma once
// One seedable source of uniform random numbers for the whole game.
#include <cstdint>
#include <random>

namespace kk {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    /// Uniform integer in [0, n); 0 when n <= 0.
    int range(int n) {
        if (n <= 0) return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(gen_);
    }
    /// Uniform float in [a, b].
    float range(float a, float b) {
        if (!(a < b)) return a;
        return std::uniform_real_distribution<float>(a, std::nextafter(b, b + 1.0f))(gen_);
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace kk
