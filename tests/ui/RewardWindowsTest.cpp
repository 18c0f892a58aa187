// The offers of a first clear of every 30th and 15th level: the reward box's quality, picks and
// collect, and the reward wheel spun to the prize the rules drew; each prize paid once, in one
// write with the mark that it was taken, before it shows.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "engine/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/TempFolder.h"
#include "game/PrefKeys.h"
#include "ui/PlayScreenFixture.h"
#include "ui/PopupManager.h"

namespace orbalune::test {
namespace {

// A clear of the one-shot level played as level `level`, up to the offer.
class OfferPlay {
public:
    // The prepare function can fill the store before the game reads it, and a store passed in lets
    // a test keep the progress in a file of its own. The offer is left open and untouched; a test
    // must check ok() before it relies on it.
    explicit OfferPlay(int level, const std::function<void(engine::PreferenceStore&)>& prepare = {},
                       engine::PreferenceStore* store = nullptr)
        : h_(OneShotClearLevel(), 7, prepare, store) {
        file_ = folder_.path() / "LevelData_N.csv";
        TempFolder::WriteFile(file_, OneShotClearLevel().Csv());
        // The override makes the game read the one-row layout whatever level number is started, so
        // level 15 or 30 is cleared by a single shot.
        h_.gm().levelFileOverride = file_;
        // Without this the harness would take the offer by itself and leave nothing to test.
        h_.game().tapOffers = false;
        // A constructor cannot use the ASSERT macros, so the result is kept for ok(). The chain
        // stops at the first step that fails.
        ok_ = h_.game().Boot() && h_.game().StartLevel(level) && h_.Shoot(0.0f, 1.0f);
        h_.Step(kOpenFrames);
    }
    [[nodiscard]] bool ok() const { return ok_; }
    GameHarness& h() { return h_; }

private:
    // Declared before the harness, so it is destroyed after it and the level file exists as long
    // as the game does.
    TempFolder folder_;
    std::filesystem::path file_;
    GameHarness h_;
    bool ok_ = false;
};

// Spreads the stars over the 30 levels from the first one on, three to a level until they run out.
// 40 stars fill 13 levels and put one star on the next; more than 90 do not fit.
void StarsInBlock(engine::PreferenceStore& store, int first, int stars) {
    for (int l = first; l < first + 30 && stars > 0; ++l) {
        const int here = std::min(3, stars);
        store.Set(PrefKeys::ClearStarCount(l), here);
        stars -= here;
    }
}

TEST(RewardBox, QualityAndPicksFollowTheStarsOfTheBlock) {
    struct Case {
        int stars;
        int quality;
        int picks;
    };
    // The cases stand at and around the steps: 29 stars still give quality 0 and 30 give quality
    // 1. From 40 on the number of picks grows too, up to nine for quality 4.
    for (const Case c : {Case{0, 0, 1}, Case{29, 0, 1}, Case{30, 1, 1}, Case{40, 2, 3},
                         Case{55, 3, 5}, Case{75, 4, 9}, Case{90, 4, 9}}) {
        SCOPED_TRACE(c.stars);
        // Level 60 closes the block from 31 to 60, so the stars are laid from level 31.
        GameHarness h(OneShotClearLevel(), 7,
                      [&](engine::PreferenceStore& s) { StarsInBlock(s, 31, c.stars); });
        EXPECT_EQ(h.gm().GetCorrectStarCount(60), c.stars);
        EXPECT_EQ(h.gm().GetRewardBoxQuality(60), c.quality);
        EXPECT_EQ(h.gm().GetRewardBoxMaxSelTimes(60), c.picks);
        // Level 30 counts the block 1 to 30, which holds none of these.
        EXPECT_EQ(h.gm().GetRewardBoxQuality(30), 0);
    }
}

TEST(RewardBox, PicksOpenBoxesAndCollectPaysEveryPrizeOnceAndMarksTheBox) {
    OfferPlay play(30, [](engine::PreferenceStore& s) { StarsInBlock(s, 1, 40); });
    ASSERT_TRUE(play.ok());
    GameHarness& h = play.h();
    ASSERT_TRUE(h.gm().rewardBoxWindowShown);
    ASSERT_TRUE(Shown(h.ui(), "reward_box"));
    const int coins = h.gm().coin;
    const std::array<int, 4> stock = h.shooter().specialBubbleCount;

    // Quality 2: three picks; a fourth box and an open box refuse.
    ASSERT_TRUE(Tap(h.ui(), "reward_box", "Box_0"));
    h.Step();
    EXPECT_FALSE(Shown(h.ui(), "reward_box") &&
                 h.ui().WindowButton("reward_box", "ReplayButton")->node().activeInHierarchy())
        << "once a box is open the box cannot be left without its prizes";
    // Box 0 is already open. Boxes 4 and 8 then use the two picks that are left, so box 5 is
    // refused although it is closed.
    EXPECT_FALSE(h.gm().RewardBoxSelect(0));
    EXPECT_TRUE(h.gm().RewardBoxSelect(4));
    EXPECT_TRUE(h.gm().RewardBoxSelect(8));
    EXPECT_FALSE(h.gm().RewardBoxSelect(5));
    EXPECT_EQ(h.gm().GetRewardBoxLeftSelTimes(30), 0);
    // The video adds one pick, once.
    h.gm().OnWatch_RewardBox_RewardAds();
    h.gm().OnWatch_RewardBox_RewardAds();
    // Three picks from the quality and one from the video make four; the second call of the
    // callback adds nothing.
    EXPECT_EQ(h.gm().GetRewardBoxMaxSelTimes(30), 4);
    EXPECT_TRUE(h.gm().RewardBoxSelect(5));
    EXPECT_FALSE(h.gm().RewardBoxSelect(6));

    // A copy from before the collect, so the prizes can still be compared with the balance after
    // the window has gone.
    const GameManager::RewardBoxVisit visit = h.gm().rewardBoxVisit;
    h.Step();
    h.ui().popups()->OnButton_RewardBox_Collect();
    h.ui().popups()->OnButton_RewardBox_Collect();  // a double tap
    h.Step(240);
    // The rewards are indexed by EReward, whose first four values match the booster numbers; the
    // loop below relies on that.
    const auto amount = [&](EReward r) { return visit.rewards[static_cast<std::size_t>(r)]; };
    EXPECT_EQ(h.gm().coin, coins + amount(EReward::COIN));
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(h.shooter().specialBubbleCount[static_cast<std::size_t>(b)],
                  stock[static_cast<std::size_t>(b)] + amount(static_cast<EReward>(b)));
        EXPECT_EQ(h.store().Get(PrefKeys::SpecialBubbleItemCount(b)),
                  h.shooter().specialBubbleCount[static_cast<std::size_t>(b)]);
    }
    EXPECT_EQ(h.store().Get(PrefKeys::kCoin), h.gm().coin);
    EXPECT_TRUE(h.store().Get(PrefKeys::IsGetRewardBox(30)));
    EXPECT_EQ(h.store().Get(PrefKeys::kLeftFreeRoundTimes), 0);
    EXPECT_TRUE(Shown(h.ui(), "clear"));
}

TEST(RewardBox, LeavingBeforeAPickKeepsTheOffer) {
    OfferPlay play(30);
    ASSERT_TRUE(play.ok());
    ASSERT_TRUE(Tap(play.h().ui(), "reward_box", "ReplayButton"));
    play.h().Step(240);
    EXPECT_FALSE(play.h().store().Get(PrefKeys::IsGetRewardBox(30)));
    EXPECT_TRUE(Shown(play.h().ui(), "clear"));
}

// Every slot of the reward wheel pays its prize; slots 2, 4 and 6 the booster it offers.
TEST(RewardWheel, StopSlowsOntoTheDrawnSlotWhichIsPaidAndMarkedBeforeItShows) {
    struct Case {
        int slot;
        int booster;
        EReward reward;
        int amount;
    };
    // The booster column matters for slots 2, 4 and 6 alone. Slot 1 pays its 10 coins even with
    // booster 2 on offer.
    for (const Case c : {Case{0, 0, EReward::COIN, 5}, Case{1, 2, EReward::COIN, 10},
                         Case{2, 1, EReward::RAINBOW, 3}, Case{4, 3, EReward::LASER, 2},
                         Case{6, 0, EReward::BOMB, 1}, Case{7, 0, EReward::COIN, 15}}) {
        SCOPED_TRACE(c.slot);
        OfferPlay play(15);
        ASSERT_TRUE(play.ok());
        GameHarness& h = play.h();
        ASSERT_TRUE(h.gm().luckyWheelWindowShown);
        // The drawn slot and the offered booster are replaced before the stop, so the wheel has to
        // come to rest on a known prize.
        h.gm().luckyWheelSlot = c.slot;
        h.gm().m_nRewardLuckySpinSpecialNumber = c.booster;
        const int coins = h.gm().coin;
        const std::array<int, 4> stock = h.shooter().specialBubbleCount;
        ASSERT_TRUE(Tap(h.ui(), "lucky_wheel", "StopButton"));
        EXPECT_FALSE(h.ui().popups()->OnButton_RewardLuckySpin_Stop()) << "stopped once";
        EXPECT_TRUE(h.ui().currentWindow.empty()) << "no back key while it slows";
        // Nothing is paid while the wheel still turns.
        h.Step(30);
        EXPECT_EQ(h.gm().coin, coins);
        EXPECT_FALSE(h.store().Get(PrefKeys::IsGetLuckyWheel(15)));
        // The wheel needs an unknown number of frames to slow down, so the state is polled; after
        // 600 frames the check below fails instead of hanging.
        for (int f = 0; f < 600 && h.gm().luckyWheelState != GameManager::LuckyWheelState::Won;
             ++f) {
            h.Step();
        }
        ASSERT_EQ(h.gm().luckyWheelState, GameManager::LuckyWheelState::Won);
        EXPECT_TRUE(h.store().Get(PrefKeys::IsGetLuckyWheel(15)));
        if (c.reward == EReward::COIN) {
            EXPECT_EQ(h.gm().coin, coins + c.amount);
        } else {
            const auto b = static_cast<std::size_t>(c.reward);
            EXPECT_EQ(h.shooter().specialBubbleCount[b], stock[b] + c.amount);
        }
        // The prize is already paid at this point. The button and the extra call after it just
        // close the window and must leave the balance as it is.
        const int paid = h.gm().coin;
        ASSERT_TRUE(Tap(h.ui(), "lucky_wheel", "GetButton"));
        h.ui().popups()->OnButton_RewardLuckySpin_GetReward();
        h.Step(240);
        EXPECT_EQ(h.gm().coin, paid);
        EXPECT_TRUE(Shown(h.ui(), "clear"));
    }
}

// The fault of the placeholder: a wheel left untaken came back on every clear.
TEST(RewardWheel, ATakenWheelIsNotOfferedOnTheNextClear) {
    TempFolder folder;
    const auto file = folder.path() / "LevelData_N.csv";
    TempFolder::WriteFile(file, OneShotClearLevel().Csv());
    // Here tapOffers keeps its default, so the harness takes the offer itself while the frames are
    // stepped.
    GameHarness h(OneShotClearLevel());
    h.gm().levelFileOverride = file;
    ASSERT_TRUE(h.game().Boot());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(h.game().StartLevel(15));
        const int coins = h.gm().coin;
        const std::array<int, 4> stock = h.shooter().specialBubbleCount;
        ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
        h.Step(400);
        EXPECT_TRUE(Shown(h.ui(), "clear")) << "round " << round;
        // Any change in coins or boosters counts as paid, since the wheel draws its prize freely
        // in this test.
        const bool paid = h.gm().coin != coins || h.shooter().specialBubbleCount != stock;
        // The headless player takes the wheel the first time; the second clear has none.
        EXPECT_EQ(paid, round == 0) << "round " << round;
        EXPECT_TRUE(h.store().Get(PrefKeys::IsGetLuckyWheel(15)));
        // Ends the play of this round, so that the next one starts level 15 afresh on the same
        // store, which now holds the mark.
        h.gm().GameEnd();
        h.Step(60);
    }
}

