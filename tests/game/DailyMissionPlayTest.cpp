// Daily missions in the real game scene: counted by play, stored, kept over a restart and over
// a kill, and paid exactly once.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/scene/Button.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/TempFolder.h"
#include "game/GameHarness.h"
#include "game/PrefKeys.h"
#include "ui/MainOver.h"
#include "ui/MainScreen.h"

namespace orbalune::test {
namespace {

using engine::DateTime;

// Plays daily missions in a booted HeadlessGame whose level file and mission table MissionWorld
// writes into a temporary folder. These constants are mission ids, that is, row positions in that
// table counted from 0, so table and constants must change together. A test boots on a store at a
// chosen local time, replaces the drawn missions through Slots, then plays a shot or presses the
// window's buttons and compares the game with the store. A restart is a second game on the same
// store; the last test uses a SQLite file and a forked child instead.
constexpr int kPopRed12 = 0;
constexpr int kClearOne = 1;
constexpr int kPopRed50 = 2;
constexpr int kStarsOne = 3;

// A row of red that one red shot clears (twelve reds pop), and a table for it.
class MissionWorld {
public:
    MissionWorld() {
        LevelText level;
        level.rows = {CodeRow(11, "O-1-10x")};
        // A single bubble to shoot, so the first shot is also the last one and ends the level.
        level.Set("BUBBLE_COUNT", "1").Set("BUBBLE_COLOR", "x0");
        // The first star is cheap and the other two are far off, so the one shot can earn a star
        // for the star mission.
        level.Set("STAR_SCORE_0", "100")
            .Set("STAR_SCORE_1", "100000")
            .Set("STAR_SCORE_2", "200000");
        TempFolder::WriteFile(folder_ / "data/LevelData/LevelData_1.csv", level.Csv());
        // Rows 0 to 3 match the constants above. The fifth row has no constant; it is one more
        // mission that a paid slot can receive.
        TempFolder::WriteFile(folder_ / "data/Scriptables/MissionInfoTable.csv",
                              "m_nTarget,m_nNumTargets,m_eDailyMission,m_nNumItems,"
                              "m_nNumFreeRounds\n"
                              "0,12,1000,1,1\n"
                              "0,1,6000,1,1\n"
                              "0,50,1000,1,1\n"
                              "0,1,7000,1,1\n"
                              "1,5,2000,1,1\n");
    }
    [[nodiscard]] std::filesystem::path data() const { return folder_ / "data"; }
    [[nodiscard]] std::filesystem::path file() const { return folder_ / "prefs.sqlite"; }

