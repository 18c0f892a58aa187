/*
 * Checks how booster stocks are loaded, changed, spent and reported, by driving the launcher
 * through the rig and comparing the store, the labels, the gauges and the recorded reports.
 * Readying a booster and paying for it are separate steps: readying picks the booster and reports
 * the use, while the cost is checked after the release. That is why a cancelled booster costs
 * nothing. The table of payment cases covers which source pays, and the single tests cover the
 * rules around it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "BoosterRig.h"

using orbalune::engine::LogLevel;
using orbalune::engine::ScopedLogSink;
using orbalune::PrefKeys::SpecialBubbleTutorial;
using orbalune::testing::BoosterRig;
using orbalune::testing::LogLines;

namespace {

const std::vector<std::string> kRows = {
    "01234501234",
    "12345012345",
    "23450123450",
};

// Ten degrees off the vertical, which is 90.
constexpr float kUp = 80.0f;

}  // namespace

TEST(BoosterStock, StartShowsStoredStocksAndPlusForNone) {
    LogLines log;
    // The sink is in place before the rig is built, since the line checked below is logged while
    // the launcher starts.
    const ScopedLogSink sink(log);
    BoosterRig rig(11, kRows, {{0, 0}, {2, 7}});
    EXPECT_EQ(rig.Label(0), "+");
    EXPECT_EQ(rig.Label(1), "1");  // never stored: one of each to start with
    EXPECT_EQ(rig.Label(2), "7");
    EXPECT_EQ(rig.shooter.specialBubbleCount, (std::array<int, 4>{0, 1, 7, 1}));
    EXPECT_EQ(log.Count(LogLevel::Info, "[BubbleShooter.SpecialBubbleCountControl] [2] : 7"), 1);
    // Reading the stocks is no stock change: no item-get event, but the main screen refreshes.
    EXPECT_TRUE(rig.frontEnd.gets.empty());
    EXPECT_EQ(rig.frontEnd.refreshes, 4);
}

// Booster 3 has no stored stock and so starts at 1. The calls take it from 1 to 4, then to 0, and
// the last one would give -2 but stops at 0.
TEST(BoosterStock, CountControlLogsStoresAndReports) {
    BoosterRig rig(11, kRows);
    LogLines log;
    const ScopedLogSink sink(log);
    rig.shooter.SpecialBubbleCountControl(3, 3);
    EXPECT_EQ(
        log.Count(LogLevel::Info, "[BubbleShooter.SpecialBubbleCountControl] [3] : 1 + 3 = 4"), 1);
    EXPECT_EQ(rig.Stored(3), 4);
    EXPECT_EQ(rig.Label(3), "4");
    rig.shooter.SpecialBubbleCountControl(3, -4);
    EXPECT_EQ(rig.Label(3), "+");
    // Compared before the over-large withdrawal, so this test does not settle what change is
    // reported when the stock is cut off at 0.
    EXPECT_EQ(rig.frontEnd.gets, (std::vector<std::pair<int, int>>{{3, 3}, {3, -4}}));
    // Taking more than there is leaves nothing, never a debt.
    rig.shooter.SpecialBubbleCountControl(3, -2);
    EXPECT_EQ(rig.Stored(3), 0);
    // Not a booster: logged, nothing stored.
    rig.shooter.SpecialBubbleCountControl(4, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[4]"), 1);
    // Looks for the key itself, because a stored 0 would also mean the bad number had been
    // written.
    EXPECT_FALSE(rig.store.HasKey("SPECIAL_BUBBLE_ITEMCOUNT_4"));
}

// Which boosters can be made ready, and what firing them costs.
struct PaymentCase {
    // The fields up to tutorial are set up before the press, and the rest are expectations. A
    // tutorial of -1 matches no booster; otherwise it is the number of the booster being taught.
    // When ready is false the test ends early, so cancelShown and the three After fields are not
    // compared.
    const char* name;
    int booster;
    int stock;
    float bombGauge;
    float comboGauge;
    int tutorial;
    bool ready;
    bool cancelShown;
    int stockAfter;
    float bombGaugeAfter;
    float comboGaugeAfter;
};

// GoogleTest finds this by its name and the argument type and prints a failing case as readable
// fields instead of raw bytes.
void PrintTo(const PaymentCase& c, std::ostream* out) {
    *out << std::boolalpha << "{name " << c.name << ", booster " << c.booster << ", stock "
         << c.stock << ", bombGauge " << c.bombGauge << ", comboGauge " << c.comboGauge
         << ", tutorial " << c.tutorial << ", ready " << c.ready << ", cancelShown "
         << c.cancelShown << ", stockAfter " << c.stockAfter << ", bombGaugeAfter "
         << c.bombGaugeAfter << ", comboGaugeAfter " << c.comboGaugeAfter << "}";
}

class BoosterPayment : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(BoosterPayment, ReadyAndFire) {
    const PaymentCase& c = GetParam();
    BoosterRig rig(11, kRows, {{c.booster, c.stock}});
    rig.gameManager.itemGaugeValue = {c.bombGauge, c.comboGauge};
    rig.gameManager.itemTutorialNum = c.tutorial;
    rig.Press(rig.PointerAt(kUp));
    rig.shooter.SpecialBubbleReady(c.booster);
    // A refusal must leave no booster chosen, open the buy window for just that booster, report no
    // use and keep the panel up.
    if (!c.ready) {
        EXPECT_EQ(rig.shooter.specialBubbleNumber, -1);
        EXPECT_EQ(rig.frontEnd.buyWindows, std::vector<int>{c.booster});
        EXPECT_TRUE(rig.frontEnd.uses.empty());
        EXPECT_TRUE(rig.panel->activeSelf());
        return;
    }
    EXPECT_EQ(rig.shooter.specialBubbleNumber, c.booster);
    EXPECT_TRUE(rig.frontEnd.buyWindows.empty());
    // The use is already reported here, before the shot is released and anything is paid.
    EXPECT_EQ(rig.frontEnd.uses, std::vector<int>{c.booster});
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_FALSE(rig.swap->activeSelf());
    EXPECT_EQ(rig.cancel->activeSelf(), c.cancelShown);
    EXPECT_EQ(rig.glow->activeSelf(), c.booster == 3);

    rig.runtime.Step();
    rig.Release(rig.PointerAt(kUp));
    EXPECT_TRUE(rig.shooter.specialBubbleShooted);
    EXPECT_EQ(rig.shooter.shootBubbleColor, -1);
    EXPECT_EQ(rig.Stored(c.booster), c.stockAfter);
    // The stock lives in the store and in the launcher's own count; both must agree after the
    // payment.
    EXPECT_EQ(rig.shooter.specialBubbleCount[static_cast<std::size_t>(c.booster)], c.stockAfter);
    EXPECT_FLOAT_EQ(rig.gameManager.itemGaugeValue[0], c.bombGaugeAfter);
    EXPECT_FLOAT_EQ(rig.gameManager.itemGaugeValue[1], c.comboGaugeAfter);
    EXPECT_TRUE(rig.panel->activeSelf());
    EXPECT_FALSE(rig.cancel->activeSelf());
    EXPECT_TRUE(rig.swap->activeSelf());
}

// A full gauge pays before the stock: with stock 2 and bomb gauge 1.0, the stock stays 2 and the
// gauge drops to 0. The bomb gauge pays only for booster 0 and the combo gauge only for 3, so
// lightning takes its stock from 3 to 2 although both are full. A booster in its own tutorial is
// free and leaves a full gauge at 1.0. The laser paid from stock raises the combo gauge by 0.15,
// from 0.5 to 0.65.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoosterPayment,
    ::testing::Values(
        PaymentCase{"NoStockEmptyGaugeOpensBuyWindow", 0, 0, 0.5f, 0.0f, -1, false, false, 0, 0, 0},
        PaymentCase{"NoRainbowLeft", 1, 0, 1.0f, 1.0f, -1, false, false, 0, 0, 0},
        PaymentCase{"FullBombGaugeNoStock", 0, 0, 1.0f, 0.0f, -1, true, false, 0, 0.0f, 0.0f},
        PaymentCase{"FullBombGaugeBeatsStock", 0, 2, 1.0f, 0.3f, -1, true, false, 2, 0.0f, 0.3f},
        PaymentCase{"BombFromStock", 0, 2, 0.4f, 0.0f, -1, true, true, 1, 0.4f, 0.0f},
        PaymentCase{"FullComboGaugeLaser", 3, 0, 0.2f, 1.0f, -1, true, false, 0, 0.2f, 0.0f},
        PaymentCase{"LaserFromStock", 3, 1, 0.0f, 0.5f, -1, true, true, 0, 0.0f, 0.65f},
        PaymentCase{"LightningFromStock", 2, 3, 1.0f, 1.0f, -1, true, true, 2, 1.0f, 1.0f},
        PaymentCase{"BombInItsTutorial", 0, 0, 1.0f, 0.0f, 0, true, false, 0, 1.0f, 0.0f},
        PaymentCase{"LaserInItsTutorial", 3, 0, 0.0f, 1.0f, 3, true, false, 0, 0.0f, 1.0f},
        PaymentCase{"RainbowInItsTutorial", 1, 0, 0.0f, 0.0f, 1, true, true, 0, 0.0f, 0.0f},
        PaymentCase{"AnotherBoostersTutorial", 2, 0, 0.0f, 0.0f, 1, false, false, 0, 0, 0}),
    [](const ::testing::TestParamInfo<PaymentCase>& p) { return std::string(p.param.name); });

// With no stock the full gauge has to pay. Emptying it must not reset the combo count, which is
// held separately.
TEST(BoosterStock, FullGaugeLaserKeepsTheCombo) {
    BoosterRig rig(11, kRows, {{3, 0}});
    rig.gameManager.itemGaugeValue = {0.0f, 1.0f};
    rig.gameManager.comboCount = 4;
    rig.FireBooster(3, 90.0f);
    EXPECT_EQ(rig.gameManager.comboCount, 4);
    EXPECT_FLOAT_EQ(rig.gameManager.itemGaugeValue[1], 0.0f);
}

TEST(BoosterStock, CancelSpendsNothing) {
    BoosterRig rig(11, kRows, {{2, 1}});
    rig.Press(rig.PointerAt(kUp));
    rig.shooter.SpecialBubbleReady(2);
    ASSERT_EQ(rig.shooter.specialBubbleNumber, 2);
    rig.shooter.SpecialBubbleCancel();
    EXPECT_EQ(rig.shooter.specialBubbleNumber, -1);
    EXPECT_TRUE(rig.panel->activeSelf());
    EXPECT_FALSE(rig.cancel->activeSelf());
    EXPECT_TRUE(rig.swap->activeSelf());
    EXPECT_TRUE(rig.shooter.bubbleSpriteAnimator[1]->activeSelf());
    EXPECT_EQ(rig.shooter.bubbleSprite[0]->sprite->pictureKey,
              rig.resourceManager.Ball(rig.shooter.bubbleColorNum[0]));
    for (const auto* hint : rig.shooter.specialBubbleTutorial) {
        EXPECT_FALSE(hint->activeSelf());
    }
    // The shot after a cancel must be an ordinary bubble: it flies, the stock stays at 1 and no
    // booster shot is flagged.
    rig.runtime.Step();
    rig.Release(rig.PointerAt(kUp));
    ASSERT_TRUE(rig.Fly());
    EXPECT_EQ(rig.Stored(2), 1);
    EXPECT_FALSE(rig.shooter.specialBubbleShooted);
}

// Each block is tested alone, so shootAble is restored before clear is set. No buy window may
// open, which tells this silent refusal from one for lack of stock.
TEST(BoosterStock, NotReadiedWhileTheShooterWaits) {
    BoosterRig rig(11, kRows);
    rig.shooter.shootAble = false;
    rig.shooter.SpecialBubbleReady(1);
    EXPECT_EQ(rig.shooter.specialBubbleNumber, -1);
    rig.shooter.shootAble = true;
    rig.gameManager.clear = true;
    rig.shooter.SpecialBubbleReady(1);
    EXPECT_EQ(rig.shooter.specialBubbleNumber, -1);
    EXPECT_TRUE(rig.frontEnd.buyWindows.empty());
}

TEST(BoosterStock, HintShowsOnTheFirstThreeUses) {
    BoosterRig rig(11, kRows, {{1, 9}});
    // Readying alone counts as a use here, since each round is cancelled and nothing is fired. The
    // fourth round shows no hint and the stored counter stays at 3.
    for (int use = 1; use <= 4; ++use) {
        rig.shooter.SpecialBubbleReady(1);
        EXPECT_EQ(rig.shooter.specialBubbleTutorial[1]->activeSelf(), use <= 3) << use;
        rig.shooter.SpecialBubbleCancel();
    }
    EXPECT_EQ(rig.store.Get(SpecialBubbleTutorial(1)), 3);
}

TEST(BoosterStock, UseCountersReportTheHighestStepReached) {
    BoosterRig rig(11, kRows, {{0, 50}, {3, 50}});
    // The counters are set after the launcher has started, so they have to be read when a booster
    // is used. From 9 the bomb shot makes 10 and reports 73; from 28 the laser shot makes 29 and
    // reports 79.
    rig.store.Set(orbalune::PrefKeys::kBoostBomb, 9);
    rig.store.Set(orbalune::PrefKeys::kBoostLaser, 28);
    rig.FireBooster(0, kUp);
    ASSERT_TRUE(rig.Fly());
    EXPECT_EQ(rig.store.Get(orbalune::PrefKeys::kBoostBomb), 10);
    EXPECT_EQ(rig.achievements.reported, std::vector<int>{73});
    // The first shot changed the board and left the launcher mid-turn, so the board, the readiness
    // and the chosen booster are reset before the second. The recorded reports are kept, which is
    // why 73 still leads the final list.
    rig.RestoreBoard();
    rig.ReadyToShoot();
    rig.shooter.specialBubbleNumber = -1;
    rig.FireBooster(3, 90.0f);
    EXPECT_EQ(rig.store.Get(orbalune::PrefKeys::kBoostLaser), 29);
    // 29 uses: still the first laser step.
    EXPECT_EQ(rig.achievements.reported, (std::vector<int>{73, 79}));
}
