#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/CodeManager.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"
#include "engine/Vec2.h"
#include "game/GlobalDefine.h"
#include "game/HitTargetControl.h"
#include "level/IDailyMissionTypeSource.h"
#include "level/LevelRow.h"
#include "level/LevelSummary.h"

namespace orbalune {

namespace engine {
class Node;
class IHaptics;
class PreferenceStore;
class Random;
class Runtime;
class WallClock;
}  // namespace engine

class AudioManager;
class BubbleShooter;
class CellControl;
class CellMaker;
class CellManager;
class CollectBubbleControl;
class IAchievementReporter;
class ScoreLabel;
class UIManager;

// The game-flow controller of the game scene: start-up, level setup, the turn cycle, score,
// combo, stars and the booster gauges, and the ends of a level. Its timed steps are sequences
// of the scene's runtime; without a runtime (board and shooter rigs) counting and charging
// happen at once and a hand-over of the turn is only counted.
class GameManager : public IDailyMissionTypeSource {
public:
    ORB_LOG_CLASS(GameManager);

    GameManager();
    ~GameManager() override;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;
    GameManager(GameManager&&) = delete;
    GameManager& operator=(GameManager&&) = delete;

    // --- collaborators ---
    engine::PreferenceStore* preferenceStore = nullptr;
    engine::Random* random = nullptr;
    engine::Runtime* runtime = nullptr;
    const engine::WallClock* wallClock = nullptr;
    CellMaker* cellMaker = nullptr;
    CellManager* cellManager = nullptr;
    BubbleShooter* bubbleShooter = nullptr;
    UIManager* uiManager = nullptr;
    AudioManager* audioManager = nullptr;
    engine::IHaptics* haptics = nullptr;
    // The two game-service adapters; each achievement goes to every one of them.
    std::vector<IAchievementReporter*> achievementReporters;

    // --- scene settings ---
    bool showLog = false;
    int dailyMissionCountOverride = 0;
    bool allLevelOpen = false;
    bool itemUnlimited = false;
    // Test play and `sim --level-file`: the level is read from this file instead of the level
    // folder (empty: the level folder).
    std::filesystem::path levelFileOverride;

    // --- fixed delays (seconds) ---
    static constexpr float resetDelay = 0.3f;
    static constexpr float levelClearDelay = 0.4f;
    static constexpr float oneSecond = 1.0f;
    static constexpr float nextTurnDelay = 0.1f;
    static constexpr float nextTurnStartDelay = 0.2f;
    static constexpr float attackDelay = 0.5f;
    static constexpr float levelClearShotDelay = 0.06f;
    static constexpr char splitChar = ';';

    // --- start-up ---
    int levelCount = 0;
    int dailyMissionCount = 0;
    int todayMission = 0;
    int scrollLimit = 0;
    std::vector<LevelSummary> levelSummaries;
    std::string firstInstallDate;
    std::string abTestGroup;
    int playTime = 0;
    int playCount = 0;
    int freeRoundCount = 0;
    // The front end plays a daily-mission level (its type 1 to 4), 0 otherwise.
    int dailyMissionType = 0;
    // The level reader asks which daily-mission folder a daily level comes from.
    [[nodiscard]] int CurrentDailyMissionType() const override { return dailyMissionType; }

    // --- level ---
    int level = 1;
    int gridSizeX = GlobalDefine::gridDefaultX;
    int gridSizeY = GlobalDefine::gridDefaultY;
    bool inGame = false;
    bool clear = false;
    bool goToNextLevel = false;
    bool isGameStarting = false;
    int coin = 0;
    int levelDifficulty = 0;
    int rewardCoin = 0;
    std::array<int, 4> rewardItem{};
    std::array<bool, 5> itemUseAble{};
    std::vector<std::string> cellData;
    std::vector<LevelRow> levelData;
    std::vector<LevelRow> summaryData;
    std::vector<int> usedSpecialNum_0;
    std::vector<int> usedSpecialNum_1;
    EMission m_eMission = EMission::NONE;
    int m_nATKCount = 0;
    // Mean position of the hit-target cells.
    engine::Vec2 hitTargetPosition{};
    // Last trigger sent to the two target animators.
    std::string targetAnimatorTrigger = "Boss.Idle";
    // Overlay specials the level summary lists for the current level; empty when the level has
    // no summary entry.
    std::vector<int> levelSummaryUsedSpecial_1;
    // Why the last LevelSet refused its level: the file and the first fault; empty when it
    // started.
    std::string levelRefusal;

