#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "common/CodeManager.h"
#include "engine/DateTime.h"
#include "engine/Random.h"
#include "services/ILocalNotifications.h"
#include "services/IPushManager.h"

namespace orbalune {

namespace engine {
class WallClock;
}  // namespace engine

// Rows of the string table the reminders read, in the order of their English texts.
namespace StringRow {
inline constexpr int kGameTitle = 0;
inline constexpr std::array<int, 3> kDinnerPush = {377, 378, 379};
inline constexpr std::array<int, 3> kDailyRewardPush = {380, 381, 382};
}  // namespace StringRow

// Schedules the two local reminders: the evening one at 19:30 and the daily-bonus one a day
// after each claim. Each has a fixed id, so scheduling it again replaces the pending one.
class PushManager final : public IPushManager {
public:
    ORB_LOG_CLASS(PushManager);

    static constexpr int kDinnerPushId = 1;
    static constexpr int kDailyRewardPushId = 2;
    static constexpr int kPushHour = 19;
    static constexpr int kPushMinute = 30;
    // "Never" for a switched-off reminder: about 31.7 years ahead.
    static constexpr std::int64_t kNeverSeconds = 999999999;
    static constexpr std::int64_t kDailyRewardSeconds = 86400;

    // --- collaborators, set by the scene ---
    ILocalNotifications* package = nullptr;
    const engine::WallClock* wallClock = nullptr;
    // Row n of the string table in the chosen language (the fallback until there is a table).
    std::function<std::string(int row, std::string_view fallback)> text;

    std::array<std::string, 3> dinnerPushString = {"☆ It’s BUBBLE time ☆", "☆ Play the BUBBLE! ☆",
                                                   "☆ Pop all BUBBLES! ☆"};
    std::array<std::string, 3> dailyRewardPushString = {
        "☆ Come and claim your daily bonus! ☆", "☆ Claim your daily bonus and pop all bubbles! ☆",
        "☆ Don’t miss your daily bonus! ☆"};
    // Local time the game started, and of the next evening reminder.
    engine::DateTime nowDate;
    engine::DateTime pushDate;
    int pushDelay = 0;

    void Initialize();
    void PushAgree(bool agree) override;
    void DailyRewardPush() override;
    void DailyPushSet();
    // Seconds from `now` to the next evening reminder: 19:30 today, or tomorrow from 19:31 on,
    // the seconds of `now` kept.
    [[nodiscard]] static int SecondsToDinnerPush(engine::DateTime now,
                                                 engine::DateTime* at = nullptr);

    // Picks the text of a reminder (a separate generator: the game's own sequence is not
    // disturbed by when the settings are applied).
    engine::Random random;

private:
    [[nodiscard]] std::string Pick(const std::array<std::string, 3>& fallbacks,
                                   const std::array<int, 3>& rows);
    [[nodiscard]] std::string Title() const;
    void Schedule(std::int64_t seconds, const std::string& body, int id);
};

}  // namespace orbalune
