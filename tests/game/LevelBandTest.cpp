#include "game/LevelBand.h"

#include <gtest/gtest.h>

namespace orbalune {
namespace {

TEST(LevelBand, WilsonIntervalMatchesKnownValues) {
    // 90 % Wilson intervals, checked against the closed form by hand.
    const ShareInterval half = LevelBand::Wilson(20, 40);
    EXPECT_DOUBLE_EQ(half.share, 0.5);
    EXPECT_NEAR(half.low, 0.3741, 1e-3);
    EXPECT_NEAR(half.high, 0.6259, 1e-3);
    // All won: the interval still reaches below 1, never above.
    const ShareInterval all = LevelBand::Wilson(40, 40);
    EXPECT_DOUBLE_EQ(all.high, 1.0);
    EXPECT_NEAR(all.low, 0.9366, 1e-3);
    const ShareInterval none = LevelBand::Wilson(0, 10);
    EXPECT_DOUBLE_EQ(none.low, 0.0);
    EXPECT_GT(none.high, 0.15);
    // No runs: nothing is known.
    const ShareInterval empty = LevelBand::Wilson(0, 0);
    EXPECT_DOUBLE_EQ(empty.low, 0.0);
    EXPECT_DOUBLE_EQ(empty.high, 1.0);
}

TEST(LevelBand, JudgesWinShareAndStarsAtTheBandEdges) {
    struct Case {
        int difficulty;
        int runs;
        int wins;
        std::array<int, 4> wonStars;
        bool winInBand;
        bool starsInBand;
    };
    const Case cases[] = {
        {0, 40, 36, {0, 20, 12, 4}, true, true},   // easy, 90 % won exactly
        {0, 40, 35, {0, 20, 11, 4}, false, true},  // easy, 87.5 %
        {1, 20, 19, {0, 10, 6, 3}, true, true},    // normal, 95 % exactly
        {1, 20, 20, {0, 10, 7, 3}, false, true},   // normal, all won is too easy
        {2, 20, 11, {0, 6, 4, 1}, true, true},     // hard, 55 %, third star 9 %
        {3, 20, 13, {0, 6, 4, 3}, true, true},     // very hard, 65 %
        {3, 20, 14, {0, 6, 5, 3}, false, true},    // very hard, 70 %
        {1, 20, 17, {1, 8, 6, 2}, true, false},    // a win without a star: 94 % < 95 %
        {1, 20, 17, {0, 10, 7, 0}, true, false},   // no third star at all
        {1, 20, 17, {0, 5, 6, 6}, true, false},    // third star in 35 %
        {1, 20, 0, {0, 0, 0, 0}, false, false},    // no wins
    };
    for (const Case& c : cases) {
        const LevelVerdict v =
            JudgeLevel(LevelBand::ForDifficulty(c.difficulty), c.runs, c.wins, c.wonStars);
        EXPECT_EQ(v.winInBand, c.winInBand) << c.difficulty << " " << c.wins << "/" << c.runs;
        EXPECT_EQ(v.starsInBand, c.starsInBand) << c.difficulty << " " << c.wins;
        EXPECT_EQ(v.Pass(), v.why.empty());
    }
    // Out-of-range difficulties take the nearest band.
    EXPECT_DOUBLE_EQ(LevelBand::ForDifficulty(-1).winLow, 0.90);
    EXPECT_DOUBLE_EQ(LevelBand::ForDifficulty(7).winLow, 0.40);
}

}  // namespace
}  // namespace orbalune
