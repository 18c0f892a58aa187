/*
 * Plays tiny levels to their clear or fail window and checks what is shown, saved and reported.
 * Most tests run the game through a harness that holds the game and its preference store: starting
 * values go into the store first, then the level is started, one shot goes straight up, and frames
 * are stepped until the windows have settled. NumberedClear does the same for a chosen level
 * number, since the offers depend on it. The last test leaves the harness and plays in a child
 * process on a real store file.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "board/IAchievementReporter.h"
#include "engine/Log.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/TempFolder.h"
#include "game/GameHarness.h"
#include "game/PrefKeys.h"

namespace orbalune::test {
namespace {

// The digit before the x is the colour, here 0, which matches the shot colour x0 set in the levels
// below.
constexpr const char* kRed = "O-1-10x";

// One red row that a single red shot clears: twelve pops, 240 points before any bonus.
LevelText OneShotLevel(const char* shots = "1") {
    // The shot count is a parameter because shots left over turn into bonus bubbles: "4" leaves
    // three after the clear. The other two star thresholds are far above the 240 points, so a
    // clear earns exactly one star.
    LevelText level;
    level.rows = {CodeRow(11, kRed)};
    level.Set("BUBBLE_COUNT", shots).Set("BUBBLE_COLOR", "x0");
    // One star for any clear.
    level.Set("STAR_SCORE_0", "100").Set("STAR_SCORE_1", "100000").Set("STAR_SCORE_2", "200000");
    return level;
}

// A multiset keeps duplicates, so a count of 1 also rules out an achievement reported twice.
struct Recorder : IAchievementReporter {
    std::multiset<int> reported;
    void ReportAchievement(int achievement) override { reported.insert(achievement); }
};

// Plays the level file as level `number` (the level gates go by the number) and clears it.
class NumberedClear {
public:
    NumberedClear(const LevelText& level, int number)
        : h_(level), file_(folder_ / "LevelData_N.csv") {
        // The file has to be written and set as the override before Clear starts the level; the
        // game then reads it whatever the number is. With tapOffers off, the tests close the offer
        // windows themselves.
        TempFolder::WriteFile(file_, level.Csv());
        h_.gm().levelFileOverride = file_;
        h_.game().tapOffers = false;
        number_ = number;
    }
    // Stops at the first step that fails and returns false. Values the clear should find in the
    // store have to be set before this call.
    bool Clear() {
        return h_.game().Boot() && h_.game().StartLevel(number_) && h_.Shoot(0.0f, 1.0f);
    }
    GameHarness& h() { return h_; }

private:
    TempFolder folder_;
    GameHarness h_;
    std::filesystem::path file_;
    int number_ = 1;
};

struct GateCase {
    int level;
    bool boxTaken;
    bool wheelTaken;
    bool expectBox;
    bool expectWheel;
};

void PrintTo(const GateCase& c, std::ostream* out) {
    *out << std::boolalpha << "{level " << c.level << ", boxTaken " << c.boxTaken << ", wheelTaken "
         << c.wheelTaken << ", expectBox " << c.expectBox << ", expectWheel " << c.expectWheel
         << "}";
}

// "Level30_BoxTaken_NoOffer": the level, what was taken before, what the clear should offer.
std::string GateName(const ::testing::TestParamInfo<GateCase>& info) {
    const GateCase& c = info.param;
    // gtest allows letters, digits and underscores here and wants each name to be unique.
    // GateCase{30, true, false, false, false} becomes "Level30_BoxTaken_NoOffer".
    std::string name = "Level" + std::to_string(c.level);
    name += c.boxTaken ? "_BoxTaken" : "";
    name += c.wheelTaken ? "_WheelTaken" : "";
    name += c.expectBox ? "_OffersBox" : "";
    name += c.expectWheel ? "_OffersWheel" : "";
    name += c.expectBox || c.expectWheel ? "" : "_NoOffer";
    return name;
}

class LevelGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(LevelGate, OffersComeBeforeTheClearWindowUntilTaken) {
    const GateCase c = GetParam();
    NumberedClear play(OneShotLevel(), c.level);
    GameHarness& h = play.h();
    // The flags are set before the clear, because the clear decides by them whether to offer
    // anything.
    h.store().Set(PrefKeys::IsGetRewardBox(c.level), c.boxTaken);
    h.store().Set(PrefKeys::IsGetLuckyWheel(c.level), c.wheelTaken);
    ASSERT_TRUE(play.Clear());
    // The offer opens some frames after the shot has settled, so time has to pass before the
    // windows are checked.
    h.Step(90);
    EXPECT_EQ(h.gm().rewardBoxWindowShown, c.expectBox);
    EXPECT_EQ(h.gm().luckyWheelWindowShown, c.expectWheel);
    if (c.expectBox || c.expectWheel) {
        EXPECT_NE(h.ui().FrontWindow(), "clear");
        EXPECT_FALSE(h.ui().clearWindowShown);
        // Progress is saved already while the offer is open.
        EXPECT_EQ(h.store().Get(PrefKeys::kClearLevel), c.level);
        // No case expects both offers, so one branch is enough. Closing the box with true records
        // it as taken; a later clear then offers nothing.
        if (c.expectBox) {
            h.gm().RewardBoxClose(true);
            EXPECT_TRUE(h.store().Get(PrefKeys::IsGetRewardBox(c.level)));
        } else {
            h.gm().LuckyWheelTaken();
            EXPECT_TRUE(h.store().Get(PrefKeys::IsGetLuckyWheel(c.level)));
        }
        h.Step(240);
    }
    EXPECT_EQ(h.ui().FrontWindow(), "clear");
    EXPECT_FALSE(h.gm().rewardBoxWindowShown);
    EXPECT_FALSE(h.gm().luckyWheelWindowShown);
}

// In these cases 30 and 60 offer the box, 15 and 45 the wheel, and 29 nothing. Although 30 is also
// a multiple of 15, it offers no wheel, not even once its box is taken.
INSTANTIATE_TEST_SUITE_P(ByLevelNumber, LevelGate,
                         ::testing::Values(GateCase{30, false, false, true, false},
                                           GateCase{30, true, false, false, false},
                                           GateCase{15, false, false, false, true},
                                           GateCase{15, false, true, false, false},
                                           GateCase{45, false, false, false, true},
                                           GateCase{60, false, false, true, false},
                                           GateCase{29, false, false, false, false}),
                         GateName);

// The parameterised suite runs as ByLevelNumber/LevelGate, so this plain test can use the name
// LevelGate without mixing two kinds of test in one suite.
TEST(LevelGate, LeavingTheBoxWithoutCollectingOffersItAgain) {
    NumberedClear play(OneShotLevel(), 30);
    ASSERT_TRUE(play.Clear());
    play.h().Step(90);
    ASSERT_TRUE(play.h().gm().rewardBoxWindowShown);
    play.h().gm().RewardBoxClose(false);
    play.h().Step(240);
    EXPECT_EQ(play.h().ui().FrontWindow(), "clear");
    // The flag is still unset, which is the state in which the table above expects level 30 to
    // offer its box.
    EXPECT_FALSE(play.h().store().Get(PrefKeys::IsGetRewardBox(30)));
}

// Retry from the clear window: the fade starts the level again, and the launcher is ready.
bool RetryAndClear(GameHarness& h, bool poorly) {
    // The harness folder has no level summary; the fade starts only levels that exist.
    h.gm().levelCount = std::max(h.gm().levelCount, 1);
    h.gm().Retry();
    h.Step(120);
    // The wait has a limit of 600 frames, so a level that never gets ready makes the test fail
    // instead of hang.
    for (int f = 0; f < 600 && !h.game().ReadyToShoot(); ++f) {
        h.Step();
    }
    if (!h.game().ReadyToShoot()) {
        return false;
    }
    if (poorly) {
        // Raised once the restarted level is ready and before the shot: the lowest threshold is
        // now 100000, so about 240 points earn no star.
        h.gm().starScore = {100000, 200000, 300000};
    }
    return h.Shoot(0.0f, 1.0f) && h.ui().FrontWindow() == "clear";
}

TEST(ClearProgress, TwoClearsInARowAndAPoorerReplayKeepTheBestStars) {
    GameHarness h(OneShotLevel());
    Recorder recorder;
    h.gm().achievementReporters.push_back(&recorder);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    ASSERT_EQ(h.ui().FrontWindow(), "clear");
    // The replays use the same level and the same shot, so this score is the unit for the totals
    // checked below.
    const int firstScore = h.gm().score;
    EXPECT_EQ(h.gm().starCount, 1);
    EXPECT_EQ(h.gm().clearWindowStars, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(h.store().Get(PrefKeys::kClearLevel), 1);
    EXPECT_EQ(h.store().Get(PrefKeys::ClearStarCount(1)), 1);
    EXPECT_EQ(h.store().Get(PrefKeys::kTotalStar), 1);
    EXPECT_EQ(h.store().Get(PrefKeys::kClearCount), 1);
    EXPECT_EQ(h.store().Get(PrefKeys::kTotalScore), firstScore);
    EXPECT_TRUE(h.gm().m_bIsClearPrevLevel);

    // Closing saves nothing twice.
    ASSERT_TRUE(RetryAndClear(h, false));
    // The total adds up the stars of every clear, 1 + 1 = 2, while the level's own entry holds its
    // best result and stays at 1.
    EXPECT_EQ(h.store().Get(PrefKeys::kTotalStar), 2);
    EXPECT_EQ(h.store().Get(PrefKeys::kClearCount), 2);
    EXPECT_EQ(h.store().Get(PrefKeys::kTotalScore), 2 * firstScore);

    // A replay earning no star keeps the stored one, and still adds its (zero) stars.
    ASSERT_TRUE(RetryAndClear(h, true));
    EXPECT_EQ(h.gm().starCount, 0);
    EXPECT_EQ(h.store().Get(PrefKeys::ClearStarCount(1)), 1);
    EXPECT_EQ(h.store().Get(PrefKeys::kTotalStar), 2);
    EXPECT_EQ(h.store().Get(PrefKeys::kClearCount), 3);
    EXPECT_EQ(recorder.reported.count(15), 0U) << "240 is below the first score threshold";
}

TEST(ClearProgress, AchievementsFirstThresholdOnly) {
    // The store is filled before the start so that one clear crosses several thresholds at once: 4
    // clears become 5, and 9 stars become 10.
    GameHarness h(OneShotLevel(), 7, [](engine::PreferenceStore& store) {
        store.Set(PrefKeys::kTotalScore, 1999999);
        store.Set(PrefKeys::kClearCount, 4);
        store.Set(PrefKeys::kTotalStar, 9);
    });
    Recorder recorder;
    h.gm().achievementReporters.push_back(&recorder);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    // Total above 999999 (28, not 27 ...), fifth clear (66), tenth star (85).
    for (int a : {28, 66, 85}) {
        EXPECT_EQ(recorder.reported.count(a), 1U) << a;
    }
    // 21, 22 and 27 are lower numbers of the total score, and 67 and 86 are the next ones for
    // clears and stars. Neither kind may come along.
    for (int a : {21, 22, 27, 67, 86}) {
        EXPECT_EQ(recorder.reported.count(a), 0U) << a;
    }
}

TEST(ClearProgress, ShotsLeftFlyOffAsBonusBubblesAndEmptyTheLauncher) {
    GameHarness h(OneShotLevel("4"));
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    EXPECT_EQ(h.shooter().leftBubbleCount, 0);
    // The bonus bubbles add to the score, and equal numbers show that the displayed score has
    // caught up.
    EXPECT_EQ(h.gm().score, h.gm().displayScore);
    for (const auto* sprite : h.shooter().bubbleSprite) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_FALSE(sprite->sprite->enabled) << "the launcher shows no bubble after the clear";
    }
}

TEST(FailSequence, AFailEndsTheClearChainAndShowsTheEarnedStars) {
    LevelText level;
    // Red shots never pop here (the red in the corner keeps red in play).
    level.rows = {CodeRow(11, "O-1-11x", {{0, kRed}}), CodeRow(11, "O-1-12x")};
    level.Set("BUBBLE_COUNT", "1").Set("BUBBLE_COLOR", "x0");
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    // Set by hand as if the level before had been cleared; otherwise the false expected below
    // would prove nothing.
    h.gm().m_bIsClearPrevLevel = true;
    h.gm().score = 150;
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    // The fail window is expected after the offer to continue has been turned down, not straight
    // after the last shot.
    ASSERT_TRUE(h.game().Continue("decline"));
    h.Step(120);
    EXPECT_EQ(h.ui().FrontWindow(), "fail");
    EXPECT_FALSE(h.gm().m_bIsClearPrevLevel);
    EXPECT_TRUE(h.gm().failWindowStars[0]);
    EXPECT_EQ(h.store().Get(PrefKeys::kClearLevel), 0);
}

// The child plays to the clear window on a store file and is killed there without warning;
// what the clear saved must be in the file.
TEST(ClearProgress, SavedProgressSurvivesAKillRightAfterTheClearWindowOpens) {
    TempFolder folder;
    TempFolder::WriteFile(folder / "data/LevelData/LevelData_1.csv", OneShotLevel().Csv());
    const std::filesystem::path file = folder / "orbalune.prefs.sqlite";
    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(::pipe(pipeEnds.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        engine::Log::SetConsoleEnabled(false);
        // The store is opened after the fork, because an SQLite connection must not be carried
        // from one process into another. The parent opens the file once the child is gone.
        engine::SqlitePreferenceStore store(file);
        HeadlessGameOptions options;
        options.seed = 7;
        options.dataDir = folder / "data";
        options.store = &store;
        HeadlessGame game(options);
        // The -1 values stay if any step fails, and the parent then reports that the clear window
        // was not reached.
        std::array<int, 2> result{-1, -1};
        if (game.Boot() && game.StartLevel(1) && game.Shoot({0.0f, 1.0f}) &&
            game.scene->uiManager.FrontWindow() == "clear") {
            result = {game.scene->gameManager.score, game.scene->gameManager.starCount};
        }
        // The message tells the parent that the clear window is open. After it the child waits in
        // pause with the store still open, so no destructor can save anything late: what the file
        // holds was written by the clear itself.
        if (::write(pipeEnds[1], result.data(), sizeof result) != sizeof result) {
            ::_exit(4);
        }
        ::pause();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::array<int, 2> result{-1, -1};
    // Waits until the child has written. If the child dies first, the read returns 0 at the end of
    // the pipe and got is false; this works because the parent has closed its own write end.
    const bool got = ::read(pipeEnds[0], result.data(), sizeof result) == sizeof result;
    ::kill(child, SIGKILL);
    ::close(pipeEnds[0]);
    int waitStatus = 0;
    // The child is killed and collected before the remaining checks, so a failed one leaves no
    // process behind.
    ASSERT_EQ(::waitpid(child, &waitStatus, 0), child);
    ASSERT_TRUE(got);
    // Confirms that the signal ended the child, and not an exit of its own that could have closed
    // the store in order.
    ASSERT_TRUE(WIFSIGNALED(waitStatus));
    ASSERT_GT(result[0], 0) << "the child did not reach the clear window";

    const engine::SqlitePreferenceStore store(file);
    EXPECT_EQ(store.Get(PrefKeys::kClearLevel), 1);
    // The store was new and the level was cleared once, so its best stars and the star total are
    // the same number.
    EXPECT_EQ(store.Get(PrefKeys::ClearStarCount(1)), result[1]);
    EXPECT_EQ(store.Get(PrefKeys::kTotalStar), result[1]);
    EXPECT_EQ(store.Get(PrefKeys::kTotalScore), result[0]);
    EXPECT_EQ(store.Get(PrefKeys::kClearCount), 1);
}

}  // namespace
}  // namespace orbalune::test
