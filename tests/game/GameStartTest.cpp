/*
 * Checks what the start of the game leaves in the store and on screen, and what later play adds to
 * it. The start-up tests boot the scene on a MemoryPreferenceStore that outlives it, step clock
 * and runtime together, and compare stored values with the live scene. The other two work on a
 * lone GameManager with recorded haptics and on a GameHarness level with a recording achievement
 * reporter.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "board/IAchievementReporter.h"
#include "engine/services/RecordingHaptics.h"
#include "game/GameHarness.h"
#include "game/GameScene.h"
#include "game/PrefKeys.h"

namespace orbalune::test {
namespace {

// The scene as the window boots it, on a store that may be fresh.
struct Boot {
    engine::Runtime runtime;
    engine::FakeWallClock clock;
    engine::MemoryPreferenceStore& store;
    std::unique_ptr<GameScene> scene;

    // The clock and the data folder are set before the scene is built, so its start already uses
    // them. The folder is a static of CSVReader and keeps this value after the Boot is gone.
    explicit Boot(engine::MemoryPreferenceStore& s) : store(s) {
        runtime.SetWallClock(clock);
        CSVReader::resourcesFolder = ORBALUNE_SOURCE_DIR "/data";
        scene = std::make_unique<GameScene>(runtime, store);
        scene->Start();
    }
    ~Boot() { scene.reset(); }
    Boot(const Boot&) = delete;
    Boot& operator=(const Boot&) = delete;
    Boot(Boot&&) = delete;
    Boot& operator=(Boot&&) = delete;

    // The wall clock moves before each step, so a frame sees its own time and n frames pass n
    // fixed steps of real time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.AdvanceSeconds(static_cast<double>(engine::Time::kFixedStep));
            runtime.Step();
        }
    }
};

TEST(GameStart, AFreshInstallationGoesStraightToLevelOneLaterStartsStayOnTheMap) {
    engine::MemoryPreferenceStore store;
    {
        // The inner scope ends the first session before the second boot; only the store passes
        // between them.
        Boot boot(store);
        boot.Frames(120);
        const GameManager& game = boot.scene->gameManager;
        EXPECT_GT(game.levelCount, 0);
        EXPECT_EQ(game.levelSummaries.size(), static_cast<std::size_t>(game.levelCount));
        EXPECT_TRUE(game.inGame);
        EXPECT_EQ(game.level, 1);
        EXPECT_FALSE(store.Get(PrefKeys::kFirstStart));
        EXPECT_EQ(boot.scene->uiManager.windowHistory,
                  (std::vector<std::string>{"main", "game_ready"}));
        EXPECT_NE(store.Get(PrefKeys::kFirstInstallDate), "-1");
        EXPECT_EQ(store.Get(PrefKeys::kSessionTime), 1);
        EXPECT_EQ(store.Get(PrefKeys::kAbTestGroup), "A");
        EXPECT_TRUE(store.Get(PrefKeys::Tutorial1(15)));
        EXPECT_FALSE(store.Get(PrefKeys::Tutorial1(14)));
    }
    Boot again(store);
    again.Frames(120);
    EXPECT_FALSE(again.scene->gameManager.inGame);
    EXPECT_EQ(again.scene->uiManager.windowHistory, (std::vector<std::string>{"main"}));
    EXPECT_EQ(store.Get(PrefKeys::kSessionTime), 2);
}

TEST(GameStart, PlayTimeCountsRealSecondsAlsoWhilePaused) {
    engine::MemoryPreferenceStore store;
    store.Set(PrefKeys::kFirstStart, false);
    store.Set(PrefKeys::kPlayTime, 40);
    Boot boot(store);
    // The stored 40 gains one in Start, one in the next 60 frames and two in the 120 paused
    // frames: 41, 42, 44. That makes four ticks, which timeCountDowns confirms.
    EXPECT_EQ(store.Get(PrefKeys::kPlayTime), 41) << "the first tick at once";
    boot.Frames(60);
    EXPECT_EQ(store.Get(PrefKeys::kPlayTime), 42);
    boot.scene->uiManager.TimePause(true);
    boot.Frames(120);
    EXPECT_EQ(store.Get(PrefKeys::kPlayTime), 44);
    EXPECT_EQ(boot.scene->uiManager.timeCountDowns, 4);
}

TEST(GameStart, VibrationFollowsTheSetting) {
    engine::MemoryPreferenceStore store;
    engine::RecordingHaptics haptics;
    GameManager game;
    game.preferenceStore = &store;
    game.haptics = &haptics;
    // Nothing is stored yet, so this one shows that vibration is on by default. Only the medium
    // one, played while the setting is off, is missing from the record.
    game.VibrationLight();
    store.Set(PrefKeys::kVibrationOn, PrefKeys::kToggleOff);
    game.VibrationMedium();
    store.Set(PrefKeys::kVibrationOn, PrefKeys::kToggleOn);
    game.VibrationSuccess();
    EXPECT_EQ(haptics.played,
              (std::vector<engine::Haptic>{engine::Haptic::Light, engine::Haptic::Success}));
}

struct Achievements final : IAchievementReporter {
    std::vector<int> reported;
    void ReportAchievement(int achievement) override { reported.push_back(achievement); }
};

TEST(GameStart, ATurnReportsItsPopsAndTheRunningTotal) {
    LevelText level;
    level.rows = {CodeRow(11, "O-1-10x")};
    level.Set("BUBBLE_COLOR", "x0");
    GameHarness h(level, 7,
                  [](engine::PreferenceStore& store) { store.Set(PrefKeys::kTotalPop, 95); });
    Achievements log;
    h.gm().achievementReporters.push_back(&log);
    ASSERT_TRUE(h.Start());
    // The shot joins the row of eleven bubbles of its colour, so 12 pop in one turn and the stored
    // 95 becomes 107. That passes both the ten for a single turn and the hundred for the running
    // total.
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    EXPECT_EQ(h.store().Get(PrefKeys::kTotalPop), 95 + 12);
    EXPECT_NE(std::ranges::find(log.reported, 46), log.reported.end()) << "10 or more pops";
    EXPECT_NE(std::ranges::find(log.reported, 49), log.reported.end()) << "100 or more in all";
}

}  // namespace
}  // namespace orbalune::test
