// Every command of the program meets hostile input (a folder, a pipe, a device, a file past the
// size limit, numbers out of range in a level or a script) and ends with exit 1 or 2 and a
// message naming the file: never a signal, never a hang, never eating the machine.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>

#include "ParamName.h"
#include "ShellRun.h"
#include "engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using orbalune::test::TempFolder;

const fs::path kLevelOne = ORBALUNE_SOURCE_DIR "/data/LevelData/LevelData_1.csv";

struct Ran {
    int exitCode = -1;  // -1: ended by a signal
    std::string output;
};

// A command that opened a pipe would wait for a writer for ever: the timeout makes that a
// failure (exit 124) instead of a hung test.
Ran Orbalune(const std::string& args) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen timeout 120 '" ORBALUNE_BINARY
        "' --data '" ORBALUNE_SOURCE_DIR "/data' " +
        args + " </dev/null 2>&1";
    const orbalune::testing::ShellResult shell = orbalune::testing::RunShell(command);
    return {shell.exitCode, shell.output};
}

std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Level 1 with one column's value replaced.
std::string LevelWith(const std::string& column, const std::string& value) {
    const std::string text = ReadAll(kLevelOne);
    const std::size_t lineEnd = text.find('\n');
    const std::string header = text.substr(0, lineEnd);
    std::string row = text.substr(lineEnd + 1);
    std::size_t field = 0;
    for (std::size_t at = 0, next = 0; at <= header.size(); at = next + 1, ++field) {
        next = std::min(header.find(',', at), header.size());
        if (header.substr(at, next - at) == column) {
            break;
        }
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < field; ++i) {
        start = row.find(',', start) + 1;
    }
    const std::size_t end =
        std::min({row.find(',', start), row.find('\r', start), row.find('\n', start), row.size()});
    row.replace(start, end - start, value);
    return header + "\n" + row;
}

// The hostile inputs a file argument can be.
enum class Input { Folder, Pipe, Device, Huge };

struct InputCase {
    Input input;
    const char* name;
    const char* says;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

// A command line with {F} where the hostile file goes; {L} is a good level, {S} an empty
// script, {O} a picture to write.
struct CommandCase {
    const char* name;
    const char* args;
    int exitCode;
    bool readsFolders = false;  // a folder is an input it takes (its level files are read)
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_ / "folder");
        ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
        // Sparse: 20 MiB of nothing costs no disk, and its size alone refuses it.
        TempFolder::WriteFile(folder_ / "huge.csv", "LEVEL\n1\n");
        fs::resize_file(folder_ / "huge.csv", std::uintmax_t{20} << 20U);
        TempFolder::WriteFile(folder_ / "empty.json", "[]");
        fs::copy_file(kLevelOne, folder_ / "level.csv");
    }

    [[nodiscard]] fs::path PathOf(Input input) const {
        switch (input) {
            case Input::Folder:
                return folder_ / "folder";
            case Input::Pipe:
                return folder_ / "pipe";
            case Input::Device:
                return "/dev/zero";
            case Input::Huge:
                return folder_ / "huge.csv";
        }
        return {};
    }

    [[nodiscard]] std::string Expand(std::string args, const fs::path& file) const {
        const std::pair<const char*, std::string> fields[] = {
            {"{F}", Quote(file)},
            {"{L}", Quote(folder_ / "level.csv")},
            {"{S}", Quote(folder_ / "empty.json")},
            {"{O}", Quote(folder_ / "out.png")},
        };
        for (const auto& [key, value] : fields) {
            for (std::size_t at = args.find(key); at != std::string::npos; at = args.find(key)) {
                args.replace(at, std::string(key).size(), value);
            }
        }
        return args;
    }

    TempFolder folder_;
};

class HostileFile : public HostileInput,
                    public ::testing::WithParamInterface<std::tuple<CommandCase, InputCase>> {};

