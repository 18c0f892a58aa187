// Start-up of the game scene, the level start and its reset, and the exit from a level.

#include "game/GameManager.h"

#include <algorithm>
#include <cstdio>

#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/CollectBubbleControl.h"
#include "board/IAchievementReporter.h"
#include "board/ScoreLabel.h"
#include "editor/EditorStatic.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/WallClock.h"
#include "engine/scene/Node.h"
#include "engine/services/IHaptics.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "level/LevelSummaryReader.h"
#include "services/AndroidGamesServiceManager.h"
#include "services/SDKManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace orbalune {

GameManager::GameManager() = default;

GameManager::~GameManager() {
    // Only this manager's own registration is withdrawn; if another one has registered since, it
    // stays.
    if (CSVReader::gameManager == this) {
        CSVReader::gameManager = nullptr;
    }
    if (runtime != nullptr) {
        // The sequences use this object's members between their waits, so they must end before the
        // members go.
        runtime->sequences().StopAll(this);
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up

void GameManager::Start() {
    ORB_LOG("Game Name : Orbalune / Identifier : com.orbalune.game");
    Initialize();
    engine::PreferenceStore* store = preferenceStore;
    if (store != nullptr) {
        // Test play from the editor shows the tutorials only when its switch asks for them.
        if ((CSVReader::isLevelEditor && !EditorStatic::editorTutorialOn) || itemUnlimited) {
            for (const auto& key : PrefKeys::kTutorialBooster) {
                // A flag set to true counts as a tutorial already shown, so this mutes all of them
                // in one go.
                store->Set(key, true);
            }
            for (int i = 0; i <= 4; ++i) {
                store->Set(PrefKeys::Tutorial0(i), true);
            }
            for (int i = 0; i <= 29; ++i) {
                store->Set(PrefKeys::Tutorial1(i), true);
            }
        } else {
            // These eight are never shown in the game.
            for (int i = 15; i <= 22; ++i) {
                store->Set(PrefKeys::Tutorial1(i), true);
            }
        }
        coin = store->Get(PrefKeys::kCoin);
        // One more session for each start of the scene.
        store->Set(PrefKeys::kSessionTime, store->Get(PrefKeys::kSessionTime) + 1);
    }
    freeRoundCount = 0;
    for (auto& group : webCellControlPool) {
        group.clear();
    }
    // The count comes first: SetLevelSummary reads as many levels as it finds here.
    SetLevelCount();
    SetLevelSummary();
    if (uiManager != nullptr) {
        uiManager->Initialize();
        uiManager->DrawSplashAndLoad();
    }
    if (runtime != nullptr) {
        // DelayStart waits for the board build, while PlayTimeUpdate begins to count without
        // waiting for it. Both belong to this object, so the destructor's StopAll ends them.
        runtime->sequences().StartSequence(this, DelayStart());
        runtime->sequences().StartSequence(this, PlayTimeUpdate());
    }
}

void GameManager::Initialize() {
    CSVReader::levelFolder = "LevelData";
    // Daily-mission levels are read from their type's folder.
    CSVReader::gameManager = this;
    if (preferenceStore != nullptr) {
        firstInstallDate = preferenceStore->Get(PrefKeys::kFirstInstallDate);
        // "-1" stands for no date stored yet. The date is written once as year, month and day
        // without separators, 5 March 2024 as "20240305", and later starts read it back. Without a
        // clock it stays "-1".
        if (firstInstallDate == "-1" && wallClock != nullptr) {
            const engine::CivilTime today = wallClock->Now().Civil();
            std::array<char, 16> text{};
            std::snprintf(text.data(), text.size(), "%04d%02d%02d", today.year, today.month,
                          today.day);
            firstInstallDate = text.data();
            preferenceStore->Set(PrefKeys::kFirstInstallDate, firstInstallDate);
        }
        if (sdkManager != nullptr) {
            sdkManager->SetInstallDate(firstInstallDate);
        }
    }
    if (random != nullptr && wallClock != nullptr) {
        random->SeedFromClock(*wallClock);
    }
    if (cellMaker != nullptr) {
        // Raised here because DelayStart holds back until it drops; it must be up before that
        // sequence starts.
        cellMaker->isLoading = true;
    }
    if (CSVReader::isLevelEditor) {
        gridSizeX = EditorStatic::gridX;
        gridSizeY = EditorStatic::gridY;
    } else {
        gridSizeX = GlobalDefine::gridDefaultX;
        gridSizeY = GlobalDefine::gridDefaultY;
    }
    if (uiManager != nullptr) {
        uiManager->ResolutionSet();
    }
    // The group and the install date are both set before the SDK manager initializes.
    ABTestInit();
    if (sdkManager != nullptr) {
        sdkManager->Initialize();
    }
    ServicesInitialize();
}

void GameManager::ABTestInit() {
    abTestGroup = "A";
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::kAbTestGroup, abTestGroup);
    }
}

