// The ends of a level, as far as the turn cycle leads into them: the clear sequence up to the
// clear window, and the fail window.

#include <algorithm>

#include "board/CellManager.h"
#include "engine/Runtime.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "shooter/BubbleShooter.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {
constexpr int kGaugeBonus = 1000;
constexpr int kShotBonus = 500;
}  // namespace

void GameManager::LevelClear() {
    ++levelClearCount;
    clear = true;
    if (runtime != nullptr && !runtime->sequences().IsRunning(clearHandle_)) {
        clearHandle_ = runtime->sequences().StartSequence(this, ClearSequence());
    }
    m_bIsClearPrevLevel = true;
}

bool GameManager::ClearSequenceRunning() const {
    return runtime != nullptr && runtime->sequences().IsRunning(clearHandle_);
}

engine::Sequence GameManager::ClearSequence() {
    if (uiManager != nullptr) {
        uiManager->currentWindow.clear();
        uiManager->clearPopupShown = true;
    }
    clear = true;
    co_await engine::Wait(levelClearDelay);
    // A full gauge is worth 1000 and is emptied.
    for (int g = 0; g < 2; ++g) {
        auto& gauge = itemGaugeValue[static_cast<std::size_t>(g)];
        if (gauge >= 1.0f) {
            ScoreUp(kGaugeBonus);
            DisplayScoreUp(kGaugeBonus);
            gauge = 0.0f;
            DrawGauge(g);
        }
    }
    // The shots left fly off for 500 each.
    if (bubbleShooter != nullptr) {
        while (bubbleShooter->leftBubbleCount > 0) {
            --bubbleShooter->leftBubbleCount;
            ScoreUp(kShotBonus);
            DisplayScoreUp(kShotBonus);
            co_await engine::Wait(levelClearShotDelay);
        }
    }
    co_await engine::Wait(levelClearDelay);
    ResultCalculate();
    // The clear window: the popup banner has gone, the window slides in, then its stars.
    if (uiManager != nullptr) {
        uiManager->clearPopupShown = false;
        uiManager->clearWindowShown = true;
    }
    co_await engine::Wait(levelClearDelay);
    co_await engine::Wait(levelClearDelay);
    for (int i = 0; i < starCount; ++i) {
        co_await engine::Wait(levelClearDelay);
    }
    if (uiManager != nullptr) {
        uiManager->OpenWindow("clear");
    }
    ORB_LOG("===== GAME CLEAR : " + std::to_string(level) + " =====");
}

void GameManager::ResultCalculate() {
    if (dailyMissionType > 0) {
        starCount = 0;
        return;
    }
    starCount = score > starScore[2] ? 3 : score > starScore[1] ? 2 : score > starScore[0] ? 1 : 0;
}

void GameManager::LevelFail() {
    m_bIsClearPrevLevel = false;
    ResultCalculate();
    if (uiManager != nullptr) {
        uiManager->failPopupShown = false;
        uiManager->failWindowShown = true;
        uiManager->OpenWindow("fail");
    }
}

}  // namespace orbalune
