#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/PoolBusyList.h"
#include "common/CodeManager.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"
#include "engine/Vec2.h"
#include "game/GlobalDefine.h"
#include "game/HitTargetControl.h"
#include "game/MissionInfoTable.h"
#include "game/RewardTables.h"
#include "level/IDailyMissionTypeSource.h"
#include "level/LevelRow.h"
#include "level/LevelSummary.h"

namespace orbalune {

namespace engine {
class IDevice;
class Node;
class IHaptics;
class PreferenceStore;
class Random;
class Runtime;
class WallClock;
}  // namespace engine

class ATTManager;
class AdManager;
class AudioManager;
class BubbleShooter;
class CellControl;
class CellMaker;
class CellManager;
class CollectBubbleControl;
class AndroidGamesServiceManager;
class IAchievementReporter;
class SDKManager;
class PushManager;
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
    // The device's region decides the consent windows; null: no region.
    const engine::IDevice* device = nullptr;
    SDKManager* sdkManager = nullptr;
    ATTManager* attManager = nullptr;
    // The services (GameManagerServices.cpp); null ones are skipped.
    AdManager* adManager = nullptr;
    PushManager* pushManager = nullptr;
    // The two game-service adapters; each achievement goes to every one of them.
    std::vector<IAchievementReporter*> achievementReporters;
    // The Android adapter also signs in and shows the service's screens.
    AndroidGamesServiceManager* androidGamesService = nullptr;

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
    // The shown items of the two pools above.
    PoolBusyList plusScoreBusy;
    PoolBusyList collectBubbleBusy;

    // --- what the launcher reads and writes ---
    // The turn is being processed; the guide line stays hidden.
    bool nextTurning = false;
    // Height above which a flying bubble has left the board.
    float roof = 4.0f;
    float previousBoomGauge = 0.0f;
    int m_nLeftRegenCount = 0;
    int m_nMaxLeftRegenCount = 0;
    // Booster whose tutorial runs (-1 none, -2 from the level start to the check) and shots
    // fired during it.
    int itemTutorialNum = -1;
    int tutorialShootCount = 0;

    // --- tutorials (GameManagerTutorial.cpp) ---
    static constexpr int BOSS_TUTORIAL_NUM = 5;
    static constexpr int TREASURE_TUTORIAL_NUM = 6;
    static constexpr int TARGET_TUTORIAL_NUM = 7;
    // The bubble tutorial on screen: 0 base special, 1 overlay special, -1 none; its number.
    int specialNum = -1;
    int tutorialNum = -1;
    // The booster tutorial's follow-up popup (pointing at the booster button) is up.
    bool isShowItemTutorialPopup = false;
    // Per booster (bomb, rainbow, lightning, laser): its tutorial panel, its pointing hand over
    // the booster button and its tutorial counter.
    std::array<bool, 4> itemTutorialPanelShown{};
    std::array<bool, 4> tutorialHandShown{};
    std::array<bool, 4> itemTutorialCounterShown{};
    // The level tutorial boxes of levels 1 to 3 (gone with the first touch).
    std::array<bool, 3> levelTutorialBoxShown{};

    // --- turn cycle ---
    int webCount = 0;
    std::array<bool, GlobalDefine::webGroupCount> webTranslated{};
    bool plusBubble = false;
    int moveMoreCount = 0;
    // Continues for coins one level offers.
    static constexpr int kMaxContinues = 4;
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