void GameManager::SetLevelCount() {
    levelCount = LevelSummaryReader::SetLevelCount();
    if (preferenceStore != nullptr) {
        if (CSVReader::isLevelEditor || allLevelOpen) {
            // Storing the last level as the cleared one opens the whole map.
            preferenceStore->Set(PrefKeys::kClearLevel, levelCount);
        }
        if (CSVReader::isLevelEditor || itemUnlimited) {
            for (int i = 0; i < 4; ++i) {
                preferenceStore->Set(PrefKeys::SpecialBubbleItemCount(i), 99);
            }
        }
    }
    // Each level moves the limit by 100: with 500 levels it is 1601100 - 50000 = 1551100.
    scrollLimit = 1601100 - levelCount * 100;
    // -1: none; 0: as many as the normal pool holds (each type's pool has the same numbers).
    if (dailyMissionCountOverride > 0) {
        // A positive override comes first, so it holds even in play from the level editor, which
        // otherwise has no daily missions.
        dailyMissionCount = dailyMissionCountOverride;
    } else if (dailyMissionCountOverride == -1 || CSVReader::isLevelEditor) {
        dailyMissionCount = 0;
    } else if (const engine::Resources data(CSVReader::resourcesFolder);
               std::filesystem::is_directory(data.Root() / CSVReader::levelFolder / "Normal")) {
        // The directory check above comes first, so a level folder without a "Normal" pool gives 0
        // here.
        dailyMissionCount = data.Count(CSVReader::levelFolder + "/Normal", "LevelData_");
    } else {
        dailyMissionCount = 0;
    }
}

void GameManager::SetLevelSummary() {
    levelSummaries = LevelSummaryReader::SetLevelSummary(levelCount, &summaryData);
}

// Searches by level number, not by index. The pointer leads into levelSummaries, so it must not be
// kept across a new SetLevelSummary; null means the level has no entry.
const LevelSummary* GameManager::SummaryOf(int num) const {
    const auto it = std::ranges::find(levelSummaries, num, &LevelSummary::level);
    return it == levelSummaries.end() ? nullptr : &*it;
}

engine::Sequence GameManager::DelayStart() {
    co_await engine::NextFrame();
    // Checked once a frame. Without a cell maker there is nothing to wait for.
    while (cellMaker != nullptr && cellMaker->isLoading) {
        co_await engine::NextFrame();
    }
    ORB_LOG("<color=#EC46EB>Level Count : " + std::to_string(levelCount) + "</color>");
    if (CSVReader::isLevelEditor) {
        ORB_LOG("Editor Level : " + std::to_string(EditorStatic::testLevel));
        if (uiManager != nullptr && uiManager->openLevelWindow) {
            uiManager->openLevelWindow(EditorStatic::testLevel);
        }
    }
    DeviceLocaleCheck();
    if (uiManager != nullptr) {
        uiManager->TimePause(false);
    }
    // Comes last, after the board build has finished and the pause is lifted.
    DailyMissionDayCheck();
}

// Goes on from the stored total and adds one each second of real time for as long as the scene
// lives. The total is stored on every step, so an abrupt end loses about a second at most.
engine::Sequence GameManager::PlayTimeUpdate() {
    if (preferenceStore != nullptr) {
        playTime = preferenceStore->Get(PrefKeys::kPlayTime);
    }
    for (;;) {
        ++playTime;
        if (preferenceStore != nullptr) {
            preferenceStore->Set(PrefKeys::kPlayTime, playTime);
        }
        if (uiManager != nullptr) {
            uiManager->TimeCountDown();
        }
        co_await engine::WaitRealtime(oneSecond);
    }
}

// ---------------------------------------------------------------------------------------------
// Level start

