/*
 * Keeps the waits of the timed bonuses, pays their prizes and writes both to the preference store.
 * TimeCount runs the waits down while the game is in use, and CheckCountTime rebuilds them from
 * the store after time away; both take the elapsed time from the wall clock and end in Save. The
 * paying methods follow one pattern: refuse unless the bonus is due, open a batch, change the wait
 * and grant the prize, then save. The wheel moves from Spinning through Stopping to Won, and each
 * step refuses calls that come in another state. currentDate ties it together, as the waits held
 * in memory are true for that moment.
 */
#include "ui/TimedBonuses.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/WallClock.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "services/IPushManager.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {

using engine::DateTime;
using RewardTables::RewardPrize;

constexpr int kAllLevelOpenCoins = 100000;

// A wait less some seconds, kept within 0 and the largest int: a clock set years back or
// forward must not wrap a wait round.
int Less(int count, std::int64_t seconds) {
    // Negative seconds lengthen the wait, which DailyBonusGet uses to add a day: Less(100, 130) is
    // 0 and Less(100, -50) is 150.
    const std::int64_t left = static_cast<std::int64_t>(count) - seconds;
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
}

}  // namespace

// The pointer is to the member itself, so writing through it opens or closes the window that
// follows the flag; it is valid as long as this object.
bool* TimedBonuses::WindowFlag(std::string_view name) {
    if (name == "daily_bonus") {
        return &dailyBonusWindowShown;
    }
    if (name == "spinner") {
        return &spinnerWindowShown;
    }
    if (name == "free_coin_alert") {
        return &freeCoinWindowShown;
    }
    if (name == "sale") {
        return &saleWindowShown;
    }
    return nullptr;
}

DateTime TimedBonuses::Now() const {
    // Without a runtime time stands still: the last count's time comes back, and TimeCount then
    // finds no new time passed.
    if (ui_.runtime == nullptr) {
        return currentDate;
    }
    return ui_.runtime->wallClock().Now();
}

DateTime TimedBonuses::StoredDate() const {
    const engine::PreferenceStore* store =
        ui_.gameManager != nullptr ? ui_.gameManager->preferenceStore : nullptr;
    const std::string text = store != nullptr ? store->Get(PrefKeys::kSysString)
                                              : std::string(PrefKeys::kSysString.defaultValue);
    // The whole text must be one number. from_chars stops at the first character it cannot use, so
    // "123abc" is caught by the end test, and an empty text by the error code.
    const auto parse = [](std::string_view digits) -> std::optional<std::int64_t> {
        std::int64_t value = 0;
        const char* last = std::to_address(digits.end());
        const auto [end, ec] = std::from_chars(digits.data(), last, value);
        if (ec != std::errc() || end != last) {
            return std::nullopt;
        }
        return value;
    };
    std::optional<std::int64_t> parsed = parse(text);
    if (!parsed) {
        ORB_WARN("the stored time \"sysString\" is \"" + text.substr(0, 40) +
                 "\", no date stamp; the default time is used");
        parsed = parse(PrefKeys::kSysString.defaultValue);
    }
    const std::int64_t stamp = parsed.value_or(0);
    // Without a clock the stamp is used with no change of time zone, just as Save writes it in
    // that case.
    if (ui_.runtime == nullptr) {
        return engine::DecodeDateStamp(stamp).ticks;
    }
    return ui_.runtime->wallClock().LocalFromDateStamp(stamp);
}

int TimedBonuses::SecondsToMidnight() const {
    const DateTime now = Now();
    const std::int64_t left =
        DateTime::kTicksPerDay - now.TimeOfDayTicks();  // 1 tick to a whole day
    // Rounded up, so a wait set from this does not end before midnight: half a second before it
    // gives 1, not 0, and midnight itself gives the whole day.
    return static_cast<int>((left + DateTime::kTicksPerSecond - 1) / DateTime::kTicksPerSecond);
}

int TimedBonuses::DateKey(DateTime local) {
    const engine::CivilTime c = local.Civil();
    return c.year * 10000 + c.month * 100 + c.day;
}

std::string TimedBonuses::HMS(int seconds) {
    // 3725 seconds show as "01:02:05". The largest int has six digits of hours, which the buffer
    // holds with room to spare.
    const int s = std::max(0, seconds);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return text.data();
}

std::string TimedBonuses::MS(int seconds) {
    // Minutes are not carried into hours: 3725 seconds show as "62:05".
    const int s = std::max(0, seconds);
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "%02d:%02d", s / 60, s % 60);
    return text.data();
}

