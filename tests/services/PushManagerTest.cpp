// The two reminders over the stored schedule and a fake wall clock: the evening reminder's
// delay from the time of day, the fixed ids replacing each other, the switch, the daily-bonus
// reminder a day after a claim, the chosen language's texts, and delivery of what falls due
// while the game runs.

#include "services/PushManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/services/INotifier.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/PrefKeys.h"
#include "services/LocalNotifications.h"

namespace orbalune {
namespace {

using engine::DateTime;

TEST(PushManager, TheEveningReminderIsDueAtHalfPastSevenKeepingTheSeconds) {
    struct Case {
        DateTime now;
        int delay;
        DateTime due;
    };
    const std::vector<Case> cases = {
        {DateTime::FromParts(2026, 3, 5, 18, 0, 20), 5400,
         DateTime::FromParts(2026, 3, 5, 19, 30, 20)},
        {DateTime::FromParts(2026, 3, 5, 19, 30, 5), 0, DateTime::FromParts(2026, 3, 5, 19, 30, 5)},
        {DateTime::FromParts(2026, 3, 5, 19, 31, 0), 86340,
         DateTime::FromParts(2026, 3, 6, 19, 30)},
        {DateTime::FromParts(2026, 3, 5, 0, 0, 0), 70200, DateTime::FromParts(2026, 3, 5, 19, 30)},
        // The last day of a year rolls over into the next.
        {DateTime::FromParts(2026, 12, 31, 23, 59, 59), 70260,
         DateTime::FromParts(2027, 1, 1, 19, 30, 59)},
    };
    for (const Case& c : cases) {
        DateTime due;
        EXPECT_EQ(PushManager::SecondsToDinnerPush(c.now, &due), c.delay)
            << engine::FormatDateTimeText(c.now);
        EXPECT_EQ(due, c.due) << engine::FormatDateTimeText(c.now);
    }
}

// A game's reminders: the push manager over the stored schedule, texts from a table that
// names each row.
class Reminders {
    engine::Runtime runtime_;

public:
    Reminders(engine::FakeWallClock& clock, engine::PreferenceStore& store) : clock_(clock) {
        runtime_.SetWallClock(clock);
        schedule.runtime = &runtime_;
        schedule.preferenceStore = &store;
        schedule.notifier = &notifier;
        push.package = &schedule;
        push.wallClock = &clock;
        push.text = [](int row, std::string_view /*fallback*/) {
            return "row " + std::to_string(row);
        };
        push.Initialize();
    }
    void Seconds(double seconds) {
        const int frames = static_cast<int>(seconds / engine::Time::kFixedStep + 0.5);
        for (int i = 0; i < frames; ++i) {
            clock_.AdvanceSeconds(static_cast<double>(engine::Time::kFixedStep));
            runtime_.Step();
        }
    }
    // Seconds from now to each pending id's moment.
    [[nodiscard]] std::vector<std::pair<int, long long>> Due() const {
        std::vector<std::pair<int, long long>> out;
        for (const auto& p : schedule.PendingNotifications()) {
            out.emplace_back(p.id, static_cast<long long>(p.due.SecondsSince(clock_.UtcNow())));
        }
        return out;
    }

