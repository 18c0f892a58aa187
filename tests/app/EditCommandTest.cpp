/*
 * Runs the built program's edit command on copies of level files and checks its exit code, its
 * output and the files it leaves. A test copies a level into the fixture's folder, writes a JSON
 * script of actions there and passes both to Edit. Edit runs the shell command and splits the
 * result into an EditRun, whose Messages and State pick out the log lines and the final level.
 * Scripts that work exit 0, a refused save exits 1, and bad scripts, files or arguments exit 2.
 * Two tables of cases cover the bad scripts and the bad files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ParamName.h"
#include "ShellRun.h"
#include "engine/store/TempFolder.h"
#include "level/CSVReader.h"
#include "level/LevelData.h"

namespace {

using Json = nlohmann::ordered_json;
using orbalune::test::TempFolder;

// The shipped levels are only a source for copies, so a test that saves does not change them.
const std::filesystem::path kLevels = ORBALUNE_SOURCE_DIR "/data/LevelData";

// Binary mode keeps every byte, so two reads can be compared to show that a file was not touched.
// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What one run of the command left behind. out holds the raw text that lines was parsed from,
// which is useful in failure messages.
struct EditRun {
    int exitCode = -1;
    std::vector<Json> lines;  // standard output, one JSON value a line
    std::string out;
    std::string err;

    // The log-line messages, in order.
    [[nodiscard]] std::vector<std::string> Messages() const {
        // Text and colour are joined as "text (colour)", so one comparison checks both. Lines
        // without a message, such as the printed level, are skipped.
        std::vector<std::string> texts;
        for (const Json& line : lines) {
            if (line.contains("message")) {
                texts.push_back(line["message"].get<std::string>() + " (" +
                                line["colour"].get<std::string>() + ")");
            }
        }
        return texts;
    }
    [[nodiscard]] bool Said(const std::string& message) const {
        const auto said = Messages();
        return std::find(said.begin(), said.end(), message) != said.end();
    }
    // The level as the command printed it last.
    [[nodiscard]] const Json& State() const {
        // The fallback is static because a reference is returned. An empty result therefore means
        // that the last line was not a level, and a reference to a real level is valid only as
        // long as this EditRun.
        static const Json kNone = Json::object();
        return !lines.empty() && lines.back().contains("grid") ? lines.back() : kNone;
    }
};

// A folder holding copies of the game's level files, where the command runs.
class EditCommand : public ::testing::Test {
protected:
    // Copies a shipped level into the test's folder, under another name when `as` is given, and
    // returns the path of the copy.
    std::filesystem::path Copy(const std::string& name, const std::string& as = "") {
        std::filesystem::path to = folder_ / (as.empty() ? name : as);
        std::filesystem::copy_file(kLevels / name, to,
                                   std::filesystem::copy_options::overwrite_existing);
        return to;
    }
    // The file name is fixed, so a second script in the same test replaces the first.
    std::filesystem::path Script(const std::string& json) {
        std::filesystem::path file = folder_ / "edits.json";
        TempFolder::WriteFile(file, json);
        return file;
    }
    // Runs the command with standard error sent to a file, which keeps it out of the JSON lines on
    // standard output. Non-empty input is written to a file and fed to standard input, for scripts
    // given as "-".
    EditRun Edit(const std::string& args, const std::string& input = "") {
        const std::filesystem::path err = folder_ / "stderr.txt";
        std::string command = "'" ORBALUNE_BINARY "' edit " + args + " 2>'" + err.string() + "'";
        if (!input.empty()) {
            TempFolder::WriteFile(folder_ / "stdin.json", input);
            command += " <'" + (folder_ / "stdin.json").string() + "'";
        }
        const orbalune::testing::ShellResult shell = orbalune::testing::RunShell(command);
        EditRun run;
        run.exitCode = shell.exitCode;
        run.out = shell.output;
        run.err = ReadAll(err);
        std::size_t start = 0;
        // Splits the output at line ends. With "{}\n[]" the first pass takes "{}" and moves start
        // to 3, and the second finds no line end, takes the rest and sets start to the size, which
        // ends the loop.
        while (start < run.out.size()) {
            const std::size_t end = run.out.find('\n', start);
            const std::string line = run.out.substr(start, end - start);
            // The false turns parse exceptions off, so a bad line becomes a discarded value that
            // the check below reports, and the remaining lines are still read.
            run.lines.push_back(Json::parse(line, nullptr, false));
            EXPECT_FALSE(run.lines.back().is_discarded()) << line;
            start = end == std::string::npos ? run.out.size() : end + 1;
        }
        return run;
    }
    // Quotes a path for the shell so that spaces in it do not split the argument. The path itself
    // must not contain a single quote.
    static std::string Quote(const std::filesystem::path& path) {
        return "'" + path.string() + "'";
    }

    // GoogleTest makes a new fixture object for each test, so tests do not share this folder
    // object.
    TempFolder folder_;
};

TEST_F(EditCommand, HelpDescribesTheCommandAndItsActions) {
    const orbalune::testing::ShellResult top =
        orbalune::testing::RunShell("'" ORBALUNE_BINARY "' --help");
    EXPECT_NE(top.output.find("  edit "), std::string::npos) << top.output;
    EXPECT_NE(top.output.find("--level-file FILE"), std::string::npos);
    // This help is expected on standard output, since RunShell does not collect standard error
    // unless the command redirects it.
    const orbalune::testing::ShellResult own =
        orbalune::testing::RunShell("'" ORBALUNE_BINARY "' edit --help");
    EXPECT_EQ(own.exitCode, 0);
    for (const char* text :
         {"usage: orbalune edit --level-file FILE", "\"paint\"", "pen|bucket|line|copy",
          "\"resize\"", "\"queue\"", "\"save\"", "\"load\""}) {
        EXPECT_NE(own.output.find(text), std::string::npos) << text;
    }
}

TEST_F(EditCommand, PaintsInsertsAndSavesToOut) {
    const auto file = Copy("LevelData_1.csv");
    const std::string original = ReadAll(file);
    const auto out = folder_ / "out.csv";
    // The level is 11 columns wide. Cells 0 and 1 are painted before two columns go in on the
    // left, so they end up as cells 2 and 3 of a row of 13, behind two new X cells.
    const auto script = Script(R"([{"brush": {"colour": 4}}, {"paint": [0, 1]},
        {"insert": ["left", 2]}, {"save": true}])");
    const EditRun run =
        Edit("--level-file " + Quote(file) + " --script " + Quote(script) + " --out " + Quote(out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Messages(), (std::vector<std::string>{"레벨 1 로드 성공!\n크기 : 11 x 90 (green)",
                                                        "크기 변경 : 13 x 90 (green)",
                                                        "레벨1 저장 완료! (green)"}));
    const Json& state = run.State();
    EXPECT_EQ(state["level"], 1);
    EXPECT_EQ(state["grid"].dump(), "[13,90]");
    // The save comes last in the script, so no edit is left unsaved.
    EXPECT_EQ(state["edited"], false);
    const std::string cells = state["cells"].get<std::string>();
    EXPECT_TRUE(cells.starts_with("X-1-10x;X-1-10x;O-1-14x;O-1-14x;")) << cells.substr(0, 40);
    // The size has to match before the loop, because the loop indexes kColumns once for each
    // printed value. ordered_json keeps the printed order, so the loop checks the order of the
    // columns as well as their names.
    ASSERT_EQ(state["values"].size(), orbalune::LevelData::kColumns.size());
    std::size_t at = 0;
    for (const auto& [column, text] : state["values"].items()) {
        EXPECT_EQ(column, orbalune::LevelData::kColumns[at++]);
    }
    EXPECT_EQ(state["values"]["CELL"], cells);
    EXPECT_EQ(state["values"]["GRID_X"], "13");

    // OUT is what the game reads; FILE stays as it was
    const auto read = orbalune::LevelData::FromRows(orbalune::CSVReader::ParseFile(out).rows);
    ASSERT_TRUE(read.Playable());
    EXPECT_EQ(read.data.gridX, 13);
    EXPECT_EQ(orbalune::LevelData::JoinCells(read.data.cells), cells);
    EXPECT_EQ(ReadAll(file), original);
}

TEST_F(EditCommand, SaveWithoutOutWritesTheLevelFileBack) {
    const auto file = Copy("LevelData_2.csv");
    const auto script = Script(R"([{"tool": "bucket"}, {"brush": {"colour": 1, "special": 2,
        "colour2": 3, "overlay": 18}}, {"paint": [989]}, {"set": {"BUBBLE_COUNT": "41"}},
        {"save": true}])");
    const EditRun run = Edit("--level-file " + Quote(file) + " --script " + Quote(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto read = orbalune::LevelData::FromRows(orbalune::CSVReader::ParseFile(file).rows);
    EXPECT_EQ(read.data.bubbleCount, 41);
    EXPECT_EQ(orbalune::LevelData::JoinCells(read.data.cells), run.State()["cells"]);
    // The brush values appear in the order special 02, overlay 18, colour 1 and second colour 3.
    EXPECT_EQ(read.data.cells[989].Encode(), "O021813");
    EXPECT_EQ(run.State()["values"]["BUBBLE_COUNT"], "41");
}

// Action numbers count from 0, so the save after the set is action 1. The refused save leaves the
// file as it was, while the printed level still shows the value that was set.
TEST_F(EditCommand, ARefusedSaveExitsOneAfterItsMessage) {
    const auto file = Copy("LevelData_1.csv");
    const std::string original = ReadAll(file);
    const auto script = Script(R"([{"set": {"STAR_SCORE_1": "1000"}}, {"save": true},
        {"paint": [0]}])");
    const EditRun run = Edit("--level-file " + Quote(file) + " --script " + Quote(script));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.Said("별점 점수를 정확히 입력해주세요. (red)")) << run.out;
    EXPECT_NE(run.err.find("action 1 \"save\""), std::string::npos) << run.err;
    EXPECT_EQ(run.State()["values"]["STAR_SCORE_1"], "1000");
    EXPECT_EQ(ReadAll(file), original);
}

TEST_F(EditCommand, ResizeShowsTheRebuildThenTheLevel) {
    const auto file = Copy("LevelData_1.csv");
    // cell 0 of the shipped level 1 is colour 3, so colour 4 is a real change
    const auto script = Script(R"([{"brush": {"colour": 4}}, {"paint": [0]}, {"resize": [21, 90]},
        {"undo": 1}])");
    const EditRun run = Edit("--level-file " + Quote(file) + " --script " + Quote(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto said = run.Messages();
    // The search gives the place where the rebuild starts, so the next checks can also demand that
    // 10% and 20% follow directly.
    const auto first = std::find(said.begin(), said.end(), "그리드 생성중... 0% (green)");
    ASSERT_NE(first, said.end()) << run.out;
    EXPECT_EQ(*(first + 1), "그리드 생성중... 10% (green)");
    EXPECT_EQ(*(first + 2), "그리드 생성중... 20% (green)");
    // Searching from first makes sure that 100% comes after the start, and the message after it
    // must be the one for the loaded 21-column level.
    const auto full = std::find(first, said.end(), "그리드 생성중... 100% (green)");
    ASSERT_NE(full, said.end());
    EXPECT_EQ(*(full + 1), "레벨 1 로드 성공!\n크기 : 21 x 90 (green)");
    EXPECT_EQ(said.back(), "되돌리기 : 크기 적용 (white)");
    // the undo brings back the 11-column grid with the paint on it
    EXPECT_EQ(run.State()["grid"].dump(), "[11,90]");
    // One undo takes back the resize alone. The paint before it is still unsaved, so the level
    // counts as edited.
    EXPECT_EQ(run.State()["edited"], true);
}

TEST_F(EditCommand, LoadTakesTheLevelBesideTheFile) {
    const auto file = Copy("LevelData_1.csv");
    Copy("LevelData_10.csv");
    // Only levels 1 and 10 are in the folder, so 77 gives a yellow message. That does not stop the
    // script: it goes on to load level 1 and exits 0.
    const auto script = Script(R"([{"load": 10}, {"load": 77}, {"load": 1}])");
    const EditRun run = Edit("--level-file " + Quote(file) + " --script " + Quote(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.Said("레벨 10 로드 성공!\n크기 : 21 x 90 (green)")) << run.out;
    EXPECT_TRUE(run.Said("저장된 레벨 데이터가 없습니다. (yellow)"));
    EXPECT_EQ(run.State()["level"], 1);
    EXPECT_EQ(run.State()["grid"].dump(), "[11,90]");
}

TEST_F(EditCommand, TheLevelColumnNumbersAFileOfAnotherNameAndTheScriptMayComeFromInput) {
    // The name mine.csv holds no number, so the 7 expected below has to come from the file's
    // contents.
    const auto file = Copy("LevelData_7.csv", "mine.csv");
    const EditRun run = Edit("--level-file " + Quote(file) + " --script -",
                             R"([{"paint": [2]}, {"undo": 1}, {"redo": 1}, {"save": true}])");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.State()["level"], 7);
    EXPECT_TRUE(run.Said("되돌리기 : 펜 (white)"));
    EXPECT_TRUE(run.Said("레벨7 저장 완료! (green)"));
    EXPECT_EQ(
        orbalune::LevelData::JoinCells(
            orbalune::LevelData::FromRows(orbalune::CSVReader::ParseFile(file).rows).data.cells),
        run.State()["cells"]);
}

// One bad script and the error it must give. The name also becomes the test's name through
// CamelName, so two names must not turn into the same word there.
struct Malformed {
    const char* name;
    const char* script;
    const char* says;  // after "<script>: "
};

// GoogleTest finds this by the argument's type and uses it to print the case by name instead of as
// raw bytes.
void PrintTo(const Malformed& m, std::ostream* os) {
    *os << m.name;
}

class EditCommandMalformed : public EditCommand, public ::testing::WithParamInterface<Malformed> {};

// A bad script must leave no trace: no level is printed and the file keeps its bytes, even when a
// good action stands before the bad one.
TEST_P(EditCommandMalformed, ExitsTwoNamingTheAction) {
    const Malformed& m = GetParam();
    const auto file = Copy("LevelData_1.csv");
    const std::string original = ReadAll(file);
    const auto script = Script(m.script);
    const EditRun run = Edit("--level-file " + Quote(file) + " --script " + Quote(script));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("orbalune edit: " + script.string() + ": " + m.says), std::string::npos)
        << run.err;
    EXPECT_TRUE(run.State().empty()) << run.out;
    EXPECT_EQ(ReadAll(file), original);
}

// Several cases sit just past a limit. The grid of 11 x 90 has 990 cells, numbered 0 to 989, so
// cell 990 is the first one outside. The redo count 4294967297 is 2^32 + 1 and would become 1 if
// cut to 32 bits, and 1e300 fits no integer type.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditCommandMalformed,
    ::testing::Values(
        Malformed{"not json", "[{\"paint\": [1]", "not JSON"},
        Malformed{"not an array", R"({"paint": [1]})", "the script is not a JSON array"},
        Malformed{"two keys", R"([{"paint": [1], "erase": [2]}])", "action 0: an action is"},
        Malformed{"unknown action", R"([{"save": true}, {"fill": 3}])",
                  "action 1 \"fill\": unknown action"},
        Malformed{"colour 6", R"([{"brush": {"colour": 6}}])", "action 0 \"brush\": \"colour\""},
        Malformed{"count 10", R"([{"brush": {"colour": 1, "overlay": "count", "count": 10}}])",
                  "action 0 \"brush\": \"count\""},
        Malformed{"cell outside the grid", R"([{"paint": [3]}, {"paint": [5, 990]}])",
                  "action 1 \"paint\": cell 990 is outside the 11 x 90 grid"},
        Malformed{"cell past any grid", R"([{"erase": [65536]}])", "action 0 \"erase\""},
        Malformed{"negative cell", R"([{"eyedrop": -1}])", "action 0 \"eyedrop\""},
        Malformed{"bucket on two cells", R"([{"tool": "bucket"}, {"paint": [1, 2]}])",
                  "action 1 \"paint\": the bucket takes exactly one cell"},
        Malformed{"insert 257", R"([{"insert": ["left", 257]}])", "action 0 \"insert\""},
        Malformed{"move 0", R"([{"move": ["top", 0]}])", "action 0 \"move\""},
        Malformed{"delete sideways", R"([{"delete": ["up", 2]}])", "action 0 \"delete\""},
        Malformed{"size 1", R"([{"resize": [1, 90]}])", "action 0 \"resize\""},
        Malformed{"size 257", R"([{"resize": [11, 257]}])", "action 0 \"resize\""},
        Malformed{"undo 1001", R"([{"undo": 1001}])", "action 0 \"undo\""},
        Malformed{"redo 4294967297", R"([{"redo": 4294967297}])", "action 0 \"redo\""},
        Malformed{"load 1e300", R"([{"load": 1e300}])", "action 0 \"load\""},
        Malformed{"unknown column", R"([{"set": {"SHOTS": "3"}}])",
                  "action 0 \"set\": \"SHOTS\" is not a value column"},
        Malformed{"value not a text", R"([{"set": {"BUBBLE_COUNT": 30}}])", "action 0 \"set\""},
        Malformed{"booster 5", R"([{"booster": [5, true]}])", "action 0 \"booster\""},
        Malformed{"queue add without colour", R"([{"queue": "add"}])", "action 0 \"queue\""},
        Malformed{"save false", R"([{"save": false}])", "action 0 \"save\""}),
    [](const ::testing::TestParamInfo<Malformed>& param) {
        return orbalune::testing::CamelName(param.param.name);
    });

// A script past the number of actions one may hold is refused before any runs.
TEST_F(EditCommand, TooManyActionsAreRefusedBeforeAnyRuns) {
    const auto file = Copy("LevelData_1.csv");
    std::string text = "[";
    // The loop includes 100000 itself, so it writes 100001 actions, one more than the limit in the
    // message. The first has no comma before it.
    for (int i = 0; i <= 100000; ++i) {
        text += i == 0 ? "{\"undo\": 0}" : ",{\"undo\": 0}";
    }
    text += "]";
    const auto script = Script(text);
    const EditRun run = Edit("--level-file " + Quote(file) + " --script " + Quote(script));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("more than the 100000 a script may hold"), std::string::npos) << run.err;
}

// One level file the command must refuse. The test also compares the name to decide how to prepare
// the file, so renaming a case here means changing the test too.
struct BadFile {
    const char* name;
    const char* file;
    const char* says;
};

void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.name;
}

class EditCommandBadFile : public EditCommand, public ::testing::WithParamInterface<BadFile> {};

TEST_P(EditCommandBadFile, ExitsTwoNamingTheFile) {
    const BadFile& b = GetParam();
    const auto file = folder_ / b.file;
    if (std::string(b.name) == "larger than 16 MiB") {
        TempFolder::WriteFile(file, "LEVEL\n1\n");
        // The file is grown to 16777216 + 1 bytes, one past 16 MiB, without writing them all out.
        std::filesystem::resize_file(file, (std::uintmax_t{16} << 20U) + 1);
    } else if (std::string(b.name) == "a folder") {
        std::filesystem::create_directories(file);
    } else if (std::string(b.name) != "missing") {
        // The cases left over are about the file's name, so they get a good level and only the
        // name can be the reason for the refusal. The missing case gets no file at all.
        Copy("LevelData_1.csv", b.file);
    }
    const EditRun run = Edit("--level-file " + Quote(file));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("orbalune edit: " + file.string() + ": " + b.says), std::string::npos)
        << run.err;
}

// 4294967297 is 2^32 + 1, so a level number cut to 32 bits would pass as level 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditCommandBadFile,
    ::testing::Values(BadFile{"missing", "LevelData_4.csv", "no such file"},
                      BadFile{"a folder", "LevelData_5.csv", "not a regular file"},
                      BadFile{"larger than 16 MiB", "LevelData_6.csv", "larger than 16 MiB"},
                      BadFile{"level 0 in the name", "LevelData_0.csv", "the level number"},
                      BadFile{"level past 32 bits", "LevelData_4294967297.csv",
                              "the level number"}),
    [](const ::testing::TestParamInfo<BadFile>& param) {
        return orbalune::testing::CamelName(param.param.name);
    });

// Edit itself checks that every output line parses, which is the main point here. The level number
// matches the 3 in the file's name, and the paint without a brush action leaves colour 0 in the
// first cell.
TEST_F(EditCommand, JunkInTheLevelFileStillGivesJson) {
    const auto file = folder_ / "LevelData_3.csv";
    std::filesystem::copy_file(ORBALUNE_SOURCE_DIR "/tests/fixtures/levels/binary_junk.csv", file);
    const EditRun run =
        Edit("--level-file " + Quote(file) + " --script " + Quote(Script(R"([{"paint": [0]}])")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.State()["level"], 3);
    EXPECT_TRUE(run.State()["cells"].get<std::string>().starts_with("O-1-10x;"));
}

TEST_F(EditCommand, CommandLineMistakesAreUsageErrors) {
    // In order: no arguments, an option without its value, no level file, and an unknown option.
    // Usage is looked for in standard error here.
    for (const char* args : {"", "--level-file", "--out x.csv", "--frobnicate"}) {
        const EditRun run = Edit(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.err.find("usage: orbalune edit"), std::string::npos) << args;
    }
}

}  // namespace
