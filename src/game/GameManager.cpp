#include "game/GameManager.h"

#include <algorithm>

#include "board/CollectBubbleControl.h"
#include "board/IAchievementReporter.h"
#include "board/ScoreLabel.h"

namespace orbalune {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

ScoreLabel* GameManager::FreeScoreLabel() {
    for (const auto& label : plusScorePool) {
        if (label->IsFree()) {
            return label.get();
        }
    }
    return nullptr;
}

void GameManager::ScoreUp(int num) {
    score += num;
}

// The counting animation over frames belongs to the game flow; the total is what the board
// reports.
void GameManager::DisplayScoreUp(int num) {
    displayScore += num;
}

// One combo step per shot; the shooter clears comboCountUp when it fires.
void GameManager::ComboCountUp() {
    if (comboCountUp) {
        return;
    }
    comboCountUp = true;
    ++comboCount;
    if (itemGaugeValue[1] < 1.0f) {
        ItemGaugeUp(1, 0.15f);
    }
    if (comboCount >= 30) {
        ReportAchievement(61);
    } else if (comboCount >= 20) {
        ReportAchievement(60);
    } else if (comboCount >= 10) {
        ReportAchievement(59);
    } else if (comboCount >= 5) {
        ReportAchievement(58);
    }
}

// The charge is added at once here; the game flow draws it over frames.
void GameManager::ItemGaugeUp(int num, float value) {
    if (num < 0 || num > 1) {
        return;
    }
    float& gauge = itemGaugeValue[static_cast<std::size_t>(num)];
    if (gauge >= 1.0f) {
        return;
    }
    gauge += value;
    if (gauge > 0.97f) {
        gauge = 1.0f;
    }
}

void GameManager::UpdateTargetHPState() {
    m_nLeftHitCount = std::max(0, m_nLeftHitCount);
    ++targetHPStateUpdates;
}

void GameManager::BossHit() {
    ++bossHitTriggerCount;
}

void GameManager::NextTurn(bool isBoosterShot) {
    ++nextTurnCount;
    lastNextTurnFlag = isBoosterShot;
}

void GameManager::LevelClear() {
    clear = true;
    ++levelClearCount;
}

void GameManager::CountBubbleDailyMission(EDailyMission kind, int firstColor, int secondColor) {
    std::size_t k = 0;
    if (kind == EDailyMission::BUBBLE_POP) {
        k = 0;
    } else if (kind == EDailyMission::BUBBLE_DROP) {
        k = 1;
    } else {
        return;
    }
    auto& counts = bubbleMissionCounts[k];
    // A mission whose target is either colour advances once.
    if (firstColor >= 0 && firstColor < GlobalDefine::colorCount) {
        ++counts[static_cast<std::size_t>(firstColor)];
    }
    if (secondColor != firstColor && secondColor >= 0 && secondColor < GlobalDefine::colorCount) {
        ++counts[static_cast<std::size_t>(secondColor)];
    }
}

void GameManager::ReportAchievement(int achievement) {
    for (IAchievementReporter* reporter : achievementReporters) {
        if (reporter != nullptr) {
            reporter->ReportAchievement(achievement);
        }
    }
}

}  // namespace orbalune
