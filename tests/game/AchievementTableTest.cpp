// The achievement thresholds at their edges: every check of the game reads this table.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "game/AchievementTable.h"

namespace orbalune {
namespace {

using AchievementTable::Measure;

// One question to the table and its answer: the value reached for a measure, and the achievement
// number that should be reported.
struct Edge {
    Measure measure;
    std::int64_t value;
    int expected;  // -1: none
};

void PrintTo(const Edge& e, std::ostream* out) {
    *out << "{measure " << static_cast<int>(e.measure) << ", value " << e.value << " -> "
         << e.expected << "}";
}

class AchievementEdge : public ::testing::TestWithParam<Edge> {};

// Reached gives back a single number, not a list: of all the thresholds passed, the highest one.
TEST_P(AchievementEdge, ReportsTheHighestThresholdReached) {
    const Edge e = GetParam();
    EXPECT_EQ(AchievementTable::Reached(e.measure, e.value), e.expected);
}

// Many pairs sit on both sides of a threshold: 499 total pops still report 49, and 500 report 50.
// A value past the last threshold of a rising group keeps that group's last number, as the largest
// 32-bit total score does with 31. The two level groups work by equality instead: 300 gives 7, 301
// gives none, and 1100 gives none because 1000 is the last entry.
INSTANTIATE_TEST_SUITE_P(
    Edges, AchievementEdge,
    ::testing::Values(
        // Level numbers count only exactly.
        Edge{Measure::LevelNumber, 1, -1}, Edge{Measure::LevelNumber, 2, 0},
        Edge{Measure::LevelNumber, 3, -1}, Edge{Measure::LevelNumber, 50, 4},
        Edge{Measure::LevelHundred, 300, 7}, Edge{Measure::LevelHundred, 301, -1},
        Edge{Measure::LevelHundred, 99, -1}, Edge{Measure::LevelHundred, 1000, 14},
        Edge{Measure::LevelHundred, 1100, -1},
        // A level's score: 4200 reports 16 only, not 15 as well.
        Edge{Measure::LevelScore, 999, -1}, Edge{Measure::LevelScore, 1000, 15},
        Edge{Measure::LevelScore, 4200, 16}, Edge{Measure::LevelScore, 99999, 19},
        Edge{Measure::LevelScore, 100000, 20}, Edge{Measure::TotalScore, 1999, -1},
        Edge{Measure::TotalScore, 2000, 21}, Edge{Measure::TotalScore, 29999, 23},
        Edge{Measure::TotalScore, 30000, 24}, Edge{Measure::TotalScore, 2147483647, 31},
        // One shot's drops: 12 reports 33.
        Edge{Measure::ShotDrops, 4, -1}, Edge{Measure::ShotDrops, 5, 32},
        Edge{Measure::ShotDrops, 12, 33}, Edge{Measure::ShotDrops, 30, 35},
        Edge{Measure::TotalDrops, 99, -1}, Edge{Measure::TotalDrops, 100, 36},
        Edge{Measure::TotalDrops, 999999, 43}, Edge{Measure::TotalDrops, 1000000, 44},
        Edge{Measure::ShotPops, 9, 45}, Edge{Measure::ShotPops, 10, 46},
        Edge{Measure::TotalPops, 499, 49}, Edge{Measure::TotalPops, 500, 50},
        Edge{Measure::TotalPops, 1000000, 57}, Edge{Measure::Combo, 4, -1},
        Edge{Measure::Combo, 29, 60}, Edge{Measure::Combo, 31, 61}, Edge{Measure::DropRun, 5, 62},
        Edge{Measure::DropRun, 20, 64}, Edge{Measure::ClearCount, 4, -1},
        Edge{Measure::ClearCount, 5, 66}, Edge{Measure::ClearCount, 999, 71},
        Edge{Measure::ClearCount, 1000, 72}, Edge{Measure::BombUses, 9, -1},
        Edge{Measure::BombUses, 10, 73}, Edge{Measure::BombUses, 1000, 78},
        Edge{Measure::LaserUses, 10, 79}, Edge{Measure::LaserUses, 499, 82},
        Edge{Measure::LaserUses, 1000, 84}, Edge{Measure::TotalStars, 9, -1},
        Edge{Measure::TotalStars, 10, 85}, Edge{Measure::TotalStars, 9999, 91},
        Edge{Measure::TotalStars, 10000, 92}));

// Each of the 93 is earned by its own threshold and, one below it, the check reports the one
// before (or none): no number is skipped or shared.
TEST(AchievementTable, EveryNumberIsEarnedAtItsThresholdAndNotBelow) {
    // The numbers run from 0 without gaps, so the loop index is the achievement number. The trace
    // adds it to the message when a check inside fails.
    for (int n = 0; n < AchievementTable::kCount; ++n) {
        SCOPED_TRACE(n);
        const AchievementTable::Entry e = AchievementTable::EntryOf(n);
        const AchievementTable::Group& g = AchievementTable::GroupOf(e.measure);
        // EntryOf and Reached have to be inverse to each other: number to threshold and back
        // again.
        EXPECT_EQ(AchievementTable::Reached(e.measure, e.threshold), n);
        // For 16 in the level scores, whose first number is 15, one point below the threshold must
        // give 15; for 15 itself it must give none. This makes the thresholds rise strictly within
        // a group. In an exact group a value just below gives none, so two of its thresholds may
        // not be neighbours.
        const int below = g.exact ? -1 : (n == g.first ? -1 : n - 1);
        EXPECT_EQ(AchievementTable::Reached(e.measure, e.threshold - 1), below);
    }
}

}  // namespace
}  // namespace orbalune
