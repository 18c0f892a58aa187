/*
 * Chooses the wording and the delay of two local reminders and hands them to the notification
 * package. Each request goes through Pick for the body and Schedule for the title and the id.
 * Initialize should come first, since it seeds the generator Pick draws from and sets the start
 * time used when there is no clock. Without a package the requests are dropped, though a text is
 * still drawn.
 */
#include "services/PushManager.h"

#include <string>

#include "engine/WallClock.h"

namespace orbalune {

void PushManager::Initialize() {
    if (wallClock != nullptr) {
        nowDate = wallClock->Now();
        random.SeedFromClock(*wallClock);
    }
    if (package != nullptr) {
        package->Initialize();
    }
}

std::string PushManager::Title() const {
    return text ? text(StringRow::kGameTitle, "Orbalune") : std::string("Orbalune");
}

std::string PushManager::Pick(const std::array<std::string, 3>& fallbacks,
                              const std::array<int, 3>& rows) {
    // One draw indexes both arrays, so a table row and its English fallback stay the same
    // sentence; keep the two in matching order.
    const auto i = static_cast<std::size_t>(random.Range(0, static_cast<int>(fallbacks.size())));
    return text ? text(rows[i], fallbacks[i]) : fallbacks[i];
}

void PushManager::Schedule(std::int64_t seconds, const std::string& body, int id) {
    if (package != nullptr) {
        package->Schedule(seconds, Title(), body, id);
    }
}

void PushManager::PushAgree(bool agree) {
    // Agreeing schedules the evening reminder alone; the bonus one waits for the next
    // DailyRewardPush. Refusing overwrites both ids with a far-off time.
    if (agree) {
        DailyPushSet();
        return;
    }
    Schedule(kNeverSeconds, Pick(dinnerPushString, StringRow::kDinnerPush), kDinnerPushId);
    Schedule(kNeverSeconds, Pick(dailyRewardPushString, StringRow::kDailyRewardPush),
             kDailyRewardPushId);
}

int PushManager::SecondsToDinnerPush(engine::DateTime now, engine::DateTime* at) {
    const engine::CivilTime c = now.Civil();
    // 19:30 itself still counts as today: at 19:30:20 the result is 0 seconds, at 19:31:20 it is
    // 86340.
    const bool tomorrow = c.hour > kPushHour || (c.hour == kPushHour && c.minute > kPushMinute);
    const engine::DateTime day = now.Date().AddDays(tomorrow ? 1 : 0);
    // 19:30 of that day with the seconds and milliseconds of now.
    const std::int64_t withinMinute = now.TimeOfDayTicks() % engine::DateTime::kTicksPerMinute;
    const engine::DateTime push =
        day.AddTicks(kPushHour * engine::DateTime::kTicksPerHour +
                     kPushMinute * engine::DateTime::kTicksPerMinute + withinMinute);
    if (at != nullptr) {
        *at = push;
    }
    // Both times share the same seconds, so the gap is whole minutes: 18:00:20 to 19:30:20 gives
    // 5400. It stays below one day and fits an int.
    return static_cast<int>((push.ticks - now.ticks) / engine::DateTime::kTicksPerSecond);
}

void PushManager::DailyPushSet() {
    // Counted from this moment: counted from the start, a reminder switched on hours later
    // would come hours after 19:30.
    const engine::DateTime now = wallClock != nullptr ? wallClock->Now() : nowDate;
    pushDelay = SecondsToDinnerPush(now, &pushDate);
    ORB_LOG("pushDate : " + engine::FormatDateTimeText(pushDate));
    Schedule(pushDelay, Pick(dinnerPushString, StringRow::kDinnerPush), kDinnerPushId);
}

void PushManager::DailyRewardPush() {
    Schedule(kDailyRewardSeconds, Pick(dailyRewardPushString, StringRow::kDailyRewardPush),
             kDailyRewardPushId);
}

}  // namespace orbalune
