#pragma once

#include <array>
#include <cstdint>
#include <span>

// The 93 achievements: what each one measures and the value that earns it. Every check of the
// game and the achievements window read this one table. Achievements of a measure are numbered
// in the order of their thresholds; at each check only the highest one reached is reported.
namespace orbalune::AchievementTable {

inline constexpr int kCount = 93;

enum class Measure : std::uint8_t {
    LevelNumber,   // the cleared level is exactly the threshold (2, 5, 10, 25, 50)
    LevelHundred,  // the cleared level is exactly the threshold (100, 200, ... 1000)
    LevelScore,
    TotalScore,
    ShotDrops,
    TotalDrops,
    ShotPops,
    TotalPops,
    Combo,
    DropRun,  // shots in a row that dropped bubbles
    ClearCount,
    BombUses,
    LaserUses,
    TotalStars,
};
inline constexpr int kMeasureCount = 14;

struct Group {
    Measure measure;
    int first;  // the number of the group's lowest threshold
    std::span<const std::int64_t> thresholds;
    bool exact;  // earned only by the value itself, not by passing it
};

struct Entry {
    Measure measure;
    std::int64_t threshold;
};

namespace detail {
inline constexpr std::array<std::int64_t, 5> kLevels{2, 5, 10, 25, 50};
inline constexpr std::array<std::int64_t, 10> kHundreds{100, 200, 300, 400, 500,
                                                        600, 700, 800, 900, 1000};
inline constexpr std::array<std::int64_t, 6> kLevelScore{1000, 3000, 5000, 10000, 50000, 100000};
inline constexpr std::array<std::int64_t, 11> kTotalScore{
    2000, 5000, 10000, 30000, 50000, 100000, 500000, 1000000, 3000000, 5000000, 10000000};
inline constexpr std::array<std::int64_t, 4> kOneShot{5, 10, 20, 30};
inline constexpr std::array<std::int64_t, 9> kTotals{100,   500,    1000,   5000,   10000,
                                                     50000, 100000, 500000, 1000000};
inline constexpr std::array<std::int64_t, 7> kClears{5, 10, 30, 50, 100, 500, 1000};
inline constexpr std::array<std::int64_t, 6> kUses{10, 30, 50, 100, 500, 1000};
inline constexpr std::array<std::int64_t, 8> kStars{10, 100, 500, 1000, 2000, 3000, 5000, 10000};
}  // namespace detail

inline constexpr std::array<Group, kMeasureCount> kGroups{{
    {Measure::LevelNumber, 0, detail::kLevels, true},
    {Measure::LevelHundred, 5, detail::kHundreds, true},
    {Measure::LevelScore, 15, detail::kLevelScore, false},
    {Measure::TotalScore, 21, detail::kTotalScore, false},
    {Measure::ShotDrops, 32, detail::kOneShot, false},
    {Measure::TotalDrops, 36, detail::kTotals, false},
    {Measure::ShotPops, 45, detail::kOneShot, false},
    {Measure::TotalPops, 49, detail::kTotals, false},
    {Measure::Combo, 58, detail::kOneShot, false},
    {Measure::DropRun, 62, detail::kOneShot, false},
    {Measure::ClearCount, 66, detail::kClears, false},
    {Measure::BombUses, 73, detail::kUses, false},
    {Measure::LaserUses, 79, detail::kUses, false},
    {Measure::TotalStars, 85, detail::kStars, false},
}};

// The groups number the achievements 0 to kCount - 1 without gaps, in measure order.
[[nodiscard]] constexpr bool NumbersFollowOn() {
    int next = 0;
    for (std::size_t m = 0; m < kGroups.size(); ++m) {
        if (kGroups[m].first != next || static_cast<std::size_t>(kGroups[m].measure) != m) {
            return false;
        }
        next += static_cast<int>(kGroups[m].thresholds.size());
    }
    return next == kCount;
}
static_assert(NumbersFollowOn());

[[nodiscard]] constexpr const Group& GroupOf(Measure measure) {
    return kGroups[static_cast<std::size_t>(measure)];
}

// The achievement a check with this value reports, or -1 when it reaches none.
[[nodiscard]] constexpr int Reached(Measure measure, std::int64_t value) {
    const Group& group = GroupOf(measure);
    int reached = -1;
    for (std::size_t i = 0; i < group.thresholds.size(); ++i) {
        const std::int64_t at = group.thresholds[i];
        if (group.exact ? value == at : value >= at) {
            reached = group.first + static_cast<int>(i);
        }
    }
    return reached;
}

// What achievement n measures and its threshold; n must be 0 to kCount - 1.
[[nodiscard]] constexpr Entry EntryOf(int n) {
    for (const Group& group : kGroups) {
        const int offset = n - group.first;
        if (offset >= 0 && offset < static_cast<int>(group.thresholds.size())) {
            return {group.measure, group.thresholds[static_cast<std::size_t>(offset)]};
        }
    }
    return {Measure::LevelNumber, 0};
}

}  // namespace orbalune::AchievementTable
