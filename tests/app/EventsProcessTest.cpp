// orbalune events through the built program: the journal as JSON lines, the time filter, and
// the answers to a profile without a journal, a damaged one and a malformed time.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ShellRun.h"
#include "engine/store/EventJournal.h"
#include "engine/store/TempFolder.h"

namespace orbalune {
namespace {

// Drops stderr, so output holds just what the command prints as its result and an error message
// cannot be mistaken for an event line.
testing::ShellResult RunProgram(const std::string& args) {
    return testing::RunShell("'" ORBALUNE_BINARY "' " + args + " 2>/dev/null");
}

// Parses line by line. A line that is not JSON still adds a discarded value, so the size checks
// count it; empty output gives an empty vector.
std::vector<nlohmann::json> Lines(const std::string& output) {
    std::vector<nlohmann::json> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        out.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return out;
}

TEST(EventsProcess, PrintsTheJournalOneEventALineFromTheGivenTime) {
    test::TempFolder folder;
    const std::string p = folder.path().string();
    EXPECT_EQ(RunProgram("events --profile '" + p + "'").output, "") << "no journal yet";
    {
        // The inner block destroys the journal object before the program is started on the same
        // file.
        engine::EventJournal journal(folder / engine::EventJournal::kFileName);
        journal.Append({"2024-03-01 09:00:00.000", "AttributionTracker", "i_scene",
                        R"({"event_name":"i_scene","option1":"main"})"});
        journal.Append({"2024-03-02 10:30:00.000", "AppEventTracker", "i_scene",
                        R"([["event_name","i_scene"],["option2",7]])"});
    }
    const testing::ShellResult all = RunProgram("events --profile '" + p + "'");
    EXPECT_EQ(all.exitCode, 0);
    const auto lines = Lines(all.output);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0]["adapter"], "AttributionTracker");
    EXPECT_EQ(lines[0]["name"], "i_scene");
    EXPECT_EQ(lines[0]["params"]["option1"], "main");
    // The second event's params are a list of pairs, not an object: entry 1 is ["option2",7], and
    // its element 1 is the 7.
    EXPECT_EQ(lines[1]["params"][1][1], 7);
    // A date without a time is accepted: the event of 1 March falls away and the one at 10:30 on 2
    // March stays.
    const auto late = Lines(RunProgram("events --since 2024-03-02 --profile '" + p + "'").output);
    ASSERT_EQ(late.size(), 1U);
    EXPECT_EQ(late[0]["time"], "2024-03-02 10:30:00.000");
    // A word that is no date, a month 13 and an unknown flag are all argument errors with exit 2,
    // unlike the damaged journal below, which gives 1.
    for (const char* bad : {"--since yesterday", "--since '2024-13-01'", "--frobnicate"}) {
        EXPECT_EQ(RunProgram(std::string("events ") + bad + " --profile '" + p + "'").exitCode, 2)
            << bad;
    }
}

TEST(EventsProcess, ADamagedJournalEndsWithExitOneAndNoLines) {
    test::TempFolder folder;
    // The file exists but holds no journal, which must not pass for the silent answer to a missing
    // one.
    test::TempFolder::WriteFile(folder / engine::EventJournal::kFileName, std::string(2048, 'x'));
    const testing::ShellResult run =
        RunProgram("events --profile '" + folder.path().string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
}

}  // namespace
}  // namespace orbalune