TEST_P(HostileFile, IsRefusedNamingTheFile) {
    const auto& [command, input] = GetParam();
    if (command.readsFolders && input.input == Input::Folder) {
        GTEST_SKIP() << "a folder of level files is its own input, checked file by file below";
    }
    const fs::path file = PathOf(input.input);
    const Ran run = Orbalune(Expand(command.args, file));
    if (run.output.find("no renderer") != std::string::npos) {
        GTEST_SKIP() << "built without SDL2";
    }
    EXPECT_EQ(run.exitCode, command.exitCode) << run.output;
    EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(input.says), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HostileFile,
    ::testing::Combine(
        ::testing::Values(
            CommandCase{"csv", "csv {F}", 1}, CommandCase{"level", "level {F}", 1},
            CommandCase{"validate", "validate {F}", 1, true},
            CommandCase{"sim level file", "sim --level-file {F} --script {S}", 2},
            CommandCase{"sim script", "sim --level-file {L} --script {F}", 2},
            CommandCase{"bot level file", "bot --level-file {F} --runs 1", 2},
            CommandCase{"screenshot level file", "screenshot --level-file {F} --out {O}", 2},
            CommandCase{"screenshot after", "screenshot --level 1 --after {F} --out {O}", 2},
            CommandCase{"edit level file", "edit --level-file {F}", 2},
            CommandCase{"edit script", "edit --level-file {L} --script {F}", 2},
            CommandCase{"game level file", "--level-file {F} --frames 1", 2}),
        ::testing::Values(InputCase{Input::Folder, "folder", "not a regular file"},
                          InputCase{Input::Pipe, "pipe", "not a regular file"},
                          InputCase{Input::Device, "device", "not a regular file"},
                          InputCase{Input::Huge, "20 MiB file", "larger than 16 MiB"})),
    [](const auto& param) {
        // No structured binding here: its comma would split the macro's arguments.
        return orbalune::testing::CamelName(std::string(std::get<0>(param.param).name) + " " +
                                            std::get<1>(param.param).name);
    });