void TimedBonuses::Save() {
    engine::PreferenceStore* store =
        ui_.gameManager != nullptr ? ui_.gameManager->preferenceStore : nullptr;
    if (store == nullptr) {
        return;
    }
    // The waits and their time stamp belong together, because CheckCountTime takes the time since
    // the stamp off the stored waits. A new stamp beside old waits would lose time, and an old
    // stamp beside new waits would count it twice. dailyCount and freeCoinCount are not written
    // here; the methods that change them store them.
    const engine::PreferenceBatch batch(*store);
    store->Set(PrefKeys::kDailyBonusTimeCount, dailyBonusTimeCount);
    store->Set(PrefKeys::kFortuneWheelTimeCount, fortuneWheelTimeCount);
    store->Set(PrefKeys::kDailyMissionTime, m_nDMWTimeCount);
    store->Set(PrefKeys::kFreeCoinTimeCount, m_nFreeCoinTimeCount);
    store->Set(PrefKeys::kSaleTimeCount, m_nSaleTimeCount);
    // The stamp is the time of the last count, not the moment of saving, since the waits have been
    // run down to that time and no further.
    const std::int64_t stamp =
        ui_.runtime != nullptr
            ? engine::EncodeLocalDateStamp(ui_.runtime->wallClock().ToUtc(currentDate))
            : engine::EncodeLocalDateStamp(currentDate);
    store->Set(PrefKeys::kSysString, std::to_string(stamp));
}

void TimedBonuses::CheckCountTime() {
    const engine::PreferenceStore* store =
        ui_.gameManager != nullptr ? ui_.gameManager->preferenceStore : nullptr;
    // Starts from the stored waits rather than the members, because the time away is measured from
    // the stored stamp. With 3600 stored, 600 seconds away leave 3000 and 4000 leave 0; a clock
    // set back by 600 gives 4200.
    const DateTime now = Now();
    // Whole seconds away, truncated; negative when the clock was set back.
    const std::int64_t away = (now.ticks - StoredDate().ticks) / DateTime::kTicksPerSecond;
    currentDate = now;
    // The old fraction belongs to a stretch the time away already covers; keeping it would count
    // it twice.
    leftoverTicks_ = 0;
    if (store != nullptr) {
        dailyBonusTimeCount = Less(store->Get(PrefKeys::kDailyBonusTimeCount), away);
        fortuneWheelTimeCount = Less(store->Get(PrefKeys::kFortuneWheelTimeCount), away);
        m_nFreeCoinTimeCount = Less(store->Get(PrefKeys::kFreeCoinTimeCount), away);
        // A clock set back lengthens a running sale; one that is over is not started again.
        const int sale = store->Get(PrefKeys::kSaleTimeCount);
        m_nSaleTimeCount = sale > 0 ? Less(sale, away) : 0;
        const int day = store->Get(PrefKeys::kDailyCount);
        // The day picks the row of the prize table, and PresentDailyBonusItem pays nothing for a
        // day outside it, so a bad value is replaced before it can be used.
        if (day < 0 || day >= RewardTables::kDailyBonusDays) {
            ORB_WARN("the stored daily bonus day \"DAILY_COUNT\" is " + std::to_string(day) +
                     ", outside 0 to 13; day 1 is next");
            dailyCount = 0;
        } else {
            dailyCount = day;
        }
        freeCoinCount =
            std::clamp(store->Get(PrefKeys::kFreeCoin), 0, RewardTables::kFreeCoinsPerDay);
    }
    // The daily missions renew at midnight: the countdown is the true time to it.
    m_nDMWTimeCount = SecondsToMidnight();
    FreeCoinDayCheck();
    // Stores the shortened waits with the new time, so a second call does not take the same
    // absence off again.
    Save();
}

void TimedBonuses::TimeCount() {
    // The wall-clock time since the last count, in whole seconds (one, normally; more with a
    // sped-up clock or after the machine slept), the fraction kept for the next count.
    const DateTime now = Now();
    // With 0.7 seconds left over and 1.4 passed, the sum is 2.1: the waits drop by 2 and 0.1 is
    // kept. Dropping the fraction would make the waits run slow by a little at every count.
    const std::int64_t passed = now.ticks - currentDate.ticks + leftoverTicks_;
    const std::int64_t seconds = passed / DateTime::kTicksPerSecond;
    leftoverTicks_ = passed % DateTime::kTicksPerSecond;
    currentDate = now;
    dailyBonusTimeCount = Less(dailyBonusTimeCount, seconds);
    fortuneWheelTimeCount = Less(fortuneWheelTimeCount, seconds);
    m_nFreeCoinTimeCount = Less(m_nFreeCoinTimeCount, seconds);
    m_nSaleTimeCount = Less(m_nSaleTimeCount, seconds);
    // Worked out afresh instead of counted down, so it starts over at midnight by itself and
    // follows a changed clock.
    m_nDMWTimeCount = SecondsToMidnight();
    GameManager* gm = ui_.gameManager;
    // Holds the balance at the fixed amount while all levels are open. The difference may be
    // negative: 100500 coins give -500.
    if (gm != nullptr && gm->allLevelOpen && gm->coin != kAllLevelOpenCoins) {
        gm->CoinUp(kAllLevelOpenCoins - gm->coin);
    }
    FreeCoinDayCheck();
    Save();
}

