#pragma once
// Seedable random numbers; the same seed gives the same run on every machine (no
// implementation-defined standard distributions).
#include <cstdint>

namespace quartet::engine {

class Random {
public:
    /// A sequence started from a seed.
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }

    /// Restarts the sequence from a seed.
    void setSeed(std::uint64_t seed);
    /// An integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    /// A float in [min, max], both ends included.
    float range(float min, float max);
    /// The next raw 64-bit value.
    std::uint64_t next();

private:
    std::uint64_t state_[4];
};

}  // namespace quartet::engine
