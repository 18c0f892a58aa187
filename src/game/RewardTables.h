#pragma once

#include <array>
#include <string_view>

#include "game/GlobalDefine.h"

// The prize tables of the reward box, the two lucky wheels and the daily bonus, and the waits
// of the timed bonuses: constants of installed games, so a stored day or slot keeps its meaning.
namespace orbalune::RewardTables {

// One prize: what it is and how many.
struct RewardPrize {
    EReward reward = EReward::NONE;
    int amount = 0;

    bool operator==(const RewardPrize&) const = default;
};

// --- reward box (a first clear of every 30th level)
inline constexpr int kRewardBoxBlock = 30;
inline constexpr int kRewardBoxCount = 9;
// Stars needed in the level's block of 30, and the quality they give (fewer than 30: 0).
struct QualityInfo {
    int stars;
    int quality;
};
inline constexpr std::array<QualityInfo, 4> REWARD_BOX_QUALITY_INFOS{
    {{30, 1}, {40, 2}, {55, 3}, {75, 4}}};
// Picks of each quality before the video's extra one.
[[nodiscard]] constexpr int RewardBoxPicks(int quality) {
    switch (quality) {
        case 2:
            return 3;
        case 3:
            return 5;
        case 4:
            return 9;
        default:
            return 1;
    }
}
// The 26 equally likely prizes, in order.
inline constexpr std::array<RewardPrize, 26> REWARD_BOX_REWARD_INFOS{{
    {EReward::COIN, 3},       {EReward::COIN, 4},       {EReward::COIN, 5},
    {EReward::COIN, 7},       {EReward::COIN, 9},       {EReward::COIN, 10},
    {EReward::COIN, 12},      {EReward::COIN, 13},      {EReward::COIN, 15},
    {EReward::COIN, 17},      {EReward::COIN, 20},      {EReward::FREE_ROUND, 1},
    {EReward::FREE_ROUND, 2}, {EReward::FREE_ROUND, 3}, {EReward::BOMB, 1},
    {EReward::BOMB, 2},       {EReward::BOMB, 3},       {EReward::LASER, 1},
    {EReward::LASER, 2},      {EReward::LASER, 3},      {EReward::LIGHTNING, 1},
    {EReward::LIGHTNING, 2},  {EReward::LIGHTNING, 3},  {EReward::RAINBOW, 1},
    {EReward::RAINBOW, 2},    {EReward::RAINBOW, 3},
}};

// --- lucky wheels: eight slots, slot s drawn turned by 45 degrees times s
inline constexpr int kWheelSlots = 8;
inline constexpr float kWheelSlotDegrees = 45.0f;
// The daily wheel's prizes by slot.
inline constexpr std::array<RewardPrize, kWheelSlots> presentListRulletBonus{{
    {EReward::COIN, 15},
    {EReward::BOMB, 1},
    {EReward::COIN, 10},
    {EReward::LIGHTNING, 1},
    {EReward::COIN, 5},
    {EReward::LASER, 1},
    {EReward::COIN, 3},
    {EReward::RAINBOW, 1},
}};
// The daily wheel's slot for a draw r from 1 to 100.
[[nodiscard]] constexpr int DailyWheelSlot(int r) {
    if (r < 29) {
        return 5;
    }
    if (r < 46) {
        return 3;
    }
    if (r < 55) {
        return 1;
    }
    if (r <= 60) {
        return 7;
    }
    if (r < 78) {
        return 6;
    }
    if (r < 87) {
        return 0;
    }
    if (r < 94) {
        return 4;
    }
    return 2;
}
// The reward wheel's slot for a draw f from 0 to 100.
[[nodiscard]] constexpr int RewardWheelSlot(float f) {
    constexpr std::array<std::pair<float, int>, 7> kUpTo{
        {{20.0f, 0}, {23.9f, 5}, {43.9f, 3}, {55.9f, 1}, {56.0f, 7}, {86.0f, 6}, {88.0f, 4}}};
    for (const auto& [limit, slot] : kUpTo) {
        if (f <= limit) {
            return slot;
        }
    }
    return 2;
}
// What the reward wheel after a clear pays for a slot; `booster` is the kind it offers.
[[nodiscard]] constexpr RewardPrize RewardWheelPrize(int slot, int booster) {
    const auto kind = static_cast<EReward>(booster);
    switch (slot) {
        case 0:
        case 3:
            return {EReward::COIN, 5};
        case 1:
        case 5:
            return {EReward::COIN, 10};
        case 7:
            return {EReward::COIN, 15};
        case 2:
            return {kind, 3};
        case 4:
            return {kind, 2};
        case 6:
            return {kind, 1};
        default:
            return {};
    }
}

// --- daily bonus: 14 days, each a list of prizes (up to three)
inline constexpr int kDailyBonusDays = 14;
using DailyBonusDay = std::array<RewardPrize, 3>;
inline constexpr std::array<DailyBonusDay, kDailyBonusDays> presentListDailyBonus{{
    {{{EReward::BOMB, 1}}},
    {{{EReward::RAINBOW, 1}}},
    {{{EReward::COIN, 10}}},
    {{{EReward::LASER, 1}}},
    {{{EReward::LIGHTNING, 1}}},
    {{{EReward::COIN, 15}}},
    {{{EReward::COIN, 10}, {EReward::BOMB, 1}}},
    {{{EReward::RAINBOW, 1}}},
    {{{EReward::COIN, 20}}},
    {{{EReward::LASER, 1}}},
    {{{EReward::LIGHTNING, 1}}},
    {{{EReward::COIN, 30}}},
    {{{EReward::BOMB, 1}}},
    {{{EReward::COIN, 20}, {EReward::RAINBOW, 1}, {EReward::LIGHTNING, 1}}},
}};

// --- waits, in seconds
inline constexpr int kDaySeconds = 86400;
inline constexpr int MAX_FREE_COIN_TIME = 3600;
inline constexpr int kFreeCoinsPerDay = 5;
inline constexpr int kFreeCoinPrize = 10;
inline constexpr int kFreeCoinVideoPrize = 20;
inline constexpr int MAX_SALE_TIME = 600;
inline constexpr int kFortuneWheelSkip = 21600;

// The picture of a prize kind.
[[nodiscard]] constexpr std::string_view PrizePicture(EReward reward) {
    switch (reward) {
        case EReward::BOMB:
            return "shot_bomb";
        case EReward::RAINBOW:
            return "shot_rainbow";
        case EReward::LIGHTNING:
            return "shot_lightning";
        case EReward::LASER:
            return "shot_laser";
        case EReward::FREE_ROUND:
            return "icon_play";
        case EReward::COIN:
            return "coin";
        default:
            return {};
    }
}

}  // namespace orbalune::RewardTables
