/*
 * Plays whole turns and checks what each leaves behind: ticking counters, the clear bonuses, the
 * continue offers, failing, and the attack of a boss target. Shoot fires and the turn is then
 * handed over through NextTurn; most checks follow Shoot directly and rely on the turn having
 * ended by then. A turn that uses up the shots leads to the clear window, a continue offer or the
 * fail window. Coins, boosters and the tutorial mark are kept in the preference store, which some
 * tests fill before the start.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "game/GameHarness.h"
#include "game/PrefKeys.h"

namespace orbalune::test {
namespace {

constexpr const char* kRed = "O-1-10x";
constexpr const char* kYellow = "O-1-11x";
constexpr const char* kGreen = "O-1-12x";

// Counts openings over the whole history, so 0 proves that a window never appeared, even for a
// moment, which FrontWindow could not show.
int Opened(const UIManager& ui, std::string_view name) {
    return static_cast<int>(std::count(ui.windowHistory.begin(), ui.windowHistory.end(), name));
}

// A yellow and green field that red shots never pop (the one red in the corner keeps red in
// play), with a counter showing 2 in the middle.
LevelText CounterLevel(const char* shots) {
    LevelText level;
    level.rows = {CodeRow(11, kYellow, {{0, kRed}, {5, "O-1061x"}}), CodeRow(11, kGreen)};
    level.Set("BUBBLE_COLOR", shots);
    return level;
}

TEST(TurnCycle, ACounterTicksOnNormalShotsAndEndsAsAHardBlocker) {
    GameHarness h(CounterLevel("x000"));
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(-0.5f, 1.0f));
    EXPECT_EQ(h.Code(5), "O-1051x") << "2 -> 1";
    // Aimed to the other side, so that the two red shots do not gather into a group that pops.
    ASSERT_TRUE(h.Shoot(0.5f, 1.0f));
    // The counter's number sat second in the code (06, then 05); the blocker's 01 sits first and
    // the second becomes -1.
    EXPECT_EQ(h.Code(5), "O01-10x") << "1 -> hard blocker";
    EXPECT_EQ(h.gm().popCount, 0);
    EXPECT_FALSE(h.gm().nextTurning);
}

TEST(TurnCycle, ABombShotDoesNotTickCounters) {
    GameHarness h(CounterLevel("x000"));
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.game().Booster(0));
    ASSERT_TRUE(h.Shoot(-0.5f, 1.0f));
    EXPECT_EQ(h.Code(5), "O-1061x");
    EXPECT_EQ(h.shooter().specialBubbleNumber, -1) << "the next shot is a normal bubble again";
    ASSERT_TRUE(h.Shoot(0.5f, 1.0f));
    // The bomb's turn is left out, not made up for later: this shot takes the counter from 2 to 1
    // and no further.
    EXPECT_EQ(h.Code(5), "O-1051x");
}

TEST(TurnCycle, ASecondHandOverDuringATurnIsDropped) {
    GameHarness h(CounterLevel("x000"));
    ASSERT_TRUE(h.Start());
    h.gm().NextTurn(false);
    EXPECT_TRUE(h.gm().nextTurning);
    // nextTurning is still set from the first call, so this one must be ignored. Were both to run,
    // the counter would go from 2 past 1 and end as a hard blocker.
    h.gm().NextTurn(false);
    h.Step(120);
    EXPECT_FALSE(h.gm().nextTurning);
    EXPECT_EQ(h.Code(5), "O-1051x") << "one turn, one tick";
}

TEST(TurnCycle, ClearingWithTheLastShotShowsNeitherOfferNorFail) {
    LevelText level;
    level.rows = {CodeRow(11, kRed)};
    level.Set("BUBBLE_COUNT", "1").Set("BUBBLE_COLOR", "x0");
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    // This shot empties both the board and the shot count, so the turn meets the conditions for
    // clearing and for running out at once, and clearing has to win.
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    EXPECT_TRUE(h.gm().clear);
    EXPECT_EQ(h.ui().FrontWindow(), "clear");
    EXPECT_EQ(Opened(h.ui(), "out_of_shot"), 0);
    EXPECT_EQ(Opened(h.ui(), "fail"), 0);
    EXPECT_TRUE(h.game().CellCodes().empty());
    // 12 popped at 20 each (group of 12), stars by the final score.
    EXPECT_EQ(h.gm().score, h.gm().displayScore);
    EXPECT_GT(h.gm().score, 0);
}

TEST(TurnCycle, AFullBombGaugeAtClearIsWorthAThousand) {
    const auto clearScore = [](bool fullGauge) {
        LevelText level;
        level.rows = {CodeRow(11, kRed)};
        level.Set("BUBBLE_COUNT", "1").Set("BUBBLE_COLOR", "x0");
        GameHarness h(level);
        EXPECT_TRUE(h.Start());
        if (fullGauge) {
            h.gm().itemGaugeValue[0] = 1.0f;
        }
        h.Shoot(0.0f, 1.0f);
        EXPECT_FLOAT_EQ(h.gm().itemGaugeValue[0], 0.0f);
        return h.gm().score;
    };
    // Two games that differ only in the gauge are compared, so the test holds whatever the pops
    // themselves are worth.
    EXPECT_EQ(clearScore(true), clearScore(false) + 1000);
}

TEST(TurnCycle, ShotsLeftAtClearFlyOffForFiveHundredEach) {
    const auto clearScore = [](const char* shots) {
        LevelText level;
        level.rows = {CodeRow(11, kRed)};
        level.Set("BUBBLE_COUNT", shots).Set("BUBBLE_COLOR", "x0");
        GameHarness h(level);
        EXPECT_TRUE(h.Start());
        h.Shoot(0.0f, 1.0f);
        // Of four shots one is fired and three fly off, so the count ends at 0 in both games while
        // the scores differ by 1500.
        EXPECT_EQ(h.shooter().leftBubbleCount, 0);
        return h.gm().score;
    };
    EXPECT_EQ(clearScore("4"), clearScore("1") + 3 * 500);
}

// A field that red shots never pop, one shot per offer.
LevelText OutOfShots() {
    LevelText level;
    level.rows = {CodeRow(11, kYellow, {{0, kRed}}), CodeRow(11, kGreen), CodeRow(11, kYellow)};
    level.Set("BUBBLE_COUNT", "1").Set("BUBBLE_COLOR", "x0");
    return level;
}

TEST(TurnCycle, ContinuesGiveShotsAndBoostersThenTheFifthTimeFails) {
    GameHarness h(OutOfShots(), 7,
                  [](engine::PreferenceStore& store) { store.Set(PrefKeys::kCoin, 1000); });
    ASSERT_TRUE(h.Start());
    const auto stock = [&h](int booster) {
        return h.store().Get(PrefKeys::SpecialBubbleItemCount(booster));
    };
    // Stock is read after the start and compared by difference, so the starting amounts do not
    // matter.
    const int lightning = stock(2);
    const int laser = stock(3);
    const int bomb = stock(0);

    ASSERT_TRUE(h.Shoot(-0.5f, 1.0f));
    EXPECT_EQ(h.ui().FrontWindow(), "out_of_shot");
    EXPECT_EQ(h.gm().continueOfferPanel, 0);
    EXPECT_TRUE(h.gm().continueRewardButtonShown);
    ASSERT_TRUE(h.game().Continue("coins"));
    EXPECT_EQ(h.shooter().leftBubbleCount, 5);
    EXPECT_EQ(h.gm().coin, 1000 - 8);
    EXPECT_EQ(stock(2), lightning) << "step 0 gives shots only";
    EXPECT_EQ(h.ui().FrontWindow(), "in_game");

    // The aims differ so that the red shots land apart and pop nothing, which would change the
    // field.
    const std::array<float, 3> aims{0.5f, -0.3f, 0.3f};
    for (int step = 1; step <= 3; ++step) {
        // A continue gives five shots; cutting them to one makes the next shot run out and bring
        // the next offer.
        h.shooter().leftBubbleCount = 1;
        ASSERT_TRUE(h.Shoot(aims[static_cast<std::size_t>(step - 1)], 1.0f));
        EXPECT_EQ(h.gm().continueOfferPanel, step);
        if (step == 1) {
            ASSERT_TRUE(h.game().Continue("video"));
            EXPECT_TRUE(h.gm().rewardPlusShoot);
        } else {
            EXPECT_FALSE(h.gm().continueRewardButtonShown) << "one video per level";
            // A refused continue leaves the offer open, so paying with coins still works right
            // after it.
            EXPECT_FALSE(h.game().Continue("video"));
            ASSERT_TRUE(h.game().Continue("coins"));
        }
    }
    EXPECT_EQ(h.gm().moveMoreCount, 4);
    // Steps 0, 2 and 3 cost 8, 32 and 41 coins; step 1 was paid by video, so 919 are left.
    EXPECT_EQ(h.gm().coin, 1000 - 8 - 32 - 41);
    EXPECT_EQ(stock(2), lightning + 3);
    EXPECT_EQ(stock(3), laser + 2);
    EXPECT_EQ(stock(0), bomb + 1);

    h.shooter().leftBubbleCount = 1;
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    // Running out for the fifth time opens no further offer, so the count stays at the four that
    // were accepted.
    EXPECT_EQ(Opened(h.ui(), "out_of_shot"), 4);
    EXPECT_EQ(h.ui().FrontWindow(), "fail");
    EXPECT_TRUE(h.game().Failed());
}

TEST(TurnCycle, AContinueNeedsMoreCoinsThanItsPrice) {
    GameHarness h(OutOfShots(), 7,
                  [](engine::PreferenceStore& store) { store.Set(PrefKeys::kCoin, 8); });
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    // The first continue costs 8 and exactly 8 are in stock: the balance must be above the price,
    // not equal to it.
    EXPECT_FALSE(h.game().Continue("coins"));
    EXPECT_EQ(h.gm().coin, 8);
    EXPECT_EQ(h.ui().FrontWindow(), "out_of_shot");
    ASSERT_TRUE(h.game().Continue("decline"));
    EXPECT_TRUE(h.game().Failed());
    EXPECT_EQ(h.ui().FrontWindow(), "fail");
}

TEST(TurnCycle, AfterBuyingExtraShotsRunningOutFailsAtOnce) {
    GameHarness h(OutOfShots());
    ASSERT_TRUE(h.Start());
    // Set by hand in place of a purchase; with it the first run-out skips the offers.
    h.gm().plusBubble = true;
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    EXPECT_EQ(Opened(h.ui(), "out_of_shot"), 0);
    EXPECT_EQ(h.ui().FrontWindow(), "fail");
}

// A boss on the wide grid: the target in the middle, a field of yellow and green around it.
LevelText BossLevel(const char* regen) {
    LevelText level;
    // Cell 10 is the middle of a row of 21, which needs GRID_X set to the same width.
    level.rows = {CodeRow(21, kYellow, {{0, kRed}, {10, "O05-10x"}}), CodeRow(21, kGreen)};
    level.Set("GRID_X", "21")
        .Set("MISSION", "1")
        .Set("HIT_COUNT", "50")
        .Set("REGEN_COUNT", regen)
        .Set("ATK_COUNT", "3")
        .Set("BUBBLE_COLOR", "x00000");
    return level;
}

TEST(TurnCycle, WithRegenerationOneTheTargetStrikesInTheSameTurnAfterItsTutorial) {
    GameHarness h(BossLevel("1"));
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(h.cells().GridWidth(), 21);
    ASSERT_TRUE(h.Shoot(-0.6f, 1.0f));
    // With a maximum of 1 the turn takes the count to 0, the target strikes, and the count is
    // filled up again, so it strikes on the next turn as well.
    EXPECT_EQ(h.gm().m_nLeftRegenCount, 1) << "back at its maximum after the attack";
    EXPECT_EQ(h.gm().targetAnimatorTrigger, "Boss.Attack");
    EXPECT_TRUE(h.store().Get(PrefKeys::kTargetAttackTutorial));
    EXPECT_EQ(Opened(h.ui(), "tutorial"), 1);
    ASSERT_TRUE(h.Shoot(0.6f, 1.0f));
    EXPECT_EQ(Opened(h.ui(), "tutorial"), 1) << "once per installation";
    EXPECT_EQ(h.gm().popCount, 0);
    // The red shots pop nothing beside the target, so it keeps all of HIT_COUNT. The search text
    // must match the JSON's spacing exactly.
    EXPECT_NE(h.game().StateJson().find("\"hitPoints\":50"), std::string::npos);
}

TEST(TurnCycle, NoAttackBeforeRegenerationRunsOut) {
    GameHarness h(BossLevel("3"));
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(-0.6f, 1.0f));
    // One turn takes the count from 3 to 2, so the target stays idle and its tutorial is not shown
    // yet.
    EXPECT_EQ(h.gm().m_nLeftRegenCount, 2);
    EXPECT_EQ(h.gm().targetAnimatorTrigger, "Boss.Idle");
    EXPECT_EQ(Opened(h.ui(), "tutorial"), 0);
}

}  // namespace
}  // namespace orbalune::test
