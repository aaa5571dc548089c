#pragma once

#include <cstdint>

namespace torvix::mkcatalogue {

// A small deterministic generator (SplitMix64): the same seed gives the same catalogue on every
// platform and library version, which the standard distributions do not promise.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double real() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Uniform in [0, count).
    std::uint64_t below(std::uint64_t count) { return count == 0 ? 0 : next() % count; }
    // Uniform in [low, high].
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low + 1)));
    }
    bool chance(double probability) { return real() < probability; }
    // In [0, count), small values much more likely (for skewed counts).
    std::uint64_t skewed_below(std::uint64_t count, double power) {
        double u = real();
        double p = 1.0;
        for (double i = 0; i < power; ++i) p *= u;
        return static_cast<std::uint64_t>(p * static_cast<double>(count));
    }
    // A generator of its own, for work that must not shift the rest of the sequence.
    RandomSource fork() { return RandomSource(next()); }

private:
    std::uint64_t state_;
};

}  // namespace torvix::mkcatalogue