void GameManager::GameStart() {
    ORB_LOG(std::to_string(level));
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::kPlayTime, preferenceStore->Get(PrefKeys::kPlayTime) + 1);
    }
    inGame = true;
    DelayReset();
    CloseMainCanvas();
    if (sdkManager != nullptr) {
        sdkManager->SendAnalytics_I_Scene_Play();
    }
}

void GameManager::DailyMissionStart(int a_nMissionType) {
    // The type must be set before the reset, because the level reader asks CurrentDailyMissionType
    // for the folder to read from.
    dailyMissionType = a_nMissionType;
    level = todayMission;
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::kPlayTime, preferenceStore->Get(PrefKeys::kPlayTime) + 1);
    }
    inGame = true;
    DelayReset();
    CloseMainCanvas();
}

void GameManager::CloseMainCanvas() {
    if (uiManager == nullptr) {
        return;
    }
    // From the map the screen fades to black and back onto the play field; from play (retry,
    // next) the play field is already in front.
    if (uiManager->mainCanvasShown) {
        uiManager->closeMainCanvas = true;
        uiManager->BlackOnOff();
    }
    uiManager->OpenWindow("game_ready");
}

// Starts the reset after its short delay. A reset still waiting is stopped first, so two quick
// requests start the level once. Without a runtime the reset has already run when this returns.
void GameManager::DelayReset() {
    if (runtime == nullptr) {
        Reset();
        return;
    }
    runtime->sequences().StopSequence(resetHandle_);
    resetHandle_ = runtime->sequences().StartSequence(this, DelayResetSequence());
}

engine::Sequence GameManager::DelayResetSequence() {
    // The old level's rows go at once and the target returns to idle, but the board itself stays
    // until the wait is over and Reset runs.
    levelData.clear();
    SetTargetTrigger("Boss.Idle");
    co_await engine::Wait(resetDelay);
    Reset();
}