// ---------------------------------------------------------------------------------------------
// Daily bonus

void TimedBonuses::PresentDailyBonusItem(int index, int multiplier) {
    // Pays without looking at any wait or flag; paying once is up to DailyBonusGet and
    // DailyBonusDouble. A day can hold several prizes, and its NONE entries are skipped.
    if (ui_.gameManager == nullptr || index < 0 || index >= RewardTables::kDailyBonusDays) {
        return;
    }
    for (const RewardPrize& prize :
         RewardTables::presentListDailyBonus[static_cast<std::size_t>(index)]) {
        if (prize.reward != EReward::NONE) {
            ui_.gameManager->GrantReward(prize.reward, prize.amount * multiplier);
        }
    }
}

bool TimedBonuses::DailyBonusGet(int multiplier) {
    if (!DailyBonusAvailable() || ui_.gameManager == nullptr) {
        return false;
    }
    engine::PreferenceStore* store = ui_.gameManager->preferenceStore;
    // Kept because dailyCount moves on below, while the reward panel and the doubling need the day
    // that was paid.
    const int day = dailyCount;
    {
        // Optional, since a batch needs a store to refer to. The inner block ends it before the
        // reminder is scheduled, so the prize, the next day and the waits are grouped without the
        // push call.
        std::optional<engine::PreferenceBatch> batch;
        if (store != nullptr) {
            batch.emplace(*store);
        }
        PresentDailyBonusItem(day, multiplier);
        // After the last day the count returns to 0: 12 leads to 13, and 13 to 0.
        dailyCount = day + 1 < RewardTables::kDailyBonusDays ? day + 1 : 0;
        // This wait is 0 here, so it becomes exactly one day. The wheel's may still be running,
        // and the day goes on top: 5000 seconds left become 91400.
        dailyBonusTimeCount = Less(dailyBonusTimeCount, -RewardTables::kDaySeconds);
        fortuneWheelTimeCount = Less(fortuneWheelTimeCount, -RewardTables::kDaySeconds);
        if (store != nullptr) {
            store->Set(PrefKeys::kDailyCount, dailyCount);
        }
        Save();
    }
    dailyBonusRewardDay = day;
    dailyBonusDoubled = false;
    // The next bonus is due in a day; the reminder says so whatever the notification switch.
    if (ui_.pushManager != nullptr) {
        ui_.pushManager->DailyRewardPush();
    }
    return true;
}

