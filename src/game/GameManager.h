#pragma once

#include <array>
#include <memory>
#include <vector>

#include "common/CodeManager.h"
#include "game/GlobalDefine.h"

namespace orbalune {

namespace engine {
class PreferenceStore;
class Random;
}  // namespace engine

class CellControl;
class CollectBubbleControl;
class IAchievementReporter;
class ScoreLabel;

// The game-flow controller. For now it holds only the state and the small operations that the
// board reads and writes (score, combo, mission, hit points, cell groups, pools); the game-flow
// work completes it with level setup, the turn cycle, clear and fail.
class GameManager {
public:
    ORB_LOG_CLASS(GameManager);

    GameManager();
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;
    GameManager(GameManager&&) = delete;
    GameManager& operator=(GameManager&&) = delete;

    // --- collaborators ---
    engine::PreferenceStore* preferenceStore = nullptr;
    engine::Random* random = nullptr;
    // The two game-service adapters; each achievement goes to every one of them.
    std::vector<IAchievementReporter*> achievementReporters;

    // --- scene settings ---
    bool showLog = false;

    // --- level ---
    int level = 1;
    int gridSizeX = GlobalDefine::gridDefaultX;
    int gridSizeY = GlobalDefine::gridDefaultY;
    bool inGame = false;
    bool clear = false;
    bool isGameStarting = false;
    int coin = 0;
    EMission m_eMission = EMission::NONE;
    // Overlay specials the level summary lists for the current level; empty when the level has
    // no summary entry.
    std::vector<int> levelSummaryUsedSpecial_1;

    // --- score and combo ---
    int score = 0;
    int displayScore = 0;
    int comboCount = 0;
    bool comboCountUp = false;
    int popCount = 0;
    std::array<float, 2> itemGaugeValue{};

    // --- boss and treasure ---
    int m_nLeftHitCount = 0;
    int m_nMaxLeftHitCount = 0;
    // The hit-target panel (m_oHitTargetUIs) is shown.
    bool hitTargetUIsShown = false;
    // "Boss.Hit" triggers sent to the target animators, and target redraws.
    int bossHitTriggerCount = 0;
    int targetHPStateUpdates = 0;

    // --- cell groups of the level ---
    std::vector<CellControl*> curtainCellControlPool;
    std::vector<CellControl*> maskCellControlPool;
    std::vector<CellControl*> morphCellControlPool;
    std::vector<CellControl*> morphBombCellControlPool;
    std::vector<CellControl*> glueBombCellControlPool;
    std::vector<CellControl*> colorBombCellControlPool;
    std::vector<CellControl*> ufoCellControlPool;
    std::vector<CellControl*> counterCellControlPool;
    std::vector<CellControl*> cloudCellControlPool;

    // --- pools shared with the board ---
    std::vector<std::unique_ptr<ScoreLabel>> plusScorePool;
    std::vector<std::unique_ptr<CollectBubbleControl>> collectBubblePool;

    // --- what the launcher reads and writes ---
    // The turn is being processed; the guide line stays hidden.
    bool nextTurning = false;
    // Height above which a flying bubble has left the board.
    float roof = 4.0f;
    float previousBoomGauge = 0.0f;
    int m_nLeftRegenCount = 0;
    int m_nMaxLeftRegenCount = 0;
    // Booster whose tutorial runs (-1 none) and shots fired during it.
    int itemTutorialNum = -1;
    int tutorialShootCount = 0;

    // --- turn hand-over ---
    // Times the board handed the turn back, and the flag of the last hand-over.
    int nextTurnCount = 0;
    bool lastNextTurnFlag = false;

    // --- daily missions: pops and drops counted by kind and colour this level ---
    std::array<std::array<int, GlobalDefine::colorCount>, 2> bubbleMissionCounts{};

    // The first hidden label of plusScorePool, or null when all are shown.
    ScoreLabel* FreeScoreLabel();

    [[nodiscard]] bool IsHitTargetMission() const {
        return m_eMission == EMission::BOSS || m_eMission == EMission::TREASURE;
    }

    void ScoreUp(int num);
    void DisplayScoreUp(int num);
    void ComboCountUp();
    void ItemGaugeUp(int num, float value);
    void UpdateTargetHPState();
    void BossHit();
    void VibrationLight() {}
    void VibrationMedium() {}
    // The board hands the turn back here when a landing's pops are over.
    void NextTurn(bool isBoosterShot);
    void LevelClear();
    // A popped or dropped bubble advances every playable daily mission of that kind whose target
    // is one of its colours.
    void CountBubbleDailyMission(EDailyMission kind, int firstColor, int secondColor);
    // Reports an achievement to every game-service adapter.
    void ReportAchievement(int achievement);

    // Level-clear requests from the board's clear check.
    int levelClearCount = 0;
};

}  // namespace orbalune
