// Rewards and coins: the one grant of every prize kind, the reward box after every 30th level
// and the reward wheel after every 15th, each prize paid and marked taken in one store write
// before it shows.

#include <algorithm>
#include <string>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "shooter/BubbleShooter.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {

using RewardTables::RewardPrize;

constexpr float kOfferDelay = 1.0f;

std::string RewardName(EReward reward) {
    switch (reward) {
        case EReward::COIN:
            return "Coin";
        case EReward::FREE_ROUND:
            return "FreeRound";
        default:
            return std::to_string(static_cast<int>(reward));
    }
}

}  // namespace

void GameManager::GrantReward(EReward reward, int amount) {
    if (amount == 0) {
        return;
    }
    ORB_LOG("Item : " + RewardName(reward) + " / Count : " + std::to_string(amount));
    switch (reward) {
        case EReward::BOMB:
        case EReward::RAINBOW:
        case EReward::LIGHTNING:
        case EReward::LASER:
            if (bubbleShooter != nullptr) {
                bubbleShooter->SpecialBubbleCountControl(static_cast<int>(reward), amount);
            } else if (preferenceStore != nullptr) {
                // A rig without a launcher still keeps the stock where the launcher reads it.
                const auto key = PrefKeys::SpecialBubbleItemCount(static_cast<int>(reward));
                const long long stock = static_cast<long long>(preferenceStore->Get(key)) + amount;
                preferenceStore->Set(key,
                                     static_cast<int>(std::clamp<long long>(stock, 0, INT32_MAX)));
            }
            break;
        case EReward::COIN:
            CoinUp(amount);
            break;
        case EReward::FREE_ROUND:
            FreeRoundUp(amount);
            break;
        default:
            ORB_WARN("no such reward: " + std::to_string(static_cast<int>(reward)));
            break;
    }
}

void GameManager::FreeRoundUp(int /*a_nAddCount*/) {
    // Free rounds are not played in this game: the prize keeps the count at nothing.
    freeRoundCount = 0;
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::kLeftFreeRoundTimes, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Reward box

int GameManager::GetCorrectStarCount(int a_nLevel) const {
    if (preferenceStore == nullptr || a_nLevel < 1) {
        return 0;
    }
    const int first =
        ((a_nLevel - 1) / RewardTables::kRewardBoxBlock) * RewardTables::kRewardBoxBlock + 1;
    int stars = 0;
    for (int l = first; l < first + RewardTables::kRewardBoxBlock; ++l) {
        // A stored count outside 0 to 3 is no count a clear writes.
        stars += std::clamp(preferenceStore->Get(PrefKeys::ClearStarCount(l)), 0, 3);
    }
    return stars;
}

int GameManager::GetRewardBoxQuality(int a_nLevel) const {
    const int stars = GetCorrectStarCount(a_nLevel);
    const auto& infos = RewardTables::REWARD_BOX_QUALITY_INFOS;
    // From the richest quality down: the first the stars reach.
    for (std::size_t i = infos.size(); i-- > 0;) {
        if (infos[i].stars <= stars) {
            return infos[i].quality;
        }
    }
    return 0;
}

int GameManager::GetRewardBoxMaxSelTimes(int a_nLevel) const {
    return RewardTables::RewardBoxPicks(GetRewardBoxQuality(a_nLevel)) +
           (rewardBoxVisit.videoWatched ? 1 : 0);
}

int GameManager::GetRewardBoxLeftSelTimes(int a_nLevel) const {
    return std::max(0, GetRewardBoxMaxSelTimes(a_nLevel) - rewardBoxVisit.picks);
}

bool GameManager::RewardBoxSelect(int box) {
    if (!rewardBoxWindowShown || box < 0 || box >= RewardTables::kRewardBoxCount) {
        return false;
    }
    RewardPrize& opened = rewardBoxVisit.opened[static_cast<std::size_t>(box)];
    if (opened.reward != EReward::NONE || GetRewardBoxLeftSelTimes(level) <= 0) {
        return false;
    }
    const auto& prizes = RewardTables::REWARD_BOX_REWARD_INFOS;
    const int draw = random != nullptr ? random->Range(0, static_cast<int>(prizes.size())) : 0;
    opened = prizes[static_cast<std::size_t>(draw)];
    ++rewardBoxVisit.picks;
    rewardBoxVisit.rewards[static_cast<std::size_t>(opened.reward)] += opened.amount;
    // Paid as the box opens, with the mark that the box was taken, in one write: a game killed
    // while the open box shows its prize keeps the prize, and collect only closes.
    if (preferenceStore == nullptr) {
        GrantReward(opened.reward, opened.amount);
        return true;
    }
    engine::PreferenceBatch batch(*preferenceStore);
    GrantReward(opened.reward, opened.amount);
    preferenceStore->Set(PrefKeys::IsGetRewardBox(level), true);
    return true;
}

void GameManager::OnWatch_RewardBox_RewardAds() {
    if (!rewardBoxWindowShown || rewardBoxVisit.videoWatched) {
        return;
    }
    rewardBoxVisit.videoWatched = true;
}

engine::Sequence GameManager::OfferSequence(bool rewardBox) {
    co_await engine::Wait(kOfferDelay);
    if (rewardBox) {
        rewardBoxVisit = {};
        rewardBoxWindowShown = true;
        co_return;
    }
    // The slot and the booster offered are drawn now; the stop only slows the wheel onto them.
    luckyWheelSlot =
        RewardTables::RewardWheelSlot(random != nullptr ? random->Range(0.0f, 100.0f) : 0.0f);
    m_nRewardLuckySpinSpecialNumber = random != nullptr ? random->Range(0, 4) : 0;
    luckyWheelState = LuckyWheelState::Spinning;
    luckyWheelWindowShown = true;
}

void GameManager::RewardBoxClose(bool collected) {
    if (!rewardBoxWindowShown) {
        return;
    }
    // Every pick was paid as it opened; collecting only leaves.
    rewardBoxWindowShown = false;
    if (collected && preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::IsGetRewardBox(level), true);
    }
    rewardBoxVisit = {};
    ShowGameClearWindow();
}

// ---------------------------------------------------------------------------------------------
// Reward wheel

bool GameManager::LuckyWheelStop() {
    if (!luckyWheelWindowShown || luckyWheelState != LuckyWheelState::Spinning) {
        return false;
    }
    luckyWheelState = LuckyWheelState::Stopping;
    return true;
}

void GameManager::LuckyWheelStopEnd() {
    if (!luckyWheelWindowShown || luckyWheelState != LuckyWheelState::Stopping) {
        return;
    }
    luckyWheelState = LuckyWheelState::Won;
    const RewardPrize prize =
        RewardTables::RewardWheelPrize(luckyWheelSlot, m_nRewardLuckySpinSpecialNumber);
    if (preferenceStore == nullptr) {
        GrantReward(prize.reward, prize.amount);
        return;
    }
    engine::PreferenceBatch batch(*preferenceStore);
    GrantReward(prize.reward, prize.amount);
    preferenceStore->Set(PrefKeys::IsGetLuckyWheel(level), true);
}

void GameManager::LuckyWheelTaken() {
    if (!luckyWheelWindowShown) {
        return;
    }
    // Taken before it came to rest (a player who skips the animation): it stops now.
    LuckyWheelStop();
    LuckyWheelStopEnd();
    luckyWheelWindowShown = false;
    luckyWheelState = LuckyWheelState::Idle;
    ShowGameClearWindow();
}

}  // namespace orbalune