// A validate of a folder reads the level files in it; the summary of one skips what it cannot
// read. Neither takes a folder, pipe or device that stands in for a level file.
TEST_F(HostileInput, FoldersOfHostileLevelFilesAreNamedFileByFile) {
    const fs::path levels = folder_ / "levels";
    fs::create_directories(levels / "LevelData_2.csv");
    ASSERT_EQ(::mkfifo((levels / "LevelData_3.csv").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", levels / "LevelData_4.csv");
    fs::copy_file(folder_ / "huge.csv", levels / "LevelData_1.csv");

    const Ran validate = Orbalune("validate " + Quote(levels));
    EXPECT_EQ(validate.exitCode, 1) << validate.output;
    EXPECT_NE(validate.output.find((levels / "LevelData_1.csv").string() + ":0:-: error:"),
              std::string::npos)
        << validate.output;
    EXPECT_NE(validate.output.find("larger than 16 MiB"), std::string::npos) << validate.output;

    const Ran summary = Orbalune("summary " + Quote(levels));
    EXPECT_EQ(summary.exitCode, 0) << summary.output;
    EXPECT_NE(summary.output.find("LevelData_1.csv): cannot read the file: larger than 16 MiB"),
              std::string::npos)
        << summary.output;

    for (const char* notAFolder : {"pipe", "huge.csv"}) {
        const Ran run = Orbalune("summary " + Quote(folder_ / notAFolder));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find((folder_ / notAFolder).string()), std::string::npos)
            << run.output;
    }
}

struct RangeCase {
    const char* column;
    const char* value;
    const char* range;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.column << " " << c.value;
}

class HostileNumber : public HostileInput, public ::testing::WithParamInterface<RangeCase> {};

// Out of range is an error everywhere the level is read: `level` calls it unplayable, `validate`
// fails it, and the game refuses to start it, saying which file and why.
TEST_P(HostileNumber, IsAnErrorInTheReaderTheValidatorAndTheGame) {
    const RangeCase& c = GetParam();
    const fs::path file = folder_ / "LevelData_1.csv";
    TempFolder::WriteFile(file, LevelWith(c.column, c.value));
    const std::string reason = std::string(c.column) + ": error: " + c.value + " is not " + c.range;
    const std::string where = file.string() + ":2:" + reason;

    const Ran level = Orbalune("level " + Quote(file));
    EXPECT_EQ(level.exitCode, 1) << level.output;
    EXPECT_NE(level.output.find("\"playable\": false"), std::string::npos);
    EXPECT_NE(level.output.find(where), std::string::npos) << level.output.substr(0, 2000);

    const Ran validate = Orbalune("validate " + Quote(file));
    EXPECT_EQ(validate.exitCode, 1) << validate.output;
    EXPECT_NE(validate.output.find(where), std::string::npos) << validate.output;

    // sim refuses the file before it plays, with validate's line and the usage exit; the bot
    // plays and reports the level as not started.
    const Ran sim = Orbalune(Expand("sim --level-file {F} --script {S}", file));
    EXPECT_EQ(sim.exitCode, 2) << sim.output;
    EXPECT_NE(sim.output.find(where), std::string::npos) << sim.output;
    for (const char* command : {"bot --level-file {F} --runs 1"}) {
        const Ran play = Orbalune(Expand(command, file));
        EXPECT_EQ(play.exitCode, 1) << command << "\n" << play.output;
        EXPECT_NE(play.output.find(file.string() + ":2:" + c.column + ": " + c.value + " is not " +
                                   c.range),
                  std::string::npos)
            << command << "\n"
            << play.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, HostileNumber,
                         ::testing::Values(RangeCase{"GRID_Y", "999999999", "2 to 256"},
                                           RangeCase{"GRID_X", "1", "2 to 256"},
                                           RangeCase{"ATK_COUNT", "2147483647", "0 to 999"},
                                           RangeCase{"HIT_COUNT", "-1", "0 to 999"},
                                           RangeCase{"REGEN_COUNT", "100000", "0 to 999"},
                                           RangeCase{"BUBBLE_COUNT", "-5", "0 to 999"},
                                           RangeCase{"STAR_SCORE_0", "-1", "0 to 99999999"},
                                           RangeCase{"STAR_MAX", "2147483647", "0 to 99999999"}),
                         [](const auto& param) {
                             return orbalune::testing::CamelName(std::string(param.param.column) +
                                                                 " " + param.param.value);
                         });

struct ScriptCase {
    const char* name;
    const char* command;  // {F} the script
    const char* script;
    const char* says;  // the action and what is wrong with it
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileScript : public HostileInput, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(HostileScript, IsRefusedNamingTheScriptAndTheAction) {
    const ScriptCase& c = GetParam();
    const fs::path file = folder_ / "script.json";
    TempFolder::WriteFile(file, c.script);
    const Ran run = Orbalune(Expand(c.command, file));
    if (run.output.find("no renderer") != std::string::npos) {
        GTEST_SKIP() << "built without SDL2";
    }
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(file.string() + ": " + c.says), std::string::npos) << run.output;
}

constexpr const char* kSim = "sim --level-file {L} --script {F}";
constexpr const char* kShot = "screenshot --level 1 --after {F} --out {O}";
constexpr const char* kEdit = "edit --level-file {L} --script {F}";

INSTANTIATE_TEST_SUITE_P(
    Scripts, HostileScript,
    ::testing::Values(
        ScriptCase{"sim booster past 32 bits", kSim, R"([{"booster": 4294967297}])",
                   "action 0: \"booster\" takes a booster number 0 to 3"},
        ScriptCase{"sim aim past float", kSim, R"([{"shoot": [1e300, 1]}])",
                   "action 0: \"shoot\" needs [dx, dy], each a number from -1000 to 1000"},
        ScriptCase{"sim frames a fraction", kSim, R"([{"frames": 1.5}])",
                   "action 0: \"frames\" takes a frame count 0 to 1000000"},
        ScriptCase{"sim frames past the script's limit", kSim,
                   R"([{"frames": 600000}, {"frames": 600000}])",
                   "action 1: \"frames\" takes the script past 1000000 frames in all"},
        ScriptCase{"sim nested deep", kSim, "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
                   "the script nests deeper than 16"},
        ScriptCase{"screenshot aim past float", kShot, R"([{"aim": [1, -1e39]}])",
                   "action 0: \"aim\" needs [dx, dy]"},
        ScriptCase{"screenshot booster negative", kShot, R"([{"booster": -4294967295}])",
                   "action 0: \"booster\" takes"},
        ScriptCase{"edit undo past 32 bits", kEdit, R"([{"undo": 4294967297}])",
                   "action 0 \"undo\": takes a step count 0 to 1000"},
        ScriptCase{"edit paint past float", kEdit, R"([{"paint": [1e300]}])",
                   "action 0 \"paint\": takes a list of cell numbers"}),
    [](const auto& param) { return orbalune::testing::CamelName(param.param.name); });

}  // namespace
