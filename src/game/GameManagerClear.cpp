// The ends of a level: the clear sequence (gauge bonuses, the remaining shots fired off as bonus
// bubbles, stars, saving, the two offers, the clear window) and the fail sequence.

#include <algorithm>
#include <cstddef>
#include <string>

#include "board/BubblePictures.h"
#include "board/CellManager.h"
#include "board/DropBubbleControl.h"
#include "board/IBoardAudio.h"
#include "board/ResourceManager.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/store/PreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "services/SDKManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {

constexpr int kGaugeBonus = 1000;
// Bonus bubbles take a colour from the six plain ones.
constexpr int kBonusColors = 6;

}  // namespace

void GameManager::LevelClear() {
    ++levelClearCount;
    // The board may find the field empty again while the sequence runs; one clear per level.
    if (clear) {
        return;
    }
    clear = true;
    clearDataSaved_ = false;
    clearReward_ = false;
    if (runtime != nullptr) {
        clearHandle_ = runtime->sequences().StartSequence(this, ClearSequence());
    }
    ReportClearAchievements();
    // Any level counts, a daily-mission level too; a clear after a clear counts for the run.
    CountDailyMission(EDailyMission::CLEAR_LEVEL, 0, 1);
    if (m_bIsClearPrevLevel) {
        CountDailyMission(EDailyMission::CONTINOUS_CLEAR_LEVEL, 0, 1);
    }
    m_bIsClearPrevLevel = true;
    // The last shot's pops and this clear are stored before any window shows the result.
    FlushDailyMissionCounts();
}

void GameManager::ReportClearAchievements() {
    using AchievementTable::Measure;
    for (const Measure m : {Measure::LevelScore, Measure::LevelNumber, Measure::LevelHundred}) {
        if (const int a = AchievementTable::Reached(m, m == Measure::LevelScore ? score : level);
            a >= 0) {
            ReportAchievement(a);
        }
    }
    if (preferenceStore == nullptr) {
        return;
    }
    const long long total = static_cast<long long>(preferenceStore->Get(PrefKeys::kTotalScore)) +
                            static_cast<long long>(score);
    const auto stored = static_cast<std::int32_t>(std::min<long long>(total, INT32_MAX));
    preferenceStore->Set(PrefKeys::kTotalScore, stored);
    const int clears = preferenceStore->Get(PrefKeys::kClearCount) + 1;
    preferenceStore->Set(PrefKeys::kClearCount, clears);
    for (const auto& [m, value] :
         {std::pair{Measure::TotalScore, stored}, std::pair{Measure::ClearCount, clears}}) {
        if (const int a = AchievementTable::Reached(m, value); a >= 0) {
            ReportAchievement(a);
        }
    }
}

bool GameManager::ClearSequenceRunning() const {
    return runtime != nullptr && runtime->sequences().IsRunning(clearHandle_);
}

bool GameManager::ScoringBubblesFlying() const {
    if (cellManager == nullptr) {
        return false;
    }
    return cellManager->dropBubbleBusy.AnyShown(cellManager->dropBubblePool);
}

// Drives the launcher it points to.
// NOLINTNEXTLINE(readability-make-member-function-const)
void GameManager::FireBonusBubble(int color) {
    BubbleShooter& s = *bubbleShooter;
    --s.leftBubbleCount;
    // No free copy left: the shot still counts down, without a bubble or its points.
    DropBubbleControl* drop = cellManager != nullptr ? cellManager->FreeDropBubble() : nullptr;
    if (drop != nullptr) {
        drop->dropType = DropBubbleControl::kBonus;
        drop->colorNum_0 = color;
        drop->colorNum_1 = -1;
        drop->specialBubbleNumber[0] = -1;
        drop->specialBubbleNumber[1] = -1;
        drop->specialCount = -1;
        drop->blackHoleShown = false;
        drop->Show(s.ShooterPosition());
    }
    // The queue moves on: the current bubble shows the next one, the next a fresh colour.
    const int fresh = random != nullptr ? random->Range(0, kBonusColors) : 0;
    s.bubbleColorNum[0] = s.bubbleColorNum[1];
    s.bubbleColorNum[1] = fresh;
    if (s.resourceManager != nullptr) {
        SetPicture(s.bubbleSprite[0], s.resourceManager->Ball(s.bubbleColorNum[0]));
        SetPicture(s.bubbleSprite[1], s.resourceManager->Ball(fresh));
    }
    if (cellManager != nullptr && cellManager->audioManager != nullptr) {
        cellManager->audioManager->ShootSoundSoundPlay();
    }
}

