#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/CodeManager.h"
#include "engine/DateTime.h"
#include "game/RewardTables.h"

namespace orbalune {

class UIManager;

// The main screen's timed bonuses: the 14-day daily bonus, the daily lucky wheel, free coins
// five times a day an hour apart, the countdown to the next daily missions and the sale. Each
// wait is a whole number of seconds mirrored in the store, counted down once a real second by
// the wall-clock time that passed, saved with the time of the count, and advanced at start and
// on return to the front by the time the game was away. Every prize is paid, and its wait
// written, in one store write before the window that shows it opens; each prize pays once.
class TimedBonuses {
public:
    ORB_LOG_CLASS(TimedBonuses);

    explicit TimedBonuses(UIManager& ui) : ui_(ui) {}

    // --- the waits (seconds) and what they mirror
    int dailyBonusTimeCount = 0;
    int fortuneWheelTimeCount = 0;
    int m_nDMWTimeCount = 0;
    int m_nFreeCoinTimeCount = 0;
    int m_nSaleTimeCount = 0;
    // Local time of the last count.
    engine::DateTime currentDate;
    int freeCoinCount = 0;
    // "DAILY_COUNT": the next daily-bonus day, 0 to 13.
    int dailyCount = 0;

    // --- the daily wheel
    enum class SpinState { Idle, Spinning, Stopping, Won };
    SpinState spinState = SpinState::Idle;
    int spinnerRewardNum = 0;
    bool spinnerStop = false;
    bool spinnerDoubled = false;

    // --- what the reward panels show
    // The day whose prizes the daily bonus panel shows (-1: none), and whether they were
    // doubled by a video.
    int dailyBonusRewardDay = -1;
    bool dailyBonusDoubled = false;
    // Coins of the last free coins.
    int freeCoinReward = 0;

    // --- the windows (each follows its flag)
    bool dailyBonusWindowShown = false;
    bool spinnerWindowShown = false;
    bool freeCoinWindowShown = false;
    bool saleWindowShown = false;
    // The flag of one of these windows by its name, or null.
    [[nodiscard]] bool* WindowFlag(std::string_view name);

    // Start and return to the front: every wait less the time away.
    void CheckCountTime();
    // Once a real second.
    void TimeCount();

    // --- daily bonus
    [[nodiscard]] bool DailyBonusAvailable() const { return dailyBonusTimeCount <= 0; }
    // Pays today's prizes times the multiplier, moves to the next day and starts a 24-hour
    // wait (and adds a day to the wheel's); false, paying nothing, while it waits.
    bool DailyBonusGet(int multiplier);
    // The video's doubling of the day just collected: its prizes once more; once.
    bool DailyBonusDouble();
    void PresentDailyBonusItem(int index, int multiplier);

    // --- free coins
    void FreeCoinDayCheck();
    [[nodiscard]] bool FreeCoinAvailable() const {
        return m_nFreeCoinTimeCount <= 0 && freeCoinCount < RewardTables::kFreeCoinsPerDay;
    }
    // 10 coins, or 20 after a video; false, paying nothing, while it waits or after the fifth.
    bool GetFreeCoin(bool a_bIsWatchAds);

    // --- daily wheel
    [[nodiscard]] bool FortuneWheelAvailable() const { return fortuneWheelTimeCount <= 0; }
    // The spin starts with its slot drawn; false while the wheel waits or turns.
    bool OpenStopSpinnerWindow();
    // The stop button: the wheel slows onto its slot; false when it is not turning.
    bool StopSpinner();
    // The wheel came to rest: the prize is paid and the wait runs to the next midnight.
    bool StopEnd();
    // The video's doubling of the prize just won; once.
    bool SpinnerDoubleRewardGet();
    void PresentRulletBonusItem(int index, int multiplier);
    void FortuneWheelTimeSkip();

    // The sale video: ten minutes of sale, from the start again while one runs.
    void ResetSaleTime();
    [[nodiscard]] bool SaleRunning() const { return m_nSaleTimeCount >= 1; }

    // Seconds from now to the next local midnight (1 to 86400).
    [[nodiscard]] int SecondsToMidnight() const;
    // "HH:MM:SS", each part at least two digits; hours may run past 99. Negative shows 0.
    [[nodiscard]] static std::string HMS(int seconds);
    // "MM:SS" for the sale.
    [[nodiscard]] static std::string MS(int seconds);
    // The whole local date as yyyymmdd: the day "FREE_COIN_DAY" holds.
    [[nodiscard]] static int DateKey(engine::DateTime local);

private:
    [[nodiscard]] engine::DateTime Now() const;
    // The time of the last save ("sysString"); a stored text that is no date stamp is the
    // default's time, with a warning.
    [[nodiscard]] engine::DateTime StoredDate() const;
    void Save();

    UIManager& ui_;
    // Part of a second the last count left over.
    std::int64_t leftoverTicks_ = 0;
};

}  // namespace orbalune