    // --- score and combo ---
    int score = 0;
    int displayScore = 0;
    int comboCount = 0;
    bool comboCountUp = false;
    int popCount = 0;
    std::array<float, 2> itemGaugeValue{};
    int maxScore = 0;
    std::array<int, 3> starScore{};
    std::array<bool, 3> starGet{};
    int introStarNum = -1;
    int starCount = 0;
    // Top stars showing the filled sprite; star marks on the score gauge (0.1 to 0.9).
    std::array<bool, 3> topStarFilled{};
    std::array<float, 3> starMarkPosition{};
    // The score gauge's fill and what the score label shows.
    float scoreGaugeFill = 0.0f;
    std::string scoreLabelText = "0";
    std::string comboLabelText;
    // Per gauge: the drawn fill, the "full" mask over the booster button, the pointing hand.
    std::array<float, 2> itemGaugeFill{};
    std::array<bool, 2> itemGaugeFullMask{};
    std::array<bool, 2> itemGaugeHand{};
    bool boomPopupShown = false;
    // Star effects flying to the top bar, and their targets (scene nodes; may be null).
    std::array<engine::Node*, 3> starEffect{};
    std::array<engine::Node*, 3> starTarget{};

    // --- boss and treasure ---
    int m_nLeftHitCount = 0;
    int m_nMaxLeftHitCount = 0;
    // The hit-target panel (m_oHitTargetUIs) is shown.
    bool hitTargetUIsShown = false;
    // The panel's pictures, bar and label.
    HitTargetControl hitTargetControl;
    // "Boss.Hit" triggers sent to the target animators, and target redraws.
    int bossHitTriggerCount = 0;
    int targetHPStateUpdates = 0;

    // --- cell groups of the level ---
    std::array<std::vector<CellControl*>, GlobalDefine::webGroupCount> webCellControlPool;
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

    // --- turn cycle ---
    int webCount = 0;
    std::array<bool, GlobalDefine::webGroupCount> webTranslated{};
    bool plusBubble = false;
    int moveMoreCount = 0;
    bool rewardPlusShoot = false;
    // Continue offer panel shown (moveMoreCount at the time), -1 none.
    int continueOfferPanel = -1;
    bool continueRewardButtonShown = false;

    // --- clear and fail ---
    bool m_bIsClearPrevLevel = false;
    // Stars shown in the clear and the fail window.
    std::array<bool, 3> clearWindowStars{};
    std::array<bool, 3> failWindowStars{};
    // The offers after a first clear of every 30th / 15th level, until taken or left.
    bool rewardBoxWindowShown = false;
    bool luckyWheelWindowShown = false;
    static constexpr int REWARD_BOX_LEVEL_DELTA = 30;
    static constexpr int LUCKY_WHEEL_LEVEL_DELTA = 15;

    // --- turn hand-over ---
    // Times the board handed the turn back, and the flag of the last hand-over.
    int nextTurnCount = 0;
    bool lastNextTurnFlag = false;

    // --- daily missions: pops and drops counted by kind and colour this level ---
    std::array<std::array<int, GlobalDefine::colorCount>, 2> bubbleMissionCounts{};
    // Boosters used this level, by booster number (item-use missions count bombs and lasers).
    std::array<int, 4> itemUseMissionCounts{};
    void CountItemUseDailyMission(int booster) {
        if (booster >= 0 && booster < static_cast<int>(itemUseMissionCounts.size())) {
            ++itemUseMissionCounts[static_cast<std::size_t>(booster)];
        }
    }

    // The first hidden label of plusScorePool, or null when all are shown.
    ScoreLabel* FreeScoreLabel();

    // ---- start-up and level setup (GameManager.cpp, GameManagerLevelSet.cpp)
    // The start-up steps of the scene's creation; the board build must have been started.
    void Start();
    void Initialize();
    void ABTestInit();
    void SetLevelCount();
    void SetLevelSummary();
    void DeviceLocaleCheck();
    void SDKInit();
    void GameStart();
    void DailyMissionStart(int a_nMissionType);
    // The start of play: the main canvas closes behind the screen fade; "game_ready" opens.
    void CloseMainCanvas();
    void DelayReset();
    void Reset();
    // False when the level cannot be played (logged, and kept in levelRefusal); the level is
    // then left.
    bool LevelSet(int num);
    void LevelInitialize();
    void GameEnd();
    // The start popup's play: the tutorial check, then play.
    void TutorialOpen();
    [[nodiscard]] const LevelSummary* SummaryOf(int num) const;