bool TimedBonuses::DailyBonusDouble() {
    // Needs a day collected since this object was made, as neither the day nor the flag is stored.
    // The flag is set before paying, so a repeated call is refused.
    if (dailyBonusRewardDay < 0 || dailyBonusDoubled) {
        return false;
    }
    dailyBonusDoubled = true;
    // One times the prizes, because the first payment has already been made.
    PresentDailyBonusItem(dailyBonusRewardDay, 1);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Free coins

void TimedBonuses::FreeCoinDayCheck() {
    engine::PreferenceStore* store =
        ui_.gameManager != nullptr ? ui_.gameManager->preferenceStore : nullptr;
    if (store == nullptr) {
        return;
    }
    // The whole date, so the 5th of the next month is a new day too.
    const int today = DateKey(Now());
    // Tests for a different day, not a later one, so a clock set back also starts a new count. The
    // running wait is left alone: coins taken shortly before midnight still hold back the next
    // ones. Without a store the count is never reset here.
    if (store->Get(PrefKeys::kFreeCoinDay) != today) {
        const engine::PreferenceBatch batch(*store);
        store->Set(PrefKeys::kFreeCoinDay, today);
        store->Set(PrefKeys::kFreeCoin, 0);
        freeCoinCount = 0;
    }
}

bool TimedBonuses::GetFreeCoin(bool a_bIsWatchAds) {
    // Comes before the availability test, or a count used up yesterday would refuse the first
    // coins of today.
    FreeCoinDayCheck();
    if (!FreeCoinAvailable() || ui_.gameManager == nullptr) {
        return false;
    }
    engine::PreferenceStore* store = ui_.gameManager->preferenceStore;
    const int prize =
        a_bIsWatchAds ? RewardTables::kFreeCoinVideoPrize : RewardTables::kFreeCoinPrize;
    // Open until the method returns, so the count, the day, the coins and the new wait are written
    // as one group.
    std::optional<engine::PreferenceBatch> batch;
    if (store != nullptr) {
        batch.emplace(*store);
    }
    m_nFreeCoinTimeCount = RewardTables::MAX_FREE_COIN_TIME;
    ++freeCoinCount;
    if (store != nullptr) {
        store->Set(PrefKeys::kFreeCoin, freeCoinCount);
        store->Set(PrefKeys::kFreeCoinDay, DateKey(Now()));
    }
    ORB_LOG("Free Coin : " + std::to_string(prize));
    ui_.gameManager->GrantReward(EReward::COIN, prize);
    Save();
    freeCoinReward = prize;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Daily wheel

bool TimedBonuses::OpenStopSpinnerWindow() {
    // Won does not block a new spin by itself; the wait set by StopEnd does, until it has run out.
    if (!FortuneWheelAvailable() || spinState == SpinState::Spinning ||
        spinState == SpinState::Stopping) {
        return false;
    }
    engine::Random* random = ui_.gameManager != nullptr ? ui_.gameManager->random : nullptr;
    // The draw happens before the wheel turns, and the rest of the spin leads to this slot.
    // Without a random source the roll is 1. The wait is not touched yet; StopEnd sets it together
    // with the prize.
    spinnerRewardNum = RewardTables::DailyWheelSlot(random != nullptr ? random->Range(1, 101) : 1);
    spinState = SpinState::Spinning;
    spinnerStop = false;
    spinnerDoubled = false;
    return true;
}

bool TimedBonuses::StopSpinner() {
    // A second press finds the state at Stopping and returns false.
    if (spinState != SpinState::Spinning) {
        return false;
    }
    spinState = SpinState::Stopping;
    spinnerStop = true;
    return true;
}

void TimedBonuses::PresentRulletBonusItem(int index, int multiplier) {
    // Indexes outside the wheel pay nothing. Like its daily counterpart it checks no state, so its
    // callers must make sure a prize is due.
    if (ui_.gameManager == nullptr || index < 0 || index >= RewardTables::kWheelSlots) {
        return;
    }
    const RewardPrize prize = RewardTables::presentListRulletBonus[static_cast<std::size_t>(index)];
    ui_.gameManager->GrantReward(prize.reward, prize.amount * multiplier);
}

bool TimedBonuses::StopEnd() {
    if (spinState != SpinState::Stopping) {
        return false;
    }
    // Set before paying, so a second report of the same stop is refused at the top.
    spinState = SpinState::Won;
    spinnerStop = false;
    engine::PreferenceStore* store =
        ui_.gameManager != nullptr ? ui_.gameManager->preferenceStore : nullptr;
    // Lives to the end of the method and groups the prize with the new wait; a prize stored
    // without its wait would leave the wheel free to be spun again.
    std::optional<engine::PreferenceBatch> batch;
    if (store != nullptr) {
        batch.emplace(*store);
    }
    PresentRulletBonusItem(spinnerRewardNum, 1);
    // Runs to midnight, not for a full day: a wheel stopped at 22:30:00 waits 5400 seconds.
    fortuneWheelTimeCount = SecondsToMidnight();
    Save();
    return true;
}

bool TimedBonuses::SpinnerDoubleRewardGet() {
    if (spinState != SpinState::Won || spinnerDoubled) {
        return false;
    }
    // Set before the second payment, which it limits to one per spin; OpenStopSpinnerWindow clears
    // it for the next. The window reads it to show the prize times two and to hide the video
    // button.
    spinnerDoubled = true;
    PresentRulletBonusItem(spinnerRewardNum, 1);
    return true;
}

void TimedBonuses::FortuneWheelTimeSkip() {
    // A skip longer than the wait ends it at 0; nothing is carried over to the next one.
    fortuneWheelTimeCount = Less(fortuneWheelTimeCount, RewardTables::kFortuneWheelSkip);
    Save();
}

void TimedBonuses::ResetSaleTime() {
    // Set, not added to, so repeated videos do not pile up sale time. Saving at once lets
    // CheckCountTime carry the sale on after a restart.
    m_nSaleTimeCount = RewardTables::MAX_SALE_TIME;
    Save();
}

}  // namespace orbalune