    // --- daily missions (GameManagerDailyMission.cpp) ---
    static constexpr int MAX_NUM_PLABLE_DAILY_MISSIONS = 3;
    // Collections that pay in one day; the 13th and later pay nothing.
    static constexpr int kMaxDailyMissionRewards = 12;
    static constexpr int kDailyMissionMinCoin = 3;
    static constexpr int kDailyMissionMaxCoin = 15;
    // Slot 0 to 2: (mission id, ERewardType), (-1, -1) when empty.
    std::array<std::pair<int, int>, MAX_NUM_PLABLE_DAILY_MISSIONS> m_oPlayableDailyMissionInfos{
        {{-1, -1}, {-1, -1}, {-1, -1}}};
    // Boosters used this level, by booster number (item-use missions count bombs and lasers).
    std::array<int, 4> itemUseMissionCounts{};
    void CountItemUseDailyMission(int booster);
    // What one collection of a completed mission gave (or why nothing).
    struct DailyMissionReward {
        bool granted = false;
        // Why nothing was granted: not complete, no such slot, or the day's cap.
        std::string refusal;
        ERewardType rewardType = ERewardType::NONE;
        int coins = 0;
        int booster = -1;
        int items = 0;
        int freeRounds = 0;
    };
    // The table, read on first use.
    [[nodiscard]] const MissionInfoTable& missionInfoTable() const;
    // Once per start and when the date may have changed: a new local date renews the missions,
    // their progress, the collected count and the day's daily-mission level.
    void DailyMissionDayCheck();
    [[nodiscard]] int GetDailyMissionCount(int a_nMissionID) const;
    void SetDailyMissionCount(int a_nMissionID, int a_nCount);
    void AddDailyMissionCount(int a_nMissionID, int a_nCount);
    [[nodiscard]] std::pair<int, int> GetPlayableDailyMissionInfo(int a_nIdx) const;
    void SetPlayableDailyMissionInfo(int a_nIdx, std::pair<int, int> info);
    [[nodiscard]] int FindPlayableDailyMissionID(int a_nStartIdx);
    // An event of play: every slot whose mission is of this kind (and, for pops, drops and item
    // use, of this target) advances. Counts wait in memory until the turn ends.
    void CountDailyMission(EDailyMission kind, int target, int add);
    // The counts of this turn into the store, in one write.
    void FlushDailyMissionCounts();
    [[nodiscard]] bool IsDailyMissionComplete(int a_nIdx);
    [[nodiscard]] bool AnyDailyMissionComplete();
    [[nodiscard]] int DailyMissionRewardsCollected() const;
    // Grants slot idx's reward and replaces its mission, all in one write, before anything shows
    // it; a slot not complete or past the day's cap gives nothing and says why.
    DailyMissionReward CollectDailyMission(int a_nIdx);
    // Starts today's daily-mission level of a type 1 to 4 from the daily-missions window; false
    // with the reason when there is none.
    bool CanStartDailyMissionLevel(int a_nMissionType, std::string* why) const;

    // The first hidden label of plusScorePool, or null when all are shown.
    ScoreLabel* FreeScoreLabel();
    // The first hidden bubble of collectBubblePool, or null when all are shown.
    CollectBubbleControl* FreeCollectBubble();

    // ---- start-up and level setup (GameManager.cpp, GameManagerLevelSet.cpp)
    // The start-up steps of the scene's creation; the board build must have been started.
    void Start();
    void Initialize();
    void ABTestInit();
    void SetLevelCount();
    void SetLevelSummary();
    // ---- consent (GameManagerConsent.cpp)
    // The region the consent windows follow: the device's two-letter code, empty when unknown.
    [[nodiscard]] std::string Region() const;
    void DeviceLocaleCheck();
    // The Korean window's confirm: only with both agreements ticked.
    void GDPRCheckKO();
    // The European window's accept.
    void GDPRCheckEU();
    void SDKInit();
    // The Korean window's two agreement toggles, and the two windows' flags.
    std::array<bool, 2> agreementToggles{};
    bool gdprKoShown = false;
    bool gdprEuShown = false;
    // The services' own start-up steps beside the hub's (GameManagerServices.cpp).
    void ServicesInitialize();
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
    // ---- tutorials (GameManagerTutorial.cpp)
    // The start popup's play: a booster tutorial, else a bubble tutorial, else play.
    void TutorialOpen();
    bool ItemTutorialCheck();
    bool BubbleTutorialCheck();
    // The bubble tutorial window's confirm button: remembers it for good.
    void TutorialShowed();
    void NextTutorialCheck();
    void ItemTutorialSplash();
    void ItemTutorialPopupHide();
    void ItemTutorialPopupGone();
    // A shot during a booster tutorial; past three without the booster the hand points again.
    void TutorialShotCounted();
    // Hides the level tutorial boxes, the hands, the counters and the booster panels.
    void HideTutorials();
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
    // Leaving the reward box (its picks were paid as they opened) and taking the wheel's prize
    // (spun to its end first when it still turns); both lead on to the clear window.
    void RewardBoxClose(bool collected);
    void LuckyWheelTaken();

