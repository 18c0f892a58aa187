#pragma once

#include <array>
#include <string>
#include <vector>

namespace orbalune {

// The level's values beside its cells, as the editor's fields and toggles hold them.
struct EditorValues {
    static constexpr int kFieldCount = 12;
    static constexpr int kBoosters = 5;
    static constexpr int kRewardItems = 4;
    static constexpr int kDifficulties = 4;
    static constexpr int kMissions = 3;
    static constexpr int kQueueMax = 40;

    // LEVEL, BUBBLE_COUNT, STAR_SCORE_0..2, STAR_MAX, REWARD_COIN, GROUP_COLOR, MATCH_RATE,
    // ATK_COUNT, HIT_COUNT, REGEN_COUNT.
    std::array<std::string, kFieldCount> dataInputField{};
    std::array<bool, kDifficulties> difficultyToggle{true, false, false, false};
    std::array<bool, kBoosters> boosterToggle{true, true, true, true, true};
    std::array<bool, kRewardItems> rewardToggle{};
    std::array<bool, kMissions> missionToggle{true, false, false};
    std::vector<int> sequenceBubbleNumber;
    int levelDifficultty = 0;
    std::string itemData = "OOOOO";
    std::string rewardItemData = "x0000";

    bool operator==(const EditorValues&) const = default;

    // The column each field writes.
    static const std::array<const char*, kFieldCount>& FieldColumns();
    // The field of a column name, or -1.
    static int FieldOf(std::string_view column);
};

}  // namespace orbalune