// Ends the running level and builds the one in the level member. The order matters: old sequences
// and cell lists go first, then LevelSet, and only then the score, camera, launcher and target
// position, which depend on the new board and its limits.
void GameManager::Reset() {
    GameEnd();
    if (bubbleShooter != nullptr) {
        bubbleShooter->SetIdle();
    }
    isGameStarting = true;
    ++playCount;
    if (preferenceStore != nullptr) {
        const int plays = preferenceStore->Get(PrefKeys::kPlayCount) + 1;
        preferenceStore->Set(PrefKeys::kPlayCount, plays);
        // An exact match, so the flag is written on the 200th play alone and not on each one after
        // it.
        if (plays == 200) {
            preferenceStore->Set(PrefKeys::kRateUs, false);
        }
    }
    // These lists hold plain pointers to cells of the last level, so they are emptied before
    // LevelSet sets up the next one.
    for (auto& group : webCellControlPool) {
        group.clear();
    }
    curtainCellControlPool.clear();
    maskCellControlPool.clear();
    morphCellControlPool.clear();
    morphBombCellControlPool.clear();
    glueBombCellControlPool.clear();
    colorBombCellControlPool.clear();
    ufoCellControlPool.clear();
    counterCellControlPool.clear();
    cloudCellControlPool.clear();
    usedSpecialNum_0.clear();
    usedSpecialNum_1.clear();

    previousBoomGauge = 0.0f;
    // -2 lasts from here to the booster tutorial check; -1 would already mean that none runs.
    itemTutorialNum = -2;
    tutorialShootCount = 0;
    HideTutorials();
    rewardPlusShoot = false;
    continueOfferPanel = -1;

    if (!LevelSet(level)) {
        // Nothing to play: back to the level map.
        isGameStarting = false;
        // Everything below is skipped on this path, so inGame stays false and the map is put back
        // in front.
        GameEnd();
        if (uiManager != nullptr) {
            uiManager->mainCanvasShown = true;
            uiManager->OpenWindow("main");
        }
        return;
    }
    if (uiManager != nullptr) {
        uiManager->ResolutionSet();
    }

    score = 0;
    moveMoreCount = 0;
    displayScore = 0;
    // Score counts begun in the last level see a newer number and end, so they can't add to the
    // fresh display.
    ++displayGeneration_;
    comboCount = 0;
    popCount = 0;
    clear = false;
    plusBubble = false;
    DrawScore();
    DrawGauge(1);
    if (cellManager != nullptr) {
        cellManager->comboDrop = 0;
    }

    topStarFilled = {};
    starGet = {};
    for (std::size_t i = 0; i < starScore.size(); ++i) {
        // A mark sits at its share of the top score: 3000 of 10000 gives 0.3. The clamp keeps
        // marks off the ends of the gauge, so 500 of 10000 is drawn at 0.1 instead of 0.05. A top
        // score of 0 puts all three at 0.1.
        const float at =
            maxScore > 0 ? static_cast<float>(starScore[i]) / static_cast<float>(maxScore) : 0.0f;
        starMarkPosition[i] = std::clamp(at, 0.1f, 0.9f);
    }

    if (cellManager != nullptr) {
        cellManager->cellPopCount = 0;
    }
    if (cellMaker != nullptr) {
        // The board shifts a quarter unit left for an odd number of columns and a quarter unit
        // right for an even one.
        cellMaker->SetCellBoxPosition({gridSizeX % 2 == 1 ? -0.25f : 0.25f, 9.5f});
    }
    if (cellManager != nullptr && cellManager->cameraTransform != nullptr) {
        // Without a UI manager 8.4 is used, the same as a default camera size of 10.
        const float height = uiManager != nullptr ? uiManager->defaultCameraSize * 0.84f : 8.4f;
        cellManager->cameraTransform->localPosition = {0.0f, height};
    }
    if (cellManager != nullptr) {
        cellManager->CellBoxPositionSet(true);
    }

    if (bubbleShooter != nullptr) {
        BubbleShooter& s = *bubbleShooter;
        s.specialBubbleShooted = false;
        s.specialBubbleNumber = -1;
        s.shootBubbleColor = -1;
        s.shootCount = 0;
        s.isShooting = false;
        s.shootAble = false;
        // The target pointer may still name a cell of the last level, so it is dropped with the
        // other shot state before the shooter initializes.
        s.targetCellControl = nullptr;
        s.Initialize();
    }

    if (runtime != nullptr) {
        runtime->sequences().StopSequence(clearHandle_);
        for (auto& h : starHandles_) {
            // Star flights of the last level must not land in this one, whose stars were emptied
            // above.
            runtime->sequences().StopSequence(h);
        }
    }
    if (cellManager != nullptr) {
        cellManager->StopColorPop();
        cellManager->strikeFlights.StopAll();
    }
    itemGaugeValue = {};
    // Drawn again because the gauge values were set to zero only just now.
    DrawGauge(0);
    DrawGauge(1);

    if (cellManager != nullptr) {
        cellManager->UnconnectedCellCheck();
    }
    if (bubbleShooter != nullptr && cellManager != nullptr &&
        cellManager->bottomBubbleTransform != nullptr &&
        bubbleShooter->bubbleShooterTransform != nullptr) {
        // On the board holder for the first sweep, so it stays below the lowest row while the
        // camera glides down to it.
        engine::Node& launcher = *bubbleShooter->bubbleShooterTransform;
        if (cellMaker != nullptr && cellMaker->cellBox != nullptr) {
            launcher.SetParent(*cellMaker->cellBox, true);
        }
        const float s = uiManager != nullptr ? uiManager->screenSizeValue : 1.7778f;
        // At a screen value of 1.7778 both factors are 1 and the offset is the plain portrait
        // adjustment. A taller screen raises both: 2.0 gives 1.125 * 1.2222, about 1.375 times the
        // adjustment.
        const float offset =
            bubbleShooter->adjustPortraitShooter * (s / 1.7778f) * (s - 1.7778f + 1.0f);
        // Placed by the lowest bubble, so the board and its bottom marker must be in position
        // before this line.
        launcher.SetWorldPosition(
            {0.0f, cellManager->bottomBubbleTransform->Position().y - offset});
        // A board short enough not to scroll has settled already: hang the launcher on the
        // camera now, as a settled move does.
        if (cellManager->CellBoxMoveSettled()) {
            bubbleShooter->AttachLauncherToCamera(IsHitTargetMission());
        }
    }

    // Hit-target position: the mean of the cells holding a target.
    if (cellManager != nullptr) {
        engine::Vec2 sum{};
        int count = 0;
        for (const auto& cell : *cellManager->cellControlPool) {
            if (cell->BubbleOn && cell->specialBubbleNumber[0] == 5) {
                sum += cell->Position();
                ++count;
            }
        }
        // Without target cells the old position stays, and a division by zero is avoided. Two
        // cells at x -1 and 3 give 1.
        if (count > 0) {
            hitTargetPosition = sum / static_cast<float>(count);
        }
    }

    freeRoundCount = 0;
    if (preferenceStore != nullptr) {
        // Free rounds don't carry over into a new level: the member and the stored number go to
        // zero together.
        preferenceStore->Set(PrefKeys::kLeftFreeRoundTimes, 0);
    }
    if (uiManager != nullptr) {
        uiManager->startPopupShown = true;
    }
    // Set last: GameEnd cleared it at the top, so code that checks it sees no game in play while
    // the board is being built.
    inGame = true;
}