    // ---- rewards and coins (GameManagerRewards.cpp)
    // The one way a prize reaches the player: boosters to their stock, coins to the balance,
    // free rounds through FreeRoundUp.
    void GrantReward(EReward reward, int amount);
    void FreeRoundUp(int a_nAddCount);
    [[nodiscard]] int GetCorrectStarCount(int a_nLevel) const;
    [[nodiscard]] int GetRewardBoxQuality(int a_nLevel) const;
    [[nodiscard]] int GetRewardBoxMaxSelTimes(int a_nLevel) const;
    [[nodiscard]] int GetRewardBoxLeftSelTimes(int a_nLevel) const;
    // Opens box i of the reward box with a drawn prize, paid and the box marked taken in one
    // write before it shows; false when no pick is left, the box is open already or the window
    // is not up.
    bool RewardBoxSelect(int box);
    // The reward video was watched to its end: one more pick (once a visit).
    void OnWatch_RewardBox_RewardAds();
    // One visit of the reward box: what each box showed, the picks made, the prizes by kind.
    struct RewardBoxVisit {
        bool videoWatched = false;
        int picks = 0;
        std::array<RewardTables::RewardPrize, RewardTables::kRewardBoxCount> opened{};
        std::array<int, static_cast<std::size_t>(EReward::MAX_VAL)> rewards{};
    };
    RewardBoxVisit rewardBoxVisit;
    // The reward wheel after a clear: turning, stopping on the slot drawn at its start, or at
    // rest with its prize paid.
    enum class LuckyWheelState { Idle, Spinning, Stopping, Won };
    LuckyWheelState luckyWheelState = LuckyWheelState::Idle;
    int luckyWheelSlot = 0;
    int m_nRewardLuckySpinSpecialNumber = 0;
    // The stop button: the wheel starts to slow down; false when it is not turning.
    bool LuckyWheelStop();
    // The wheel has come to rest: its prize is paid and the offer marked taken, in one write,
    // before the prize shows. Once only.
    void LuckyWheelStopEnd();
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
    // Saves a clear's progress and pays its reward (when due) in one store write.
    void SaveClearAndReward();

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
    // The combo label for a count: "3 COMBO!" or the chosen language's own form.
    [[nodiscard]] std::string ComboText(int count) const;
    static constexpr std::string_view kComboPattern = "{0} COMBO!";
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
    // The settings' achievements entry: the games service's achievements screen (signing in
    // first when needed).
    void AchievementOpen();

    // Level-clear requests from the board's clear check.
    int levelClearCount = 0;

private:
    engine::Sequence DelayStart();
    engine::Sequence PlayTimeUpdate();
    engine::Sequence FirstStart();
    // The end of the start-up: the analytics and ads services, then the games service.
    void StartServices();
    engine::Sequence DelayResetSequence();
    engine::Sequence TurnSequence(bool delay);
    engine::Sequence TargetAttack();
    engine::Sequence DisplayScoreSequence(int num);
    void TakePassedStars();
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
    // Daily-mission counts of this turn not yet in the store, by mission id.
    std::map<int, int> pendingDailyMissionCounts_;
    // Read on first use, from a const reader too.
    mutable MissionInfoTable missionInfoTable_;
    void ReplaceDailyMission(int a_nIdx);
    [[nodiscard]] int RandomRange(int minInclusive, int maxExclusive) const;
    std::array<engine::SequenceHandle, 3> starHandles_{};
    // Raised at each level start: counts of the display begun before it end.
    int displayGeneration_ = 0;
    std::vector<CellControl*> attackPicked_;
};

}  // namespace orbalune
