#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "engine/Vec2.h"
#include "game/RewardTables.h"
#include "services/IAdNetwork.h"
#include "ui/LanguageManager.h"
#include "ui/MainPopups.h"

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

class UIManager;

// Rows of the string table the bonus and reward windows show.
namespace StringRow {
inline constexpr int kDailyBonus = 14;
inline constexpr int kDayN = 16;
inline constexpr int kCollect = 17;
inline constexpr int kDoubleIt = 18;
inline constexpr int kLuckyWheel = 19;
inline constexpr int kSpin = 20;
inline constexpr int kStop = 22;
inline constexpr int kFreeCoins = 23;
inline constexpr int kWatchVideo = 24;
inline constexpr int kReward = 66;
inline constexpr int kRewardBox = 67;
inline constexpr int kPickABox = 68;
inline constexpr int kSale = 143;
inline constexpr int kOfferEndsIn = 144;
inline constexpr int kSpinAgainIn = 153;
inline constexpr int kDailyBonusIn = 154;
inline constexpr int kNoVideo = 162;
inline constexpr int kNextFreeCoinsIn = 184;
inline constexpr int kFreeCoinsToday = 186;
inline constexpr int kLeft = 280;
inline constexpr int kThanksForWatching = 163;
inline constexpr int kSponsored = 348;
inline constexpr int kRewardIn = 349;
inline constexpr int kPicksLeft = 350;
inline constexpr int kSaleStart = 352;
inline constexpr int kSaleOffer = 353;
// "{0}": the player's next level, shown by the local ads.
inline constexpr int kNextLevelWaiting = 376;
}  // namespace StringRow

// The main screen's timed-bonus windows ("daily_bonus", "spinner", "free_coin_alert", "sale")
// and the sponsored-video stand-in, one builder each (a file per window).
void BuildDailyBonusWindow(UIManager& ui, engine::Node& parent);
void BuildSpinnerWindow(UIManager& ui, engine::Node& parent);
void BuildFreeCoinWindow(UIManager& ui, engine::Node& parent);
void BuildSaleWindow(UIManager& ui, engine::Node& parent);

// The window names the bonus builders use.
inline constexpr std::array<std::string_view, 4> kBonusWindowNames = {"daily_bonus", "spinner",
                                                                      "free_coin_alert", "sale"};

// Up to three prizes side by side, centred on `at`: icon and amount each. Redraw with Show.
class PrizeRow {
public:
    void Build(engine::Node& parent, engine::Vec2 at, float iconSize);
    void Show(std::span<const RewardTables::RewardPrize> prizes, int multiplier = 1);

private:
    std::array<engine::Node*, 3> items_{};
    std::array<engine::Node*, 3> icons_{};
    std::array<engine::Node*, 3> amounts_{};
    float step_ = 0.0f;
    engine::Vec2 at_{};
};

// Changes the picture a node already shows (made with UiKit::Picture or PictureBox).
void SetPictureKey(engine::Node& node, std::string_view key);

// Asks the ad interface for a rewarded video; `onRewarded` runs once it was watched to its
// end. No video to show: the error sound and a note saying so; false.
bool RequestRewardVideo(UIManager& ui, ERewardVideoSlot slot, std::function<void()> onRewarded);

}  // namespace orbalune
