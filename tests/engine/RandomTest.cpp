/*
 * Pins the random generator's exact stream, the bounds of its ranges and its seeding. Fixed seeds
 * make even the sampled checks give the same outcome on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/Random.h"
#include "engine/WallClock.h"

namespace orbalune::engine {
namespace {

TEST(Random, FixedSeedGivesTheSameValuesOnEveryPlatform) {
    // Golden values: a change here changes every recorded game, sim run and bot result.
    Random r(12345);
    EXPECT_EQ(r.NextUInt(), 2314518269u);
    EXPECT_EQ(r.NextUInt(), 2498321016u);
    EXPECT_EQ(r.NextUInt(), 2055377852u);
    // A fresh generator, as r has already used three draws. The first draw over 2^32 is about
    // 0.5389: times 6 that is 3.23, so the first roll is 3, and times 100 it is the float expected
    // below.
    Random dice(12345);
    std::vector<int> rolls;
    for (int i = 0; i < 6; ++i) {
        rolls.push_back(dice.Range(0, 6));
    }
    EXPECT_EQ(rolls, (std::vector<int>{3, 3, 2, 5, 1, 0}));
    Random f(12345);
    EXPECT_FLOAT_EQ(f.Range(0.0f, 100.0f), 53.8890762f);

    // Reseeding restarts the stream.
    r.Seed(12345);
    EXPECT_EQ(r.NextUInt(), 2314518269u);
    EXPECT_EQ(r.seed(), 12345u);
    EXPECT_EQ(Random(0).NextUInt(), 3737715805u);
}

TEST(Random, IntRangeExcludesMaxAndCoversTheRange) {
    struct Case {
        int min;
        int max;
        int lo;  // inclusive bounds expected
        int hi;
    };
    const std::vector<Case> cases = {
        {0, 6, 0, 5}, {1, 101, 1, 100}, {-3, -1, -3, -2},
        {5, 5, 5, 5}, {6, 0, 1, 6},  // reversed: (max, min]
        {7, 8, 7, 7},
    };
    Random r(7);
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most 100 values in a case, 2000 draws are enough to see each one, which the size
        // check below relies on.
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.lo) << c.min << ".." << c.max;
            ASSERT_LE(v, c.hi) << c.min << ".." << c.max;
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.min << ".." << c.max;
    }
    // The widest span does not overflow.
    for (int i = 0; i < 100; ++i) {
        // The span is 2^32 - 1, too large for an int difference.
        const int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeAndValueIncludeBothEnds) {
    Random r(99);
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = r.Range(0.0f, 100.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 100.0f);
        // Reversed float bounds are accepted and give the same interval.
        const float back = r.Range(2.0f, -2.0f);
        ASSERT_GE(back, -2.0f);
        ASSERT_LE(back, 2.0f);
    }
    EXPECT_EQ(r.Range(3.5f, 3.5f), 3.5f);
}

TEST(Random, SeedFromClockUsesTheLocalTicks) {
    FakeWallClock clock(DateTime::FromParts(2025, 6, 1, 12), 3600);
    Random a;
    Random b;
    a.SeedFromClock(clock);
    b.SeedFromClock(clock);
    EXPECT_EQ(a.seed(), static_cast<std::uint64_t>(clock.Now().ticks));
    EXPECT_EQ(a.NextUInt(), b.NextUInt());
    // One millisecond must already change the tick count and so the seed.
    clock.AdvanceSeconds(0.001);
    b.SeedFromClock(clock);
    EXPECT_NE(a.seed(), b.seed());
}

}  // namespace
}  // namespace orbalune::engine
