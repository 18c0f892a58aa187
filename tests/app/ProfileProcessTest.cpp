// orbalune profile and the economy's sim actions, through the built program: keys written by
// type, unknown keys and wrong types refused with exit 2, and the offers of a clear collected.

#include <gtest/gtest.h>

#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "ShellRun.h"
#include "engine/DateTime.h"
#include "engine/WallClock.h"
#include "engine/store/TempFolder.h"

namespace orbalune {
namespace {

// Standard error is dropped, so the captured output holds standard output alone and can be parsed
// as JSON. The text goes to a shell: callers quote paths themselves, and unquoted spaces split
// arguments.
testing::ShellResult RunProgram(const std::string& args) {
    return testing::RunShell("'" ORBALUNE_BINARY "' " + args + " 2>/dev/null");
}

// Parsing runs with exceptions off, so malformed output comes back as a discarded value instead of
// throwing. Callers that need a clear failure check is_object() before indexing.
nlohmann::json Show(const std::string& profile) {
    const testing::ShellResult run = RunProgram("profile show --profile '" + profile + "'");
    EXPECT_EQ(run.exitCode, 0);
    return nlohmann::json::parse(run.output, nullptr, false);
}

TEST(ProfileProcess, SetWritesTypedKeysAndShowPrintsThem) {
    test::TempFolder folder;
    const std::string p = folder.path().string();
    struct Case {
        const char* key;
        const char* value;
        int exit;
    };
    // The cases share one profile and run in order. COIN is written as 77 first, then refused
    // twice: "abc" is no number and 99999999999 is beyond a 32-bit int. CLEAR_STAR_COUNT_7 is a
    // key, but the same number with a leading zero is not.
    for (const Case c :
         {Case{"COIN", "77", 0}, Case{"CLEAR_STAR_COUNT_7", "3", 0},
          Case{"TUTORIAL_BOMB", "true", 0}, Case{"DAILY_MISSION_TICKS", "5", 0},
          Case{"COIN", "abc", 2}, Case{"COIN", "99999999999", 2}, Case{"TUTORIAL_BOMB", "yes", 2},
          Case{"NO_SUCH_KEY", "1", 2}, Case{"CLEAR_STAR_COUNT_07", "3", 2},
          Case{"SPECIAL_BUBBLE_ITEMCOUNT_4", "1", 2}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        EXPECT_EQ(RunProgram(std::string("profile set ") + c.key + " " + c.value + " --profile '" +
                             p + "'")
                      .exitCode,
                  c.exit);
    }
    // Read after all the writes, so 77 also shows that the refused COIN values left the stored one
    // alone.
    const nlohmann::json shown = Show(p);
    ASSERT_TRUE(shown.is_object());
    EXPECT_EQ(shown["coins"], 77);
    EXPECT_EQ(shown["stars"]["7"], 3);
    EXPECT_EQ(shown["tutorials"]["TUTORIAL_BOMB"], true);
    EXPECT_EQ(shown["dailyMissions"]["lastReset"], 5);
    EXPECT_EQ(shown["timers"]["savedAtLocal"], "2016-11-24 15:51:15") << "the 2016 default";
    EXPECT_EQ(RunProgram("profile frobnicate").exitCode, 2);
}

TEST(ProfileProcess, ShowListsThePendingNotificationsLast) {
    test::TempFolder folder;
    const std::string p = folder.path().string();
    const engine::DateTime due = engine::DateTime::FromParts(2030, 1, 1, 19, 30);
    // Each string is a key and a value parted by one space, and the shell splits it into two
    // arguments. The values must therefore stay single words.
    for (const std::string& set :
         {"NOTIFICATION_DUE_2 " + std::to_string(due.ticks),
          std::string("NOTIFICATION_TITLE_2 Orbalune"), std::string("NOTIFICATION_TEXT_2 Bonus")}) {
        ASSERT_EQ(RunProgram("profile set " + set + " --profile '" + p + "'").exitCode, 0) << set;
    }
    const testing::ShellResult run = RunProgram("profile show --profile '" + p + "'");
    // The ordered variant keeps the keys as printed. Plain nlohmann::json sorts them by name,
    // which would make the checks on the first and last key meaningless.
    const auto shown = nlohmann::ordered_json::parse(run.output, nullptr, false);
    ASSERT_TRUE(shown.is_object());
    EXPECT_EQ(shown.items().begin().key(), "profile");
    EXPECT_EQ(std::prev(shown.end()).key(), "notifications") << "after the existing fields";
    const engine::SystemWallClock clock;
    // The due time is converted with the machine's own time zone, as the expected text must hold
    // wherever the test runs.
    EXPECT_EQ(shown["notifications"],
              nlohmann::ordered_json::parse(R"([{"id":2,"due":")" +
                                            engine::FormatDateTimeText(clock.ToLocal(due)) +
                                            R"(","title":"Orbalune","text":"Bonus"}])"));
}

TEST(ProfileProcess, SimCollectsTheBoxAndTheWheelOfAClearAndTheClockIsChecked) {
    test::TempFolder folder;
    const std::string p = folder.path().string();
    const std::string level = ORBALUNE_SOURCE_DIR "/tests/scenarios/sim_level_file/level.csv";
    const std::string data = ORBALUNE_SOURCE_DIR "/data";
    ASSERT_EQ(RunProgram("profile set CLEAR_LEVEL 29 --profile '" + p + "'").exitCode, 0);
    for (const char* offer : {"reward_box", "lucky_wheel"}) {
        SCOPED_TRACE(offer);
        // Read anew in each round, because the wheel's round goes on with the profile that the
        // box's round has already changed.
        const int coins = Show(p)["coins"];
        const std::string script = folder.path().string() + "/s.json";
        // One shot, then the collect action for this offer. The second round overwrites the same
        // script file.
        test::TempFolder::WriteFile(
            script, std::string(R"([{"shoot":[0,1]},{"collect":")") + offer + R"("}])");
        const int levelNumber = std::string(offer) == "reward_box" ? 30 : 15;
        const testing::ShellResult run = RunProgram(
            "--data '" + data + "' --profile '" + p +
            "' --clock '2026-03-05 12:00:00' sim --level " + std::to_string(levelNumber) +
            " --level-file '" + level + "' --seed 9 --script '" + script + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json shown = Show(p);
        const int after = shown["coins"];
        const auto stocks = shown["stocks"];
        int boosters = 0;
        for (const auto& s : stocks) {
            // Counts what each stock holds above one: stocks of 1, 1, 2, 1 give 0 + 0 + 1 + 0 = 1.
            boosters += s.get<int>() - 1;
        }
        EXPECT_TRUE(after > coins || boosters > 0) << "a prize was paid";
        // The two offers are recorded in separate lists, so one collect leaves exactly one entry
        // in its own list.
        EXPECT_EQ(
            shown[std::string(offer) == "reward_box" ? "rewardBoxesTaken" : "luckyWheelsTaken"]
                .size(),
            1U);
    }
    // A well-formed date that is not in the calendar is a usage error too, as is a negative clock
    // speed.
    EXPECT_EQ(RunProgram("--clock '2026-02-30 10:00:00' sim --level 1").exitCode, 2);
    EXPECT_EQ(RunProgram("sim --clock-speed -1 --level 1").exitCode, 2);
}

}  // namespace
}  // namespace orbalune
