/*
 * Runs the level validator over fixture files and short texts, and pins down the exact wording of
 * what it reports. The fixture tests go through Lines, which validates one file and formats each
 * problem as one text line. The text tests read the problem records directly. The last two tests
 * check how a path is expanded into the list of level files to validate, first on the fixture
 * folder and then on a small tree built under the temp folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level/LevelValidator.h"

namespace orbalune {
namespace {

// Built from a macro that the build has to define, so the fixtures are found from the source tree
// and not from a path written here.
const std::filesystem::path kFixtures =
    std::filesystem::path(ORBALUNE_SOURCE_DIR) / "tests/fixtures/levels";

// Passes the bare name to Format, not the full path, so the expected texts are the same wherever
// the source tree lies. An empty result means that the file has no problems.
std::vector<std::string> Lines(const std::string& name) {
    std::vector<std::string> lines;
    for (const LevelProblem& problem : LevelValidator::ValidateFile(kFixtures / name)) {
        lines.push_back(LevelValidator::Format(name, problem));
    }
    return lines;
}

TEST(LevelValidator, NamesEachProblemByFileLineAndColumn) {
    struct Case {
        std::string file;
        std::vector<std::string> lines;
    };
    for (const Case& c : {
             Case{"valid_normal.csv", {}},
             Case{"valid_crlf_old_columns.csv", {}},
             Case{"missing_column.csv",
                  {"missing_column.csv:1:BUBBLE_COUNT: error: required column is missing"}},
             Case{"short_code.csv",
                  {"short_code.csv:2:CELL: error: code 8 (row 0, column 8) \"O02-12\": not 7 "
                   "characters"}},
             Case{"bad_digit.csv",
                  {"bad_digit.csv:2:CELL: error: code 9 (row 0, column 9) \"O-10a3x\": positions "
                   "3-4 (overlay special) are neither \"-1\" nor two digits"}},
             Case{"no_data_row.csv", {"no_data_row.csv:2:-: error: no data row"}},
             Case{"bad_color_sequence.csv",
                  {"bad_color_sequence.csv:2:BUBBLE_COLOR: error: character 3 of \"x0592\" is not "
                   "a colour 0 to 5"}},
             Case{"bad_item.csv", {"bad_item.csv:2:ITEM: error: \"OXOX\" is not five O/X flags"}},
             Case{"stars_not_rising.csv",
                  {"stars_not_rising.csv:2:STAR_SCORE_1: warning: star scores 300, 200, 300 do "
                   "not rise",
                   "stars_not_rising.csv:2:STAR_MAX: warning: 250 is below STAR_SCORE_2 300"}},
             Case{"grid_mismatch.csv",
                  {"grid_mismatch.csv:2:CELL: warning: 22 codes for a grid of 11 x 3 (33): the "
                   "rest of the board stays empty"}},
         }) {
        EXPECT_EQ(Lines(c.file), c.lines) << c.file;
    }
}

TEST(LevelValidator, BinaryJunkIsNamedAndNothingBreaks) {
    const std::vector<std::string> lines = Lines("binary_junk.csv");
    // Stops the test here when nothing was reported, because front() on an empty vector is
    // undefined. Only the first line is fixed; the junk may lead to further problems.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "binary_junk.csv:1:-: error: not UTF-8 text: byte 0x00 at offset 0");
}

TEST(LevelValidator, FileLevelProblems) {
    // Text without lines and a file that does not exist both come back as ordinary problems in the
    // list, so a caller needs no second way of handling errors.
    EXPECT_EQ(LevelValidator::ValidateText("").front().reason,
              "fewer than 2 lines: a header and a data row are needed");
    EXPECT_EQ(LevelValidator::ValidateFile(kFixtures / "no_such_file.csv").front().reason,
              "cannot read the file: no such file");
}

TEST(LevelValidator, RulesOfTheGamesBoards) {
    // The board is 2 x 2, so code 2 is row 1, column 0 and code 3 is row 1, column 1. Code 0 is
    // well formed and must not show up in the result. The last line is a second data row, there to
    // provoke the final warning.
    std::string text =
        "CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,STAR_SCORE_2,"
        "STAR_MAX,ITEM,GRID_X,GRID_Y,MISSION\n"
        "O-1-13x;O-1-134;O02-11x;O07-10x,0,123,0,1,2,3,4,OOOOO,2,2,1\n"
        "second,row\n";
    std::vector<std::string> reasons;
    // Every finding here must be a warning. The expected order is that of the checks, not of the
    // header: GRID_X is reported before BUBBLE_COLOR and BUBBLE_COUNT. The extra row belongs to no
    // column, hence the reason that starts with a bare colon.
    for (const LevelProblem& problem : LevelValidator::ValidateText(text)) {
        EXPECT_EQ(problem.severity, LevelProblem::Severity::Warning) << problem.reason;
        reasons.push_back(problem.column + ": " + problem.reason);
    }
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "CELL: code 1 (row 0, column 1) \"O-1-134\": a second colour on a "
                           "bubble that has at most one",
                           "CELL: code 2 (row 1, column 0) \"O02-11x\": a duet bubble without its "
                           "second colour",
                           "CELL: code 3 (row 1, column 1) \"O07-10x\": base special 7 is not a "
                           "known kind (-1 to 5)",
                           "GRID_X: 2: the game's boards are 21 wide for boss and treasure levels",
                           "BUBBLE_COLOR: \"123\" does not start with \"x\"; its first colour is "
                           "lost",
                           "BUBBLE_COUNT: 0 shots",
                           ": 1 more data row; only the first is used",
                       }));
}

TEST(LevelValidator, ExpandsAFolderToItsLevelFilesInOrder) {
    std::string error;
    const auto files = LevelValidator::Expand(kFixtures, error);
    EXPECT_TRUE(error.empty());
    // A lower bound, so new fixtures can be added without touching this test.
    ASSERT_GE(files.size(), 10U);
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
    // A path to a single file expands to that one file.
    EXPECT_EQ(LevelValidator::Expand(kFixtures / "valid_normal.csv", error).size(), 1U);
}

TEST(LevelValidator, ExpandsADataFolderToItsLevelFilesAndDailyFolders) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "orb_expand_data";
    // Clears what an interrupted earlier run may have left, since a stray level file would end up
    // in the result.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "LevelData" / "Hard");
    // Two of the four files must be passed over: StringData.csv, which lies outside LevelData, and
    // LevelSummary_1.csv, which lies inside it under another name.
    for (const char* file : {"StringData.csv", "LevelData/LevelData_1.csv",
                             "LevelData/LevelSummary_1.csv", "LevelData/Hard/LevelData_1.csv"}) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Expand runs. The content is no level at all, which shows that Expand does not choose by
        // content.
        std::ofstream(root / file) << "x\n";
    }
    std::string error;
    const auto files = LevelValidator::Expand(root, error);
    EXPECT_TRUE(error.empty());
    // Paths compare part by part, so the "Hard" folder sorts before "LevelData_1.csv".
    EXPECT_EQ(files, (std::vector<std::filesystem::path>{root / "LevelData/Hard/LevelData_1.csv",
                                                         root / "LevelData/LevelData_1.csv"}));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orbalune
