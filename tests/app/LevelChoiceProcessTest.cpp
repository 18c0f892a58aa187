/*
 * Runs the built program once for each row of a table of command lines that name a level it cannot
 * play, and checks the refusal. The fixture supplies the bad inputs: an empty data folder and a
 * level file without a required column. Each run must exit with 2, print the row's text and leave
 * no picture behind. The rows cover the game itself, sim and screenshot, so the same bad file has
 * to be reported with the same line by all three.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ShellRun.h"

namespace {

// What cannot be played is refused before a window opens: without a display the program would
// otherwise stop with exit 1 at the window, so exit 2 and the message show the check came first.
class LevelChoiceProcess : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("orbalune_choice_" + std::to_string(getpid()));
        std::filesystem::create_directories(root_ / "empty");
        std::ofstream(root_ / "bad.csv") << "CELL,LEVEL\nX,1\n";
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload does not throw, so a failed cleanup cannot fail the test.
        std::filesystem::remove_all(root_, ignored);
    }
    std::filesystem::path root_;
};

TEST_F(LevelChoiceProcess, EachCommandSaysWhatCannotBePlayedAndExitsTwo) {
    const std::string data = ORBALUNE_SOURCE_DIR "/data";
    const std::string bad = (root_ / "bad.csv").string();
    const std::string empty = (root_ / "empty").string();
    const std::string out = (root_ / "shot.png").string();
    // validate's first line for the bad file, as the refusal quotes it.
    const std::string firstError = bad + ":1:BUBBLE_COUNT: error: required column is missing";
    struct Case {
        std::string args;
        std::string says;
    };
    // The texts are matched as substrings and stop before details that may vary, such as the
    // highest level number after "levels 1 to ".
    const Case cases[] = {
        {"--data " + data + " --level 999", "--level 999: no such level; levels 1 to "},
        {"--data " + data + " --level 0", "--level needs a level number (1 or more)"},
        {"--level-file /nonexistent", "--level-file /nonexistent: "},
        {"--level-file " + bad, firstError},
        {"--data " + empty, "--data " + empty + ": no levels"},
        {"--data " + empty + " --level 1", "no levels"},
        {"--data " + data + " sim --level 999 --script /dev/null", "--level 999: no such level"},
        {"sim --level-file " + bad + " --script /dev/null", firstError},
        {"--data " + data + " screenshot --level 999 --out " + out, "--level 999: no such level"},
        {"screenshot --level-file " + bad + " --out " + out, firstError},
        {"--data " + data + " screenshot --scene mission:999 --out " + out,
         "--scene mission:999: no such level"},
        {"--data " + empty + " screenshot --scene main --out " + out, "no levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                    std::string(ORBALUNE_BINARY) + "' " + c.args + " 2>&1";
        const orbalune::testing::ShellResult run = orbalune::testing::RunShell(command);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // The screenshot rows share this path, so it is checked after every run: a picture written
        // by one row is reported there first.
        EXPECT_FALSE(std::filesystem::exists(out)) << "nothing was drawn";
    }
}

}  // namespace
