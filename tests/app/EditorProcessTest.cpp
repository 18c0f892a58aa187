// The level editor as the built program runs it: its window for a few frames and its picture,
// headless under SDL's offscreen driver.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ShellRun.h"

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Runs the built program through the shell and returns its exit code with stdout and stderr
// merged, so a test can search for messages on either stream. Both strings are pasted in
// unescaped: a caller quotes its own paths, and environment must be NAME='value' text, since it
// lands among the assignments that env reads before the program's path.
ProgramRun Orbalune(const std::string& args, const std::string& environment = {}) {
    // The system's GL libraries leak a little at exit; not ours to report under the sanitizers.
    const std::string command =
        "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0 " +
        environment + " '" ORBALUNE_BINARY "' " + args + " 2>&1";
    const orbalune::testing::ShellResult shell = orbalune::testing::RunShell(command);
    return {shell.exitCode, shell.output};
}

// Width and height from a PNG's header, or zeros when the file is no PNG.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    // A PNG opens with an 8-byte signature whose bytes 1 to 3 spell PNG, then a 4-byte chunk
    // length and a 4-byte chunk type. Width therefore starts at byte 16 and height at byte 20, and
    // 24 bytes are the least that holds both. The size test comes first so that the iterators and
    // be32 stay inside the vector.
    if (png.size() < 24 || std::string(png.begin() + 1, png.begin() + 4) != "PNG") {
        return {0, 0};
    }
    // Big-endian: the bytes 00 00 06 40 give 6 * 256 + 64 = 1600.
    const auto be32 = [&png](std::size_t at) {
        return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    return {be32(16), be32(20)};
}

class EditorProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, so TearDown has to remove it: copy_file throws when its target already
        // exists.
        dir = std::filesystem::temp_directory_path() /
              ("orbalune_editor_" + std::to_string(getpid()));
        // Creates data as well as LevelData; copy_file makes no folders itself.
        std::filesystem::create_directories(dir / "data" / "LevelData");
        const std::filesystem::path source = ORBALUNE_SOURCE_DIR "/data";
        std::filesystem::copy_file(source / "StringData.csv", dir / "data" / "StringData.csv");
        // These two levels are what the tests use: 10 is opened by number, and the file of 1 is
        // watched for changes.
        for (const char* level : {"LevelData_1.csv", "LevelData_10.csv"}) {
            std::filesystem::copy_file(source / "LevelData" / level,
                                       dir / "data" / "LevelData" / level);
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    [[nodiscard]] std::string Data() const { return "--data '" + (dir / "data").string() + "'"; }

    std::filesystem::path dir;
};

TEST_F(EditorProcess, ScreenshotOfTheEditorWritesAPngOfTheAskedSize) {
    const auto out = dir / "editor.png";
    const ProgramRun run =
        Orbalune("screenshot --scene editor " + Data() + " --out '" + out.string() + "'");
    // Comes before the exit code check, so a build that cannot draw skips instead of failing.
    if (run.output.find("no renderer") != std::string::npos) {
        GTEST_SKIP() << "built without SDL2";
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // No --size was given, so this pins the default picture size.
    EXPECT_EQ(PngSize(out), (std::pair{1600, 900}));

    const auto small = dir / "editor_720.png";
    const ProgramRun level = Orbalune("screenshot --scene editor --level 10 --size 1280x720 " +
                                      Data() + " --out '" + small.string() + "'");
    ASSERT_EQ(level.exitCode, 0) << level.output;
    // Matches the output as text, so the spacing counts: there is no blank after the colon.
    EXPECT_NE(level.output.find("\"level\":10"), std::string::npos) << level.output;
    EXPECT_EQ(PngSize(small), (std::pair{1280, 720}));
}

TEST_F(EditorProcess, EditorWindowRunsAndLeavesTheLevelsAsTheyWere) {
    const auto level = dir / "data" / "LevelData" / "LevelData_1.csv";
    // Comparing write times catches a file saved again with the same content, which comparing the
    // text would miss.
    const auto before = std::filesystem::last_write_time(level);
    // The profile goes under dir too, so TearDown removes it with the rest.
    const ProgramRun run =
        Orbalune("--frames 5 --profile '" + (dir / "profile").string() + "' " + Data() + " editor");
    if (run.output.find("no window") != std::string::npos) {
        GTEST_SKIP() << "built without SDL2";
    }
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(std::filesystem::last_write_time(level), before);
}

TEST_F(EditorProcess, ThePlaytestProbeDescribesTheEditorInItsWindow) {
    const auto probe = dir / "probe.json";
    const ProgramRun run = Orbalune("--frames 40 --profile '" + (dir / "profile").string() + "' " +
                                        Data() + " editor --level 10",
                                    "ORBALUNE_PLAYTEST_PROBE='" + probe.string() + "'");
    if (run.output.find("no window") != std::string::npos) {
        GTEST_SKIP() << "built without SDL2";
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(probe);
    ASSERT_TRUE(in) << "no probe file";
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // assertion turns into a plain test failure.
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["scene"], "editor");
    EXPECT_EQ(state["level"], 10);
    EXPECT_EQ(state["popup"], "none");
    EXPECT_TRUE(state["started"].get<bool>());
    EXPECT_EQ(state["gridSizeX"].get<int>() * state["gridSizeY"].get<int>(),
              state["cellCount"].get<int>());
    // every named widget lies inside the window, the save button among them
    const float width = state["screen"][0];
    const float height = state["screen"][1];
    // Stays true once a widget matches on both name and kind, so the button may stand anywhere in
    // the list.
    bool save = false;
    // One unit of slack absorbs rounding at the edges: in a window 1600 wide, a widget at x 1500
    // with width 101 ends at 1601 and still passes.
    for (const auto& w : state["widgets"]) {
        save = save || (w["name"] == "TopBar/Save" && w["kind"] == "button");
        EXPECT_GE(w["x"].get<float>(), -1.0f) << w["name"];
        EXPECT_LE(w["x"].get<float>() + w["w"].get<float>(), width + 1.0f) << w["name"];
        EXPECT_GE(w["y"].get<float>(), -1.0f) << w["name"];
        EXPECT_LE(w["y"].get<float>() + w["h"].get<float>(), height + 1.0f) << w["name"];
    }
    EXPECT_TRUE(save);
    // the cells listed lie in the grid area
    ASSERT_FALSE(state["cells"].empty());
    const auto& area = state["gridArea"];
    // Elements 1 and 2 of a cell are its x and y, held to the area with half a unit of slack: an
    // area at x 100 with width 400 accepts 99.5 to 500.5.
    for (const auto& cell : state["cells"]) {
        EXPECT_GE(cell[1].get<float>(), area["x"].get<float>() - 0.5f);
        EXPECT_LE(cell[1].get<float>(), area["x"].get<float>() + area["w"].get<float>() + 0.5f);
        EXPECT_GE(cell[2].get<float>(), area["y"].get<float>() - 0.5f);
        EXPECT_LE(cell[2].get<float>(), area["y"].get<float>() + area["h"].get<float>() + 0.5f);
    }
}

TEST_F(EditorProcess, BadArgumentsAreUsageErrors) {
    // A value that is no number, an unknown flag, and a screenshot without the --out that the
    // screenshot test above passes.
    for (const std::string args :
         {"editor --level x", "editor --no-such-flag", "screenshot --scene editor --level 1"}) {
        const ProgramRun run = Orbalune(Data() + " " + args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: orbalune"), std::string::npos) << run.output;
    }
}

}  // namespace
