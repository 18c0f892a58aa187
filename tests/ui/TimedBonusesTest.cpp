// The timed bonuses over the wall clock: the time away at start, the clock set back, midnight,
// the 14 days of the daily bonus, five free coins a day, the daily wheel, the sale; every prize
// paid once and written with its wait before its window shows, so a kill there cannot pay twice.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "engine/WallClock.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/TempFolder.h"
#include "game/HeadlessGame.h"
#include "game/PrefKeys.h"
#include "ui/LocalAdNetwork.h"
#include "ui/MainOver.h"
#include "ui/PlayScreenFixture.h"
#include "ui/PopupManager.h"
#include "ui/TimedBonuses.h"

namespace orbalune::test {
namespace {

using engine::DateTime;

// The stored "sysString" of a local time (the fake clock's zone is UTC).
std::string Stamp(DateTime local) {
    return std::to_string(engine::EncodeLocalDateStamp(local));
}

// The game booted on a clock at `now` over a store prepared first.
class BonusGame {
public:
    BonusGame(DateTime now, const std::function<void(engine::PreferenceStore&)>& prepare,
              engine::PreferenceStore* store = nullptr) {
        HeadlessGameOptions options;
        options.seed = 0;
        options.dataDir = folder_.path();
        options.clockLocal = now;
        options.store = store;
        game_ = std::make_unique<HeadlessGame>(options);
        if (prepare) {
            prepare(store != nullptr ? *store : game_->memoryStore);
        }
        booted_ = game_->Boot();
    }
    [[nodiscard]] bool booted() const { return booted_; }
    HeadlessGame& game() { return *game_; }
    TimedBonuses& bonus() { return game_->scene->uiManager.timedBonuses(); }
    PopupManager& popups() { return *game_->scene->uiManager.popups(); }
    GameManager& gm() { return game_->scene->gameManager; }
    engine::PreferenceStore& store() { return game_->scene->preferenceStore; }
    // Real seconds pass (the once-a-second count runs).
    void Seconds(int s) { game_->Step(s * 60); }

private:
    TempFolder folder_;
    std::unique_ptr<HeadlessGame> game_;
    bool booted_ = false;
};

const DateTime kNoon = DateTime::FromParts(2026, 3, 5, 12);

TEST(TimedBonuses, TheTimeAwayAtStart) {
    struct Case {
        const char* name;
        DateTime now;
        std::function<void(engine::PreferenceStore&)> prepare;
        int dailyBonus;
        int wheel;
        int freeCoins;
        int dailyMissions;
        int sale = 0;
    };
    const std::vector<Case> cases = {
        // First start: the 2016 default stamp leaves every wait far below 0: all at once.
        {"first start", kNoon, {}, 0, 0, 0, 12 * 3600},
        {"an hour away", kNoon,
         [](engine::PreferenceStore& s) {
             s.Set(PrefKeys::kSysString, Stamp(kNoon.AddSeconds(-3600)));
             s.Set(PrefKeys::kDailyBonusTimeCount, 5000);
             s.Set(PrefKeys::kFortuneWheelTimeCount, 3000);
             s.Set(PrefKeys::kFreeCoinTimeCount, 3600);
         },
         1400, 0, 0, 12 * 3600},
        // The clock set back an hour: the waits grow by the hour; a sale that is over does not
        // start again.
        {"clock set back", kNoon,
         [](engine::PreferenceStore& s) {
             s.Set(PrefKeys::kSysString, Stamp(kNoon.AddSeconds(3600)));
             s.Set(PrefKeys::kDailyBonusTimeCount, 100);
             s.Set(PrefKeys::kFreeCoinTimeCount, 10);
         },
         3700, 3600, 3610, 12 * 3600, 0},
        {"clock set back in a sale", kNoon,
         [](engine::PreferenceStore& s) {
             s.Set(PrefKeys::kSysString, Stamp(kNoon.AddSeconds(3600)));
             s.Set(PrefKeys::kSaleTimeCount, 100);
         },
         3600, 3600, 3600, 12 * 3600, 3700},
        {"just before midnight", DateTime::FromParts(2026, 3, 5, 23, 59, 59), {}, 0, 0, 0, 1},
        {"just after midnight", DateTime::FromParts(2026, 3, 6, 0, 0, 1), {}, 0, 0, 0, 86399},
        // A stored stamp that is no number reads as the default time, with a warning.
        {"corrupt stamp", kNoon,
         [](engine::PreferenceStore& s) {
             s.Set(PrefKeys::kSysString, "yesterday");
             s.Set(PrefKeys::kDailyBonusTimeCount, 86400);
         },
         0, 0, 0, 12 * 3600},
        // A clock set years back must not wrap a wait round.
        {"clock set far back", DateTime::FromParts(1990, 1, 1),
         [](engine::PreferenceStore& s) {
             s.Set(PrefKeys::kSysString, Stamp(DateTime::FromParts(9000, 1, 1)));
             s.Set(PrefKeys::kDailyBonusTimeCount, 10);
         },
         2147483647, 2147483647, 2147483647, 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BonusGame g(c.now, c.prepare);
        ASSERT_TRUE(g.booted());
        // The seed shifts the clock by ticks only; the boot took a few frames.
        EXPECT_NEAR(g.bonus().dailyBonusTimeCount, c.dailyBonus, 2);
        EXPECT_NEAR(g.bonus().fortuneWheelTimeCount, c.wheel, 2);
        EXPECT_NEAR(g.bonus().m_nFreeCoinTimeCount, c.freeCoins, 2);
        EXPECT_NEAR(g.bonus().m_nDMWTimeCount, c.dailyMissions, 2);
        EXPECT_NEAR(g.bonus().m_nSaleTimeCount, c.sale, 2);
        EXPECT_EQ(g.store().Get(PrefKeys::kDailyBonusTimeCount), g.bonus().dailyBonusTimeCount);
    }
}

TEST(TimedBonuses, WaitsCountDownEverySecondAndTheCountIsSaved) {
    BonusGame g(kNoon, [](engine::PreferenceStore& s) {
        s.Set(PrefKeys::kSysString, Stamp(kNoon));
        s.Set(PrefKeys::kDailyBonusTimeCount, 100);
    });
    ASSERT_TRUE(g.booted());
    const int before = g.bonus().dailyBonusTimeCount;
    g.Seconds(10);
    EXPECT_NEAR(g.bonus().dailyBonusTimeCount, before - 10, 1);
    EXPECT_EQ(g.store().Get(PrefKeys::kDailyBonusTimeCount), g.bonus().dailyBonusTimeCount);
    EXPECT_EQ(g.store().Get(PrefKeys::kSysString).substr(0, 1), "-") << "a local date stamp";
    EXPECT_EQ(TimedBonuses::HMS(3600 * 101 + 61), "101:01:01");
    EXPECT_EQ(TimedBonuses::HMS(-5), "00:00:00");
}

TEST(DailyBonus, EachDayPaysItsPrizesAndDayFourteenWrapsToTheFirst) {
    struct Case {
        int day;
        int coins;
        std::array<int, 4> boosters;
    };
    for (const Case c : {Case{0, 0, {1, 0, 0, 0}}, Case{2, 10, {0, 0, 0, 0}},
                         Case{6, 10, {1, 0, 0, 0}}, Case{13, 20, {0, 1, 1, 0}}}) {
        SCOPED_TRACE(c.day);
        BonusGame g(kNoon,
                    [&](engine::PreferenceStore& s) { s.Set(PrefKeys::kDailyCount, c.day); });
        ASSERT_TRUE(g.booted());
        const int coins = g.gm().coin;
        const std::array<int, 4> stock = g.game().scene->bubbleShooter.specialBubbleCount;
        g.popups().OnButton_Main_DailyBonusGet();
        g.popups().OnButton_Main_DailyBonusGet();  // a double tap pays nothing more
        EXPECT_EQ(g.gm().coin, coins + c.coins);
        for (std::size_t b = 0; b < 4; ++b) {
            EXPECT_EQ(g.game().scene->bubbleShooter.specialBubbleCount[b],
                      stock[b] + c.boosters[b]);
        }
        EXPECT_EQ(g.store().Get(PrefKeys::kDailyCount), c.day == 13 ? 0 : c.day + 1);
        EXPECT_EQ(g.store().Get(PrefKeys::kDailyBonusTimeCount), 86400);
        // The wheel's wait grows by a day too.
        EXPECT_EQ(g.store().Get(PrefKeys::kFortuneWheelTimeCount), 86400);
        // The video doubles the day just collected, once; it does not move on a day.
        g.bonus().DailyBonusDouble();
        g.bonus().DailyBonusDouble();
        EXPECT_EQ(g.gm().coin, coins + 2 * c.coins);
        EXPECT_EQ(g.store().Get(PrefKeys::kDailyCount), c.day == 13 ? 0 : c.day + 1);
    }
}

TEST(DailyBonus, TwoDaysRunning) {
    TempFolder folder;
    engine::SqlitePreferenceStore store(folder.path() / "p.sqlite");
    {
        BonusGame day1(kNoon, {}, &store);
        ASSERT_TRUE(day1.booted());
        day1.popups().OnButton_Main_DailyBonusGet();
    }
    {
        // Twelve hours later it still waits.
        BonusGame later(kNoon.AddSeconds(12 * 3600), {}, &store);
        ASSERT_TRUE(later.booted());
        EXPECT_FALSE(later.bonus().DailyBonusAvailable());
        EXPECT_NEAR(later.bonus().dailyBonusTimeCount, 12 * 3600, 2);
    }
    // Rainbows won meanwhile; the map's prize adds to them, not to the launcher's stock of
    // the last level.
    store.Set(PrefKeys::SpecialBubbleItemCount(1), 5);
    BonusGame day2(kNoon.AddDays(1).AddSeconds(60), {}, &store);
    ASSERT_TRUE(day2.booted());
    ASSERT_TRUE(day2.bonus().DailyBonusAvailable());
    day2.popups().OnButton_Main_DailyBonusGet();
    EXPECT_EQ(store.Get(PrefKeys::SpecialBubbleItemCount(1)), 6) << "day 2: rainbow";
    EXPECT_EQ(day2.game().scene->bubbleShooter.specialBubbleCount[1], 6);
    EXPECT_EQ(store.Get(PrefKeys::kDailyCount), 2);
}

TEST(FreeCoins, FiveADayAnHourApart) {
    BonusGame g(kNoon, {});
    ASSERT_TRUE(g.booted());
    const int coins = g.gm().coin;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(g.bonus().FreeCoinAvailable());
        g.popups().OnButton_Main_FreeCoin();
        g.popups().OnButton_Main_FreeCoin();  // waits an hour now
        EXPECT_EQ(g.bonus().freeCoinCount, i + 1);
        EXPECT_EQ(g.store().Get(PrefKeys::kFreeCoin), i + 1);
        EXPECT_EQ(g.store().Get(PrefKeys::kFreeCoinTimeCount), 3600);
        g.game().clock.AdvanceSeconds(3600);
        g.Seconds(1);
    }
    EXPECT_EQ(g.gm().coin, coins + 50);
    // The fifth was the last of the day, whatever the wait says.
    EXPECT_FALSE(g.bonus().FreeCoinAvailable());
    EXPECT_FALSE(g.bonus().GetFreeCoin(true));
    // The next day starts again at 0.
    g.game().clock.AdvanceDays(1);
    g.Seconds(1);
    EXPECT_TRUE(g.bonus().FreeCoinAvailable());
    EXPECT_EQ(g.bonus().freeCoinCount, 0);
}

TEST(FreeCoins, TheSameDayOfAnotherMonthIsANewDay) {
    BonusGame g(kNoon, [](engine::PreferenceStore& s) {
        s.Set(PrefKeys::kFreeCoin, 5);
        // 5 February; today is 5 March.
        s.Set(PrefKeys::kFreeCoinDay, TimedBonuses::DateKey(DateTime::FromParts(2026, 2, 5)));
    });
    ASSERT_TRUE(g.booted());
    EXPECT_EQ(g.bonus().freeCoinCount, 0);
    EXPECT_TRUE(g.bonus().FreeCoinAvailable());
}

TEST(FreeCoins, TheVideoPaysTwentyOnlyWhenWatchedToTheEnd) {
    BonusGame g(kNoon, {});
    ASSERT_TRUE(g.booted());
    LocalAdNetwork& ads = *g.game().scene->uiManager.localAds();
    // The ads start a few seconds after the main window.
    g.Seconds(8);
    const int coins = g.gm().coin;
    g.popups().OnButton_FreeCoin_RewardVideo();
    ASSERT_TRUE(ads.Showing());
    EXPECT_FALSE(g.game().scene->adManager.IsRewardVideoReady()) << "one video at a time";
    g.Seconds(2);
    ads.Close();
    EXPECT_EQ(g.gm().coin, coins) << "closed early";
    g.popups().OnButton_FreeCoin_RewardVideo();
    g.Seconds(6);
    EXPECT_GT(ads.SecondsLeft(), -1.0f);
    ads.Close();
    ads.Close();
    EXPECT_EQ(g.gm().coin, coins + 20);
    EXPECT_EQ(g.bonus().freeCoinCount, 1);
}

TEST(DailyWheel, ABoosterPrizeIsPaidAtRestAndTheWheelWaitsForMidnight) {
    BonusGame g(kNoon, {});
    ASSERT_TRUE(g.booted());
    ASSERT_TRUE(g.bonus().OpenStopSpinnerWindow());
    g.bonus().spinnerRewardNum = 5;  // laser 1
    const int lasers = g.game().scene->bubbleShooter.specialBubbleCount[3];
    EXPECT_FALSE(g.bonus().StopEnd()) << "not stopped yet";
    ASSERT_TRUE(g.bonus().StopSpinner());
    ASSERT_TRUE(g.bonus().StopEnd());
    EXPECT_FALSE(g.bonus().StopEnd());
    EXPECT_EQ(g.game().scene->bubbleShooter.specialBubbleCount[3], lasers + 1);
    EXPECT_NEAR(g.store().Get(PrefKeys::kFortuneWheelTimeCount), 12 * 3600, 2);
    EXPECT_TRUE(g.bonus().SpinnerDoubleRewardGet());
    EXPECT_FALSE(g.bonus().SpinnerDoubleRewardGet());
    EXPECT_EQ(g.game().scene->bubbleShooter.specialBubbleCount[3], lasers + 2);
    g.bonus().spinState = TimedBonuses::SpinState::Idle;
    EXPECT_FALSE(g.bonus().OpenStopSpinnerWindow()) << "once a day";
}

// A child collects on a store file and is killed while the prize's window is up: the prize and
// its wait are in the file, and a restart offers nothing more.
TEST(TimedBonuses, AKillOnThePrizeWindowKeepsThePrizeAndPaysNoMore) {
    struct Case {
        const char* name;
        std::function<void(BonusGame&)> collect;
        std::function<void(const engine::PreferenceStore&, BonusGame&)> check;
    };
    const std::vector<Case> cases = {
        {"daily bonus", [](BonusGame& g) { g.popups().OnButton_Main_DailyBonusGet(); },
         [](const engine::PreferenceStore& s, BonusGame& again) {
             EXPECT_EQ(s.Get(PrefKeys::SpecialBubbleItemCount(0)), 2);
             EXPECT_EQ(s.Get(PrefKeys::kDailyCount), 1);
             EXPECT_FALSE(again.bonus().DailyBonusAvailable());
         }},
        {"free coins", [](BonusGame& g) { g.popups().OnButton_Main_FreeCoin(); },
         [](const engine::PreferenceStore& s, BonusGame& again) {
             EXPECT_EQ(s.Get(PrefKeys::kCoin), 13);
             EXPECT_EQ(s.Get(PrefKeys::kFreeCoin), 1);
             EXPECT_FALSE(again.bonus().FreeCoinAvailable());
         }},
        {"daily wheel",
         [](BonusGame& g) {
             g.bonus().OpenStopSpinnerWindow();
             g.bonus().spinnerRewardNum = 0;  // 15 coins
             g.bonus().StopSpinner();
             g.popups().OnButton_Main_Spin_StopEnd();
         },
         [](const engine::PreferenceStore& s, BonusGame& again) {
             EXPECT_EQ(s.Get(PrefKeys::kCoin), 18);
             EXPECT_FALSE(again.bonus().FortuneWheelAvailable());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path file = folder.path() / "orbalune.prefs.sqlite";
        std::array<int, 2> pipeEnds{};
        ASSERT_EQ(::pipe(pipeEnds.data()), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            engine::Log::SetConsoleEnabled(false);
            engine::SqlitePreferenceStore store(file);
            BonusGame g(kNoon, {}, &store);
            int shown = 0;
            if (g.booted()) {
                c.collect(g);
                g.Seconds(1);
                shown = g.game().scene->uiManager.FrontWindow().find("reward") != std::string::npos
                            ? 1
                            : 0;
            }
            if (::write(pipeEnds[1], &shown, sizeof shown) != sizeof shown) {
                ::_exit(4);
            }
            ::pause();
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        int shown = 0;
        const bool got = ::read(pipeEnds[0], &shown, sizeof shown) == sizeof shown;
        ::kill(child, SIGKILL);
        ::close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(got);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(shown, 1) << "the prize window was up when the kill came";
        engine::SqlitePreferenceStore store(file);
        BonusGame again(kNoon.AddSeconds(5), {}, &store);
        ASSERT_TRUE(again.booted());
        c.check(store, again);
    }
}

// The text a label node under a window's panel shows.
std::string LabelText(engine::Node* panel, std::string_view path) {
    engine::Node* n = panel;
    std::size_t from = 0;
    while (n != nullptr && from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        n = n->FindChild(std::string(path.substr(from, slash - from)));
        if (slash == std::string_view::npos) {
            break;
        }
        from = slash + 1;
    }
    return n != nullptr && n->text ? n->text->text : std::string("<none>");
}

// Only a video watched to its end starts the ten minutes; they count down on the map's button,
// in the sale window and on the level start window, run on while the game is away, and end.
TEST(Sale, AWatchedVideoStartsTenMinutesThatShowRunOnAwayAndEnd) {
    TempFolder folder;
    engine::SqlitePreferenceStore store(folder.path() / "p.sqlite");
    int left = 0;
    int ranFor = 0;
    {
        BonusGame g(kNoon, {}, &store);
        ASSERT_TRUE(g.booted());
        MainOver over(g.game());
        UIManager& ui = g.game().scene->uiManager;
        LocalAdNetwork& ads = *ui.localAds();
        // The ads start a few seconds after the main window.
        g.Seconds(8);
        over.screen->OnButton_Sale();
        g.Seconds(1);
        ASSERT_TRUE(Shown(ui, "sale"));
        engine::Node* panel = ui.Window("sale")->panel;
        EXPECT_EQ(LabelText(panel, "Status"), "Watch a short video to start a 10-minute sale!");

        ASSERT_TRUE(Tap(ui, "sale", "VideoButton"));
        ASSERT_TRUE(ads.Showing());
        g.Seconds(2);
        ads.Close();
        EXPECT_FALSE(g.bonus().SaleRunning()) << "closed early";
        ASSERT_TRUE(Tap(ui, "sale", "VideoButton"));
        g.Seconds(6);
        ads.Close();
        EXPECT_EQ(g.bonus().m_nSaleTimeCount, 600);
        EXPECT_EQ(store.Get(PrefKeys::kSaleTimeCount), 600);

        g.Seconds(10);
        left = g.bonus().m_nSaleTimeCount;
        EXPECT_NEAR(left, 590, 1);
        EXPECT_EQ(LabelText(panel, "Status"), "Offer ends in " + TimedBonuses::MS(left));
        engine::Node* map = over.screen->mainCanvas;
        EXPECT_EQ(LabelText(map, "RightButtons/SaleButton/Counter"), TimedBonuses::MS(left));
        ASSERT_TRUE(Tap(ui, "sale", "CloseButton"));
        // The day's puzzle opens whatever the levels (this data folder has none).
        over.screen->missionWindow.isDailyMission = true;
        over.screen->missionWindow.MissionWindowOpen(1);
        g.Seconds(1);
        left = g.bonus().m_nSaleTimeCount;
        EXPECT_TRUE(over.screen->missionWindow.saleRibbon->activeSelf());
        EXPECT_EQ(LabelText(over.screen->missionWindow.saleRibbon, "Text"),
                  "Sale " + TimedBonuses::MS(left));
        EXPECT_EQ(store.Get(PrefKeys::kSaleTimeCount), left);
        ranFor = static_cast<int>((g.bonus().currentDate.ticks - kNoon.ticks) /
                                  DateTime::kTicksPerSecond);
    }
    // Five minutes after the game was left, the sale has run five minutes on.
    BonusGame again(kNoon.AddSeconds(ranFor + 300), {}, &store);
    ASSERT_TRUE(again.booted());
    EXPECT_NEAR(again.bonus().m_nSaleTimeCount, left - 300, 2);
    MainOver over(again.game());
    again.game().clock.AdvanceSeconds(400);
    again.Seconds(1);
    EXPECT_FALSE(again.bonus().SaleRunning());
    EXPECT_EQ(store.Get(PrefKeys::kSaleTimeCount), 0);
    EXPECT_EQ(LabelText(over.screen->mainCanvas, "RightButtons/SaleButton/Counter"), "");
}

}  // namespace
}  // namespace orbalune::test