    // A game on the store at a given local time, booted to the main window.
    std::unique_ptr<HeadlessGame> Boot(engine::PreferenceStore& store, DateTime local) const {
        HeadlessGameOptions o;
        o.seed = 3;
        // Points the game at the folder's own level and table, so changes to the shipped data
        // cannot alter the counts expected here.
        o.dataDir = data();
        o.store = &store;
        auto game = std::make_unique<HeadlessGame>(o);
        // The time is set before Boot because the day check runs during the boot: it decides there
        // whether stored missions are kept or renewed.
        game->clock.SetLocal(local);
        // A failed boot comes back as null, so each caller checks the pointer before using it.
        return game->Boot() ? std::move(game) : nullptr;
    }

private:
    // Holds the level, the table and the SQLite file. Tests declare their world first, so it
    // outlives the stores and games built on it.
    TempFolder folder_;
};

// Overwrites the missions drawn at boot with known ones. Slot 0 pays coins, which the payment
// tests below rely on when they compare coin totals; slot 2 pays an item.
void Slots(GameManager& gm, int a, int b, int c) {
    gm.SetPlayableDailyMissionInfo(0, {a, static_cast<int>(ERewardType::COIN)});
    gm.SetPlayableDailyMissionInfo(1, {b, static_cast<int>(ERewardType::COIN)});
    gm.SetPlayableDailyMissionInfo(2, {c, static_cast<int>(ERewardType::ITEM)});
}

// Nine in the morning leaves room on both sides: 14 hours later is 23:00 on the same date, and one
// day later is a new date.
const DateTime kMorning = DateTime::FromParts(2024, 3, 3, 9, 0);

TEST(DailyMissionPlay, TheLastShotOfALevelCompletesItsMissionsBeforeTheClearWindow) {
    MissionWorld world;
    engine::MemoryPreferenceStore store;
    auto game = world.Boot(store, kMorning);
    ASSERT_NE(game, nullptr);
    GameManager& gm = game->scene->gameManager;
    Slots(gm, kPopRed12, kClearOne, kStarsOne);
    ASSERT_TRUE(game->StartLevel(1));
    ASSERT_TRUE(game->Shoot({0.0f, 1.0f}));
    // The loop stops on the first frame that has the clear window in front, so the store checks
    // below show that the counts were written by then and not some frames later. The limit of 600
    // frames turns a level that never ends into a failure.
    for (int f = 0; f < 600 && game->scene->uiManager.FrontWindow() != "clear"; ++f) {
        game->Step();
    }
    ASSERT_EQ(game->scene->uiManager.FrontWindow(), "clear");
    EXPECT_EQ(store.Get(PrefKeys::DailyMission(kPopRed12)), 12);
    EXPECT_EQ(store.Get(PrefKeys::DailyMission(kClearOne)), 1);
    // The star mission counts the stars earned, not levels with a star, so its progress equals
    // starCount.
    EXPECT_EQ(store.Get(PrefKeys::DailyMission(kStarsOne)), gm.starCount);
    // Without this, the comparison above would also pass with no stars at all, as 0 equals 0.
    EXPECT_GE(gm.starCount, 1);
    EXPECT_TRUE(gm.IsDailyMissionComplete(0));
    EXPECT_TRUE(gm.IsDailyMissionComplete(1));
    EXPECT_TRUE(gm.AnyDailyMissionComplete());
}

TEST(DailyMissionPlay, ProgressAndSlotsSurviveARestartOfTheSameDayOnly) {
    MissionWorld world;
    engine::MemoryPreferenceStore store;
    {
        auto game = world.Boot(store, kMorning);
        ASSERT_NE(game, nullptr);
        // The same mission sits in two slots on purpose, to show that each slot adds its own
        // count.
        Slots(game->scene->gameManager, kPopRed50, kPopRed50, kClearOne);
        ASSERT_TRUE(game->StartLevel(1));
        ASSERT_TRUE(game->Shoot({0.0f, 1.0f}));
        // Gives the shot time to land and the turn to end, which is when counts reach the store;
        // the scope then destroys the game.
        game->Step(300);
    }
    {
        // Later the same day: all as it was; the mission held twice counted twice.
        auto game = world.Boot(store, kMorning.AddSeconds(3600.0 * 14));
        ASSERT_NE(game, nullptr);
        GameManager& gm = game->scene->gameManager;
        EXPECT_EQ(gm.m_oPlayableDailyMissionInfos[0].first, kPopRed50);
        EXPECT_EQ(gm.m_oPlayableDailyMissionInfos[1].first, kPopRed50);
        // Twelve reds popped, counted for two slots, gives 24 of the 50 needed.
        EXPECT_EQ(gm.GetDailyMissionCount(kPopRed50), 24);
        EXPECT_TRUE(gm.IsDailyMissionComplete(2));
    }
    {
        // The next day: everything starts again.
        auto game = world.Boot(store, kMorning.AddDays(1));
        ASSERT_NE(game, nullptr);
        GameManager& gm = game->scene->gameManager;
        // The store is the same one that held 24 and a cleared level a moment ago, so only the new
        // date can have emptied the counts.
        EXPECT_EQ(gm.GetDailyMissionCount(kPopRed50), 0);
        EXPECT_EQ(gm.GetDailyMissionCount(kClearOne), 0);
        EXPECT_FALSE(gm.AnyDailyMissionComplete());
    }
}

// The window: a double tap pays once, the back key on the reward view closes only the view,
// and once the day's twelve are paid the cards offer nothing and the window says so.
TEST(DailyMissionPlay, TheWindowPaysOnceAndSaysWhenTheDayIsDone) {
    MissionWorld world;
    engine::MemoryPreferenceStore store;
    auto game = world.Boot(store, kMorning);
    ASSERT_NE(game, nullptr);
    MainOver over(*game);
    GameManager& gm = game->scene->gameManager;
    UIManager& ui = game->scene->uiManager;
    DailyPuzzleWindow& w = over.screen->dailyPuzzleWindow;
    Slots(gm, kClearOne, kPopRed50, kPopRed50);
    // Progress is set directly: slot 0 is complete at 1 of 1 without playing a level.
    gm.SetDailyMissionCount(kClearOne, 1);
    over.screen->OnButton_DailyPuzzle();
    game->Step(60);
    ASSERT_EQ(ui.currentWindow, "daily_puzzle");
    ASSERT_TRUE(w.cards[0].okButton->node().activeInHierarchy());
    const int coins = gm.coin;
    // Both presses come with no frame between them, so the window cannot rely on a redraw to block
    // the second. One collection is counted and one reward paid.
    w.cards[0].okButton->Press();
    w.cards[0].okButton->Press();
    EXPECT_TRUE(w.rewardShown);
    EXPECT_EQ(store.Get(PrefKeys::kClearDailyMissionCount), 1);
    EXPECT_EQ(gm.coin, coins + w.lastReward.coins);
    EXPECT_EQ(w.rewardAmount->text->text, "x" + std::to_string(w.lastReward.coins));
    game->Step(60);
    ui.OnBackKey();
    EXPECT_FALSE(w.rewardShown);
    EXPECT_TRUE(w.shown) << "the back key closed the reward view, not the window";
    EXPECT_EQ(gm.coin, coins + w.lastReward.coins);

    // The day's count is put at its cap without twelve real collections.
    store.Set(PrefKeys::kClearDailyMissionCount, GameManager::kMaxDailyMissionRewards);
    // 1000 is above every target in the table, so whichever mission slot 0 now holds is complete
    // and only the cap can refuse it.
    gm.SetDailyMissionCount(gm.m_oPlayableDailyMissionInfos[0].first, 1000);
    game->Step(2);
    EXPECT_TRUE(w.allDone->activeInHierarchy());
    EXPECT_FALSE(w.cards[0].okButton->node().activeInHierarchy());
    // The button is hidden, so the handler is called directly: the cap has to hold there too, not
    // only in what the card shows.
    w.OnButton_DailyMission_Complete(0);
    EXPECT_FALSE(w.rewardShown);
    EXPECT_EQ(store.Get(PrefKeys::kClearDailyMissionCount), GameManager::kMaxDailyMissionRewards);
}

// The child collects a completed mission on a store file and is killed while the reward view is
// up; the prize is in the file exactly once and the mission cannot be collected again.
TEST(DailyMissionPlay, AKillOnTheRewardViewKeepsThePrizeExactlyOnce) {
    MissionWorld world;
    {
        // Prepares the file in a scope of its own, so this store is closed before the fork. An
        // open SQLite connection must not be carried into a child process.
        engine::SqlitePreferenceStore store(world.file());
        auto game = world.Boot(store, kMorning);
        ASSERT_NE(game, nullptr);
        GameManager& gm = game->scene->gameManager;
        Slots(gm, kClearOne, kPopRed50, kPopRed50);
        gm.SetDailyMissionCount(kClearOne, 1);
    }
    // The pipe brings back the child's numbers and also tells the parent when the child has
    // finished collecting.
    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(::pipe(pipeEnds.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Keeps the child's log lines out of the test's output.
        engine::Log::SetConsoleEnabled(false);
        engine::SqlitePreferenceStore store(world.file());
        // Holds the coin total and the reward. Both stay at -1 if the boot fails or no reward view
        // appears, which the parent recognises below.
        std::array<int, 2> result{-1, -1};
        if (auto game = world.Boot(store, kMorning)) {
            MainOver over(*game);
            MainScreen* main = over.screen;
            {
                main->OnButton_DailyPuzzle();
                game->Step(60);
                main->dailyPuzzleWindow.cards[0].okButton->Press();
                // A double tap as the view comes up.
                main->dailyPuzzleWindow.cards[0].okButton->Press();
                if (main->dailyPuzzleWindow.rewardShown) {
                    result = {game->scene->gameManager.coin,
                              main->dailyPuzzleWindow.lastReward.coins};
                }
            }
        }
        // The child never returns into the test runner: it leaves through _exit on a failed write,
        // and otherwise waits in pause for the kill, so its store is never closed in the normal
        // way.
        if (::write(pipeEnds[1], result.data(), sizeof result) != sizeof result) {
            ::_exit(4);
        }
        ::pause();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::array<int, 2> result{-1, -1};
    // Blocks until the child has written. The parent closed its own write end first, so a child
    // that dies early ends the read and does not leave it hanging.
    const bool got = ::read(pipeEnds[0], result.data(), sizeof result) == sizeof result;
    ::kill(child, SIGKILL);
    ::close(pipeEnds[0]);
    int waitStatus = 0;
    // The child is collected before the results are asserted, so a failed assertion leaves no
    // process behind.
    ASSERT_EQ(::waitpid(child, &waitStatus, 0), child);
    ASSERT_TRUE(got);
    // A child that left through _exit was not killed by a signal and fails here.
    ASSERT_TRUE(WIFSIGNALED(waitStatus));
    ASSERT_GE(result[1], GameManager::kDailyMissionMinCoin) << "the child saw no reward view";

    engine::SqlitePreferenceStore store(world.file());
    EXPECT_EQ(store.Get(PrefKeys::kCoin), result[0]);
    // One reward above the default, for example default + 5 when the reward was 5; a second
    // payment would show as default + 10.
    EXPECT_EQ(store.Get(PrefKeys::kCoin), PrefKeys::kCoin.defaultValue + result[1]);
    EXPECT_EQ(store.Get(PrefKeys::kClearDailyMissionCount), 1);
    EXPECT_NE(store.Get(PrefKeys::PlayableDailyMission(0)), kClearOne);
    // After the restart the slot holds its new mission: nothing to collect twice.
    auto game = world.Boot(store, kMorning);
    ASSERT_NE(game, nullptr);
    // The replacement mission has no progress yet, so collecting slot 0 again is refused and the
    // coins stay as they were.
    EXPECT_FALSE(game->scene->gameManager.CollectDailyMission(0).granted);
    EXPECT_EQ(store.Get(PrefKeys::kCoin), result[0]);
}

}  // namespace
}  // namespace orbalune::test