    // ---- turn cycle (GameManagerTurn.cpp)
    void PlusBubbleWindowOpen();
    // The continue offer's buy button; false when the balance does not cover the price.
    bool PlusShootBubbleCoin();
    void PlusShootBubbleReward();
    // The continue offer's close button.
    void PlusBubbleWindowClose();
    [[nodiscard]] bool TurnRunning() const;

    // ---- clear and fail (GameManagerClear.cpp)
    void ResultCalculate();
    // The fail popup has run: the fail window follows.
    void LevelFail();
    [[nodiscard]] bool ClearSequenceRunning() const;
    // The clear window slides in with its stars; also where the two offers lead when closed.
    void ShowGameClearWindow();
    void HandleClearFailWnd();
    void TotalStarAchievementCheck(int totalStar);
    void ShowRewardBoxWnd();
    void ShowLuckyWheelWnd();
    // Leaving the reward box (collected: its prizes were taken) and taking the wheel's prize;
    // both lead on to the clear window.
    void RewardBoxClose(bool collected);
    void LuckyWheelTaken();
    // The clear and fail windows' buttons (GameManagerResult.cpp): leave for the map, play the
    // level again, or go on to the next one; the screen fade then starts the level.
    void CloseClearWindow();
    void Retry();
    void NextLevel();
    void CloseFailWindow();
    void SaveClearData();
    // Shows what a first clear of the level gives; true when there is something.
    bool CalaulateReward();
    void RewardCollect();

    // ---- score (GameManagerScore.cpp)
    void StarIntro(int num);
    // Redraws the score label and gauge from displayScore.
    void DrawScore();
    void CoinUp(int addCount);

    [[nodiscard]] bool IsHitTargetMission() const {
        return m_eMission == EMission::BOSS || m_eMission == EMission::TREASURE;
    }

    void ScoreUp(int num);
    void DisplayScoreUp(int num);
    void ComboCountUp();
    void ItemGaugeUp(int num, float value);
    void UpdateTargetHPState();
    void BossHit();
    // Feedback through the haptics service when the vibration setting is on.
    void VibrationLight();
    void VibrationMedium();
    void VibrationSuccess();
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

private:
    engine::Sequence DelayStart();
    engine::Sequence PlayTimeUpdate();
    engine::Sequence FirstStart();
    engine::Sequence DelayResetSequence();
    engine::Sequence TurnSequence(bool delay);
    engine::Sequence TargetAttack();
    engine::Sequence DisplayScoreSequence(int num);
    engine::Sequence ItemGaugeSequence(int num, float value);
    engine::Sequence StarIntroSequence(int num);
    engine::Sequence ClearSequence();
    engine::Sequence ShowGameClearWindowSequence();
    engine::Sequence OfferSequence(bool rewardBox);
    void FireBonusBubble(int color);
    [[nodiscard]] bool ScoringBubblesFlying() const;
    void ReportClearAchievements();
    void DrawGauge(int num);
    void SetGaugeHand(int num);
    void GiveContinue();
    void SetTargetTrigger(std::string_view trigger);

    // End-of-turn actions of the special bubbles, in one place (GameManagerSpecials.cpp).
    void WebGroupCheck(CellControl& cell, int group);
    void WebTranslate(CellControl& cell, int group);
    void CounterCountDown(CellControl& cell);
    void CloudAloneCheck(CellControl& cell);
    void CurtainChange(CellControl& cell);
    void MaskChange(CellControl& cell);
    void MorphChange(CellControl& cell);
    void MorphBombFire(CellControl& cell);
    void GlueBombFire(CellControl& cell);
    void ColorBombFire(CellControl& cell);
    void UfoFire(CellControl& cell);
    // The target's strike: picks up to count normal bubbles and turns them into mystery
    // bubbles.
    void PickAttackBubbles(int count, std::vector<CellControl*>& picked);
    void StrikeMystery(CellControl& cell);

    engine::SequenceHandle resetHandle_;
    engine::SequenceHandle turnHandle_;
    engine::SequenceHandle clearHandle_;
    engine::SequenceHandle ieShowGameClearWindow;
    engine::SequenceHandle offerHandle_;
    // Progress of this clear was saved when the clear window came up, and whether it brought a
    // reward (decided before the save, as it depends on the level being a first clear).
    bool clearDataSaved_ = false;
    bool clearReward_ = false;
    std::array<engine::SequenceHandle, 3> starHandles_{};
    std::vector<CellControl*> attackPicked_;
};

}  // namespace orbalune
