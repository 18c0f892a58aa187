#pragma once

#include <set>
#include <string>

namespace orbalune {

// What the level map and the board need to know of a level without opening its file.
struct LevelSummary {
    int level = 0;       // 1-based
    int difficulty = 0;  // 0 normal, 1 hard, 2 very hard, 3 super hard
    int rewardCoin = 0;
    std::string rewardItem = "x0000";
    int mission = 0;                 // EMission: 0 normal, 1 boss, 2 treasure
    std::set<int> specialBubbleSet;  // overlay specials the level uses, -1 left out

    LevelSummary() = default;
    LevelSummary(int a_nLevel, int a_nDifficulty, int a_nRewardCoin, std::string a_rewardItem,
                 int a_nMission, std::set<int> a_specialBubbleSet)
        : level(a_nLevel),
          difficulty(a_nDifficulty),
          rewardCoin(a_nRewardCoin),
          rewardItem(std::move(a_rewardItem)),
          mission(a_nMission),
          specialBubbleSet(std::move(a_specialBubbleSet)) {}

    bool operator==(const LevelSummary&) const = default;
};

}  // namespace orbalune