engine::Sequence GameManager::ClearSequence() {
    if (uiManager != nullptr) {
        uiManager->currentWindow.clear();
        uiManager->clearPopupShown = true;
    }
    clear = true;
    if (runtime != nullptr) {
        runtime->sequences().StopSequence(ieShowGameClearWindow);
    }
    clearWindowStars = {};
    co_await engine::Wait(levelClearDelay);

    // A full gauge is worth 1000 and is emptied.
    for (int g = 0; g < 2; ++g) {
        auto& gauge = itemGaugeValue[static_cast<std::size_t>(g)];
        if (gauge >= 1.0f) {
            ScoreUp(kGaugeBonus);
            DisplayScoreUp(kGaugeBonus);
            gauge = 0.0f;
            DrawGauge(g);
            itemGaugeFullMask[static_cast<std::size_t>(g)] = false;
        }
    }

    // The shots left fly off as bonus bubbles, 500 each where they end.
    if (bubbleShooter != nullptr) {
        int color = bubbleShooter->bubbleColorNum[1];
        while (bubbleShooter->leftBubbleCount > 0) {
            FireBonusBubble(color);
            color = bubbleShooter->bubbleColorNum[1];
            co_await engine::Wait(levelClearShotDelay);
        }
        SetPicture(bubbleShooter->bubbleSprite[0], {});
        SetPicture(bubbleShooter->bubbleSprite[1], {});
    }
    // The banner has animated out by now.
    if (uiManager != nullptr) {
        uiManager->clearPopupShown = false;
    }
    co_await engine::Wait(levelClearDelay);
    // Stars go by the final score: the last bonus bubbles (0.8 s) and falling bubbles (1 s)
    // still score when they end.
    while (ScoringBubblesFlying()) {
        co_await engine::NextFrame();
    }

    ResultCalculate();
    // Stars of a clear only (a fail's stars earn nothing), outside the daily-mission levels.
    if (dailyMissionType == 0) {
        CountDailyMission(EDailyMission::COLLECT_STARS, 0, starCount);
        FlushDailyMissionCounts();
    }
    // Progress is kept as soon as the result is known, so that leaving the game on the clear
    // window loses nothing; the reward depends on this being a first clear, so it comes first.
    clearReward_ = CalaulateReward();
    SaveClearAndReward();

    if (dailyMissionType == 0 && preferenceStore != nullptr) {
        if (level % REWARD_BOX_LEVEL_DELTA == 0) {
            if (!preferenceStore->Get(PrefKeys::IsGetRewardBox(level))) {
                ShowRewardBoxWnd();
                co_return;
            }
        } else if (level % LUCKY_WHEEL_LEVEL_DELTA == 0 &&
                   !preferenceStore->Get(PrefKeys::IsGetLuckyWheel(level))) {
            ShowLuckyWheelWnd();
            co_return;
        }
    }
    ShowGameClearWindow();
}

void GameManager::ResultCalculate() {
    if (dailyMissionType > 0) {
        starCount = 0;
        return;
    }
    starCount = score > starScore[2] ? 3 : score > starScore[1] ? 2 : score > starScore[0] ? 1 : 0;
}

void GameManager::ShowGameClearWindow() {
    if (runtime == nullptr) {
        return;
    }
    runtime->sequences().StopSequence(ieShowGameClearWindow);
    ieShowGameClearWindow = runtime->sequences().StartSequence(this, ShowGameClearWindowSequence());
}

engine::Sequence GameManager::ShowGameClearWindowSequence() {
    while (uiManager != nullptr && uiManager->clearPopupShown) {
        co_await engine::Wait(levelClearDelay);
    }
    if (uiManager != nullptr) {
        uiManager->clearWindowShown = true;
    }
    co_await engine::Wait(levelClearDelay);
    co_await engine::Wait(levelClearDelay);
    for (int i = 0; i < starCount && i < 3; ++i) {
        clearWindowStars[static_cast<std::size_t>(i)] = true;
        co_await engine::Wait(levelClearDelay);
    }
    if (sdkManager != nullptr) {
        sdkManager->SendAnalytics_I_Scene_Clear();
    }
    if (uiManager != nullptr) {
        uiManager->OpenWindow("clear");
    }
    ORB_LOG("===== GAME CLEAR : " + std::to_string(level) + " =====");
}

void GameManager::ShowRewardBoxWnd() {
    if (runtime != nullptr) {
        runtime->sequences().StopSequence(offerHandle_);
        offerHandle_ = runtime->sequences().StartSequence(this, OfferSequence(true));
    }
}

void GameManager::ShowLuckyWheelWnd() {
    if (runtime != nullptr) {
        runtime->sequences().StopSequence(offerHandle_);
        offerHandle_ = runtime->sequences().StartSequence(this, OfferSequence(false));
    }
}

void GameManager::HandleClearFailWnd() {
    // The score label of the fail window reads score; the music belongs to the front end.
}

void GameManager::LevelFail() {
    if (uiManager != nullptr && uiManager->failWindowShown) {
        return;
    }
    m_bIsClearPrevLevel = false;
    FlushDailyMissionCounts();
    if (uiManager != nullptr) {
        uiManager->currentWindow.clear();
        uiManager->failPopupShown = false;
    }
    // The stars the score would earn, in a daily-mission level too.
    const int earned = score > starScore[2]   ? 3
                       : score > starScore[1] ? 2
                       : score > starScore[0] ? 1
                                              : 0;
    failWindowStars = {};
    for (int i = 0; i < earned; ++i) {
        failWindowStars[static_cast<std::size_t>(i)] = true;
    }
    ResultCalculate();
    // The fail popup has already held the screen; the window follows without a further pause.
    if (uiManager != nullptr) {
        uiManager->failWindowShown = true;
    }
    if (sdkManager != nullptr) {
        sdkManager->SendAnalytics_I_Scene_Fail();
    }
    if (uiManager != nullptr) {
        uiManager->OpenWindow("fail");
    }
    if (dailyMissionType == 0) {
        HandleClearFailWnd();
    }
}

}  // namespace orbalune