// Stops what still runs for the level, without touching the board or the score. Reset calls it at
// its start and again when the level is refused, so it has to stand being called twice in a row.
void GameManager::GameEnd() {
    inGame = false;
    // Counts still waiting for the end of the turn are stored here, since the turn sequence is
    // about to be stopped.
    FlushDailyMissionCounts();
    levelTutorialBoxShown = {};
    if (runtime != nullptr) {
        runtime->sequences().StopSequence(clearHandle_);
        runtime->sequences().StopSequence(turnHandle_);
    }
    // A stopped turn sequence never reaches its own end, so the flag is lowered here; left up, it
    // would keep the guide line hidden.
    nextTurning = false;
}

// ---------------------------------------------------------------------------------------------
// Small services the board calls

ScoreLabel* GameManager::FreeScoreLabel() {
    return plusScoreBusy.FirstFree(plusScorePool);
}

CollectBubbleControl* GameManager::FreeCollectBubble() {
    return collectBubbleBusy.FirstFree(collectBubblePool);
}

// Brings the remaining hits to at least 0 before drawing: a strike that takes 3 from the last 1
// leaves -2, which is kept and shown as 0.
void GameManager::UpdateTargetHPState() {
    m_nLeftHitCount = std::max(0, m_nLeftHitCount);
    ++targetHPStateUpdates;
    hitTargetControl.UpdateTargetHPState(m_nLeftHitCount, m_nMaxLeftHitCount);
}

void GameManager::BossHit() {
    ++bossHitTriggerCount;
    SetTargetTrigger(GlobalDefine::HIT_TARGET_HIT_KEY);
}

void GameManager::VibrationLight() {
    // Silent unless the haptics service and the store are both there and the player's vibration
    // setting is on; the other two strengths follow the same rule.
    if (haptics != nullptr && preferenceStore != nullptr &&
        PrefKeys::IsToggleOn(preferenceStore->Get(PrefKeys::kVibrationOn))) {
        haptics->Play(engine::Haptic::Light);
    }
}

void GameManager::VibrationMedium() {
    if (haptics != nullptr && preferenceStore != nullptr &&
        PrefKeys::IsToggleOn(preferenceStore->Get(PrefKeys::kVibrationOn))) {
        haptics->Play(engine::Haptic::Medium);
    }
}

void GameManager::VibrationSuccess() {
    if (haptics != nullptr && preferenceStore != nullptr &&
        PrefKeys::IsToggleOn(preferenceStore->Get(PrefKeys::kVibrationOn))) {
        haptics->Play(engine::Haptic::Success);
    }
}

// Remembers the trigger and passes it to the target panel in every mission, but plays a sound only
// when the level has a boss or treasure target. Triggers other than hit and attack, such as the
// idle one sent before a reset, make no sound.
void GameManager::SetTargetTrigger(std::string_view trigger) {
    targetAnimatorTrigger = std::string(trigger);
    hitTargetControl.SetTrigger(trigger);
    if (audioManager != nullptr && IsHitTargetMission()) {
        if (trigger == GlobalDefine::HIT_TARGET_HIT_KEY) {
            audioManager->BossHitSoundPlay();
        } else if (trigger == HitTargetControl::HIT_TARGET_ATTACK_KEY) {
            audioManager->BossAttackSoundPlay();
        }
    }
}

// Hands the number to each adapter in turn without checking whether it was reported before; empty
// entries are passed over.
void GameManager::ReportAchievement(int achievement) {
    for (IAchievementReporter* reporter : achievementReporters) {
        if (reporter != nullptr) {
            reporter->ReportAchievement(achievement);
        }
    }
}

void GameManager::AchievementOpen() {
    // Without the Android adapter there is no screen to open, so the request ends with a warning
    // in the log.
    if (androidGamesService == nullptr) {
        ORB_WARN("no games service");
        return;
    }
    androidGamesService->OnAchievementUI();
}

}  // namespace orbalune
