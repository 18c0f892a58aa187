/*
 * Produces a repeatable stream of random numbers from a 64-bit seed. Seed stretches the seed into
 * four state words, and NextUInt is the one step that advances them; the bounded integers and the
 * floats are derived from its output. Results therefore depend on the seed and on the number of
 * draws so far, so an added or skipped draw shifts what follows.
 */
#include "engine/Random.h"

#include <algorithm>

#include "engine/WallClock.h"

namespace orbalune::engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

// k must lie in 1 to 31: with 0 the right shift would be by 32, which is undefined.
constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << static_cast<unsigned>(k)) | (x >> static_cast<unsigned>(32 - k));
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32U);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32U);
    // splitmix64 never yields an all-zero pair for both words in practice, but an all-zero
    // state would stick at zero for good.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) {
        s_[0] = 1;
    }
}

void Random::SeedFromClock(const WallClock& clock) {
    Seed(static_cast<std::uint64_t>(clock.Now().ticks));
}

std::uint32_t Random::NextUInt() {
    // Taken from the state before the update. The order below matters too, since later lines use
    // words that earlier ones changed.
    const std::uint32_t result = Rotl(s_[1] * 5U, 7) * 9U;
    const std::uint32_t t = s_[1] << 9U;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

std::uint32_t Random::NextBelow(std::uint32_t bound) {
    if (bound == 0) {
        return 0;
    }
    // Lemire's multiply-and-reject.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound, for example 6 for bound 10. Retrying draws whose low half is
        // below it leaves each result equally many draws. It is smaller than bound, so the
        // division is needed only when low < bound.
        const std::uint32_t threshold = (0U - bound) % bound;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32U);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) {
        return minInclusive;
    }
    // The span of any two ints fits in 32 unsigned bits; wrap-around arithmetic does the rest.
    const auto lo = static_cast<std::uint32_t>(minInclusive);
    const auto hi = static_cast<std::uint32_t>(maxExclusive);
    if (minInclusive < maxExclusive) {
        return static_cast<int>(lo + NextBelow(hi - lo));
    }
    // Reversed bounds count down: Range(5, 2) draws 0 to 2 and gives 5, 4 or 3.
    return static_cast<int>(lo - NextBelow(lo - hi));
}

float Random::Value() {
    // 24 bits: every value is exact in a float, and 2^24 - 1 maps to exactly 1.
    constexpr float kScale = 1.0f / 16777215.0f;
    return static_cast<float>(NextUInt() >> 8U) * kScale;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float v = minInclusive + (maxInclusive - minInclusive) * Value();
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    // Rounding in the sum could land just past an end.
    return std::clamp(v, lo, hi);
}

}  // namespace orbalune::engine
