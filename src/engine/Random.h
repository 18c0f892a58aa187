#pragma once

#include <cstdint>

namespace orbalune::engine {

class WallClock;

// The game's one random generator: xoshiro128** seeded through splitmix64. Portable and
// bit-exact on every compiler and standard library (no std distributions), so a fixed seed
// replays the same game in tests, the sim command and the bot.
class Random {
public:
    Random() { Seed(0); }
    explicit Random(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);
    // Seeds with the current local time in ticks, where the game reseeds "with the current time".
    void SeedFromClock(const WallClock& clock);
    [[nodiscard]] std::uint64_t seed() const { return seed_; }

    // An integer in [minInclusive, maxExclusive). Equal bounds give min; reversed bounds give a
    // value in (maxExclusive, minInclusive], mirroring the forward case.
    int Range(int minInclusive, int maxExclusive);
    // A float in [min, max], both ends included; reversed bounds work the same way.
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    float Value();

    // Raw 32 random bits.
    std::uint32_t NextUInt();
    // Uniform in [0, bound) without modulo bias; 0 for bound 0.
    std::uint32_t NextBelow(std::uint32_t bound);

private:
    std::uint32_t s_[4] = {};
    std::uint64_t seed_ = 0;
};

}  // namespace orbalune::engine