    engine::RecordingNotifier notifier;
    LocalNotifications schedule;
    PushManager push;

private:
    engine::FakeWallClock& clock_;
};

using Due = std::vector<std::pair<int, long long>>;

class PushManagerTest : public ::testing::Test {
protected:
    // 18:00:20 local, two hours east of UTC.
    engine::FakeWallClock clock{DateTime::FromParts(2026, 3, 5, 16, 0, 20), 7200};
    engine::MemoryPreferenceStore store;
};

TEST_F(PushManagerTest, TheFixedIdsReplaceEachOtherAndTheSwitchPushesBothAway) {
    Reminders r(clock, store);
    r.push.PushAgree(true);
    EXPECT_EQ(r.Due(), (Due{{1, 5400}}));
    r.push.PushAgree(true);
    EXPECT_EQ(r.Due(), (Due{{1, 5400}})) << "scheduled again, still one";
    r.push.DailyRewardPush();
    EXPECT_EQ(r.Due(), (Due{{1, 5400}, {2, 86400}}));

    r.push.PushAgree(false);
    EXPECT_EQ(r.Due(), (Due{{1, 999999999}, {2, 999999999}}));
    r.push.DailyRewardPush();
    EXPECT_EQ(r.Due(), (Due{{1, 999999999}, {2, 86400}}))
        << "a claim with notifications off still reminds a day later";

    // Switched on again an hour later: due at 19:30 still, counted from now.
    clock.AdvanceSeconds(3600.0);
    r.push.PushAgree(true);
    EXPECT_EQ(r.Due(), (Due{{1, 1800}, {2, 82800}}));
}

TEST_F(PushManagerTest, TheTitleAndTextsComeFromTheChosenLanguagesRows) {
    Reminders r(clock, store);
    for (int i = 0; i < 20; ++i) {
        r.push.PushAgree(true);
        r.push.DailyRewardPush();
        const auto pending = r.schedule.PendingNotifications();
        ASSERT_EQ(pending.size(), 2U);
        EXPECT_EQ(pending[0].title, "row 0");
        EXPECT_TRUE(pending[0].text == "row 377" || pending[0].text == "row 378" ||
                    pending[0].text == "row 379")
            << pending[0].text;
        EXPECT_TRUE(pending[1].text == "row 380" || pending[1].text == "row 381" ||
                    pending[1].text == "row 382")
            << pending[1].text;
    }
}

TEST_F(PushManagerTest, ADueReminderIsShownOnceWhileTheGameRunsAndLeavesTheSchedule) {
    Reminders r(clock, store);
    r.push.PushAgree(true);
    r.Seconds(5399.0);
    EXPECT_TRUE(r.notifier.shown.empty());
    r.Seconds(2.0);
    ASSERT_EQ(r.notifier.shown.size(), 1U);
    EXPECT_EQ(r.notifier.shown[0].first, "row 0");
    EXPECT_TRUE(r.Due().empty());
    EXPECT_EQ(store.Get(PrefKeys::NotificationDue(1)), 0);
    r.Seconds(5.0);
    EXPECT_EQ(r.notifier.shown.size(), 1U);

    // Nobody answering: the reminder is logged and still leaves the schedule.
    r.notifier.answers = false;
    r.push.DailyRewardPush();
    clock.AdvanceSeconds(86400.0);
    r.Seconds(1.0);
    EXPECT_EQ(r.notifier.shown.size(), 2U);
    EXPECT_TRUE(r.Due().empty());
}

TEST_F(PushManagerTest, TheScheduleSurvivesARestartAndWhatFellDueMeanwhileIsDropped) {
    {
        Reminders first(clock, store);
        first.push.PushAgree(true);
        first.push.DailyRewardPush();
    }
    clock.AdvanceSeconds(6000.0);  // the evening reminder fell due with the game closed
    Reminders second(clock, store);
    EXPECT_EQ(second.Due(), (Due{{2, 80400}}));
    second.Seconds(2.0);
    EXPECT_TRUE(second.notifier.shown.empty());
    const auto stored = LocalNotifications::Read(store);
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].id, 2);
}

TEST_F(PushManagerTest, AnIdOutsideTheRangeOrAHugeDelayIsHandledWithoutOverflow) {
    Reminders r(clock, store);
    r.schedule.Schedule(60, "t", "x", 100);
    r.schedule.Schedule(60, "t", "x", -1);
    EXPECT_TRUE(r.Due().empty());
    r.schedule.Schedule(INT64_MAX, "t", "far", 7);
    r.schedule.Schedule(-50, "t", "now", 8);
    ASSERT_EQ(r.Due().size(), 2U);
    EXPECT_EQ(r.Due()[1], (std::pair<int, long long>{8, 0}));
    r.Seconds(1.5);
    EXPECT_EQ(r.Due().size(), 1U) << "the one due now was shown";
}

}  // namespace
}  // namespace orbalune
