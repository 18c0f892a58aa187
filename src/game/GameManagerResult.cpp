// Leaving a finished level: the clear and fail windows' buttons, the progress a clear saves and
// the reward of a first clear.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "board/IAchievementReporter.h"
#include "engine/store/PreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "shooter/BubbleShooter.h"
#include "ui/UIManager.h"

namespace orbalune {

bool GameManager::CalaulateReward() {
    const bool anything = rewardCoin != 0 || std::any_of(rewardItem.begin(), rewardItem.end(),
                                                         [](int count) { return count != 0; });
    if (!anything) {
        return false;
    }
    if (dailyMissionType > 0) {
        return true;
    }
    return preferenceStore != nullptr && preferenceStore->Get(PrefKeys::kClearLevel) < level;
}

void GameManager::RewardCollect() {
    if (rewardCoin != 0) {
        ORB_LOG("Item : Coin / Count : " + std::to_string(rewardCoin));
        CoinUp(rewardCoin);
    }
    for (std::size_t i = 0; i < rewardItem.size(); ++i) {
        if (rewardItem[i] != 0) {
            ORB_LOG("Item : " + std::to_string(i) + " / Count : " + std::to_string(rewardItem[i]));
            if (bubbleShooter != nullptr) {
                bubbleShooter->SpecialBubbleCountControl(static_cast<int>(i), rewardItem[i]);
            }
        }
    }
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void GameManager::SaveClearData() {
    if (preferenceStore == nullptr) {
        return;
    }
    if (dailyMissionType > 0) {
        // The daily levels keep their own clear flags, one per type.
        if (dailyMissionType <= static_cast<int>(PrefKeys::kIsClearMission.size())) {
            const auto& key =
                PrefKeys::kIsClearMission[static_cast<std::size_t>(dailyMissionType - 1)];
            ORB_LOG("Daily : " + std::string(key.name));
            preferenceStore->Set(key, true);
        }
        return;
    }
    ORB_LOG("Level : " + std::to_string(level));
    if (preferenceStore->Get(PrefKeys::kClearLevel) < level) {
        preferenceStore->Set(PrefKeys::kClearLevel, level);
    }
    const auto stars = PrefKeys::ClearStarCount(level);
    if (preferenceStore->Get(stars) < starCount) {
        preferenceStore->Set(stars, starCount);
    }
    // Every clear adds its stars, replays included.
    const int totalStar = preferenceStore->Get(PrefKeys::kTotalStar) + starCount;
    preferenceStore->Set(PrefKeys::kTotalStar, totalStar);
    TotalStarAchievementCheck(totalStar);
    for (IAchievementReporter* reporter : achievementReporters) {
        if (reporter != nullptr) {
            reporter->ReportBestStar(totalStar);
        }
    }
}

void GameManager::TotalStarAchievementCheck(int totalStar) {
    if (const int a = AchievementTable::Reached(AchievementTable::Measure::TotalStars, totalStar);
        a >= 0) {
        ReportAchievement(a);
    }
}

void GameManager::SaveClearAndReward() {
    // The level's reward goes into the store with the progress that ends the level, in one
    // write: a game killed on the clear window has lost neither (the next clear of the level is
    // no first clear and pays nothing).
    std::optional<engine::PreferenceBatch> batch;
    if (preferenceStore != nullptr) {
        batch.emplace(*preferenceStore);
    }
    SaveClearData();
    if (clearReward_) {
        RewardCollect();
    }
    clearDataSaved_ = true;
}

void GameManager::CloseClearWindow() {
    // The clear sequence normally saved already; a window closed before that saves now, once.
    if (clear && !clearDataSaved_) {
        clearReward_ = CalaulateReward();
        SaveClearAndReward();
    }
    // The reward was paid with the clear; its window shows what came.
    const bool reward = clearReward_;
    clearReward_ = false;
    if (uiManager != nullptr) {
        uiManager->clearWindowShown = false;
    }
    if (reward && uiManager != nullptr && !goToNextLevel) {
        uiManager->rewardWindowShown = true;
        uiManager->OpenWindow("reward");
    } else {
        if (uiManager != nullptr) {
            uiManager->blackShown = true;
            uiManager->openMainCanvas = true;
            uiManager->BlackOnOff();
        }
        GameEnd();
    }
    dailyMissionType = 0;
}

void GameManager::Retry() {
    goToNextLevel = true;
    CloseClearWindow();
}

void GameManager::NextLevel() {
    goToNextLevel = true;
    CloseClearWindow();
    level += 1;
}

void GameManager::CloseFailWindow() {
    dailyMissionType = 0;
    if (uiManager != nullptr) {
        uiManager->failWindowShown = false;
        uiManager->blackShown = true;
        uiManager->openMainCanvas = true;
        uiManager->BlackOnOff();
    }
    GameEnd();
}

}  // namespace orbalune