// A child clears level 30 or 15 on a store file, opens a box or spins the wheel to its prize and
// is killed while the prize shows: the prize and the taken mark are in the file.
TEST(RewardOffers, AKillWhileThePrizeShowsKeepsThePrizeAndTheMark) {
    struct Case {
        int level;
        std::function<bool(GameHarness&)> win;
    };
    const std::vector<Case> cases = {
        {30,
         [](GameHarness& h) {
             return Tap(h.ui(), "reward_box", "Box_3") &&
                    h.gm().rewardBoxVisit.opened[3].reward != EReward::NONE;
         }},
        {15,
         [](GameHarness& h) {
             h.gm().luckyWheelSlot = 2;  // three of the offered booster
             h.gm().m_nRewardLuckySpinSpecialNumber = 1;
             if (!Tap(h.ui(), "lucky_wheel", "StopButton")) {
                 return false;
             }
             for (int f = 0; f < 600 && h.gm().luckyWheelState != GameManager::LuckyWheelState::Won;
                  ++f) {
                 h.Step();
             }
             return h.gm().luckyWheelState == GameManager::LuckyWheelState::Won;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TempFolder folder;
        // The path is fixed before the fork, so parent and child mean the same file.
        const std::filesystem::path file = folder.path() / "orbalune.prefs.sqlite";
        // What the child held before and after the prize: coins, then the four boosters.
        using Holdings = std::array<int, 10>;
        std::array<int, 2> pipeEnds{};
        ASSERT_EQ(::pipe(pipeEnds.data()), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            engine::Log::SetConsoleEnabled(false);
            // Opened after the fork and in the child alone, since an SQLite connection must not be
            // carried over into a forked process.
            engine::SqlitePreferenceStore store(file);
            Holdings held{};
            // The value -1 marks a place that was never filled. If the child fails before its
            // prize, held[5] is still negative and the parent can tell.
            held.fill(-1);
            OfferPlay play(c.level, {}, &store);
            GameHarness& h = play.h();
            const auto hold = [&h](std::size_t at, Holdings& out) {
                out[at] = h.gm().coin;
                for (std::size_t b = 0; b < 4; ++b) {
                    out[at + 1 + b] = h.shooter().specialBubbleCount[b];
                }
            };
            if (play.ok()) {
                hold(0, held);
                if (c.win(h)) {
                    h.Step(2);
                    hold(5, held);
                }
            }
            // The child reports through the pipe and not through test macros, whose results would
            // stay in its own process. After the write it waits to be killed, so no destructor
            // gets a chance to save anything late.
            if (::write(pipeEnds[1], held.data(), sizeof held) != sizeof held) {
                ::_exit(4);
            }
            ::pause();
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        Holdings held{};
        // Blocks until the child has written. The parent has closed its own write end, so a child
        // that dies early ends the read with too few bytes instead of leaving it waiting.
        const bool got = ::read(pipeEnds[0], held.data(), sizeof held) == sizeof held;
        ::kill(child, SIGKILL);
        ::close(pipeEnds[0]);
        int status = 0;
        // The child must be gone before its file is opened; waiting here also clears it from the
        // process table.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The killed child left its level folder behind.
        const std::string leftBehind = "orbalune_game_" + std::to_string(child) + "_";
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
            if (entry.path().filename().string().starts_with(leftBehind)) {
                // With an error code the removal does not throw, so a folder that cannot be
                // deleted does not fail the test.
                std::error_code ignored;
                std::filesystem::remove_all(entry.path(), ignored);
            }
        }
        // Checked after the kill, the wait and the clean-up, so a failed read leaves no process or
        // folder behind.
        ASSERT_TRUE(got);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GE(held[5], 0) << "the child did not reach its prize";
        const engine::SqlitePreferenceStore store(file);
        // Index 5 holds the coins after the prize and 6 to 9 the boosters. The file must agree
        // with what the child saw on its screen at that moment.
        EXPECT_EQ(store.Get(PrefKeys::kCoin), held[5]);
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(store.Get(PrefKeys::SpecialBubbleItemCount(b)),
                      held[6 + static_cast<std::size_t>(b)]);
        }
        if (c.level == 30) {
            EXPECT_TRUE(store.Get(PrefKeys::IsGetRewardBox(30)));
        } else {
            // Index 2 is booster 1 before the spin and index 7 the same booster after it, so the
            // difference is the prize of slot 2.
            EXPECT_EQ(held[7], held[2] + 3) << "three rainbows";
            EXPECT_TRUE(store.Get(PrefKeys::IsGetLuckyWheel(15)));
        }
    }
}

}  // namespace
}  // namespace orbalune::test
