/*
 * Checks that a level file with thousands of faults costs a bounded amount of report.
 * LevelProblems keeps the first kKept problems and only counts the others, and More() turns that
 * count into one closing entry. The tests feed oversized cell and colour fields through FromRows,
 * the validator and Read, and compare the kept, dropped and logged numbers with totals worked out
 * by hand. The cutting of long quoted values, which limits the length of a single reason, is
 * tested at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "LogCapture.h"
#include "ParamName.h"

#include "level/CSVReader.h"
#include "level/LevelData.h"
#include "level/LevelValidator.h"

namespace orbalune {
namespace {

// All twenty columns with the line end included, so the data row can be appended at once.
constexpr std::string_view kHeader =
    "LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
    "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE,GRID_X,GRID_Y,"
    "MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT\n";

// A 2 x 2 normal level whose cells, colour list and width are given.
std::string Level(std::string_view cells, std::string_view colors = "x0512",
                  std::string_view gridX = "2") {
    std::string text(kHeader);
    text += "5,";
    text += cells;
    text += ",30,";
    text += colors;
    text += ",2,100,200,300,400,0,x0000,OXOXO,7,0.5,";
    text += gridX;
    // GRID_Y is 2 and MISSION is 0, which the validator treats as a normal board.
    text += ",2,0,1,1,1\n";
    return text;
}

// Puts the separator between pieces and not after the last one; a trailing semicolon would add an
// empty code and raise the expected count by one.
std::string Repeat(std::string_view piece, int times, std::string_view between = "") {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += i == 0 ? "" : between;
        out += piece;
    }
    return out;
}

struct FloodCase {
    std::string name;
    std::string text;
    // Must be at least kKept, since the test subtracts kKept from this unsigned number.
    std::size_t found;  // problems in all, kept or not
};

// Prints the name alone, because the text can be tens of thousands of characters long.
void PrintTo(const FloodCase& c, std::ostream* out) {
    *out << c.name;
}

class ProblemFlood : public ::testing::TestWithParam<FloodCase> {};

// However many problems a file has, the first hundred are kept whole, the rest only counted,
// and no reason copies a whole oversized value.
TEST_P(ProblemFlood, KeepsTheFirstAndCountsTheRest) {
    const FloodCase& c = GetParam();
    const LevelDataResult result = LevelData::FromRows(CSVReader::Parse(c.text).rows);
    EXPECT_FALSE(result.Playable());
    // size() covers the kept problems only; those past the cap show up in Dropped().
    ASSERT_EQ(result.problems.size(), LevelProblems::kKept);
    EXPECT_EQ(result.problems.Dropped(), c.found - LevelProblems::kKept);
    for (const LevelProblem& problem : result.problems) {
        // The limit holds for the 20000-digit colour list too, so a reason can quote only a piece
        // of such a value.
        EXPECT_LT(problem.reason.size(), 160U) << problem.reason.substr(0, 200);
    }
    const std::optional<LevelProblem> more = result.problems.More();
    ASSERT_TRUE(more.has_value());
    EXPECT_EQ(more->severity, LevelProblem::Severity::Error);
    EXPECT_EQ(more->line, 0);
    EXPECT_EQ(more->reason,
              "... and " + std::to_string(c.found - LevelProblems::kKept) + " more problems");
}

// The totals come from the input: 5000 semicolons make 5001 empty codes, and each wrong colour
// digit is a problem of its own. In the last case 200 codes of six characters and 300 digits give
// 500, of which 400 are dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, ProblemFlood,
    ::testing::Values(
        FloodCase{"empty codes", Level(std::string(5000, ';')), 5001},
        FloodCase{"colour 9 in every cell", Level(Repeat("O-1-19x", 3000, ";")), 3000},
        FloodCase{"long colour list", Level("O-1-13x;O-1-13x", "x" + std::string(20000, '9')),
                  20000},
        FloodCase{"both", Level(Repeat("O-1-1x", 200, ";"), "x" + std::string(300, '7')), 500}),
    [](const ::testing::TestParamInfo<FloodCase>& param) {
        return testing::CamelName(param.param.name);
    });

TEST(ProblemFlood, AFaultPastTheKeptOnesStillKeepsItsColumnFromTheRules) {
    // GRID_X is read after BUBBLE_COLOR, so its fault is among the counted ones.
    const LevelDataResult result = LevelData::FromRows(
        CSVReader::Parse(Level("O-1-13x", "x" + std::string(300, '9'), "wide")).rows);
    // Proves the setup first: the 300 wrong colours have used up the kept places, so the GRID_X
    // fault is not in the list.
    EXPECT_TRUE(std::ranges::none_of(
        result.problems, [](const LevelProblem& problem) { return problem.column == "GRID_X"; }));
    // Faulty() must therefore remember columns apart from the kept problems; otherwise later rules
    // would take GRID_X for a good value.
    EXPECT_TRUE(result.Faulty("GRID_X"));
    EXPECT_TRUE(result.Faulty("BUBBLE_COLOR"));
    EXPECT_FALSE(result.Faulty("GRID_Y"));
}

TEST(ProblemFlood, TheValidatorCountsItsOwnRulesWithTheRest) {
    // 5001 codes, every one a problem, then the two rules the level breaks: 5001 codes are not
    // 2 x 2, and a normal board is 11 wide.
    const LevelProblems problems = LevelValidator::ValidateText(Level(std::string(5000, ';')));
    EXPECT_EQ(problems.size(), LevelProblems::kKept);
    // 5001 code problems and 2 broken rules make 5003. Both rule problems arrive after the cap is
    // reached and still have to be counted.
    EXPECT_EQ(problems.Dropped(), 5003 - LevelProblems::kKept);
    EXPECT_TRUE(problems.HasErrors());
}

TEST(ProblemFlood, WarningsOnlyCountAsWarnings) {
    // An unknown base special is a warning: the level still plays.
    const LevelDataResult result =
        LevelData::FromRows(CSVReader::Parse(Level(Repeat("O07-10x", 150, ";"))).rows);
    // FromRows does not compare the number of codes with the grid, so 150 codes in a 2 x 2 level
    // give 150 warnings and nothing worse. 100 are kept and 50 remain for More().
    EXPECT_TRUE(result.Playable());
    ASSERT_TRUE(result.problems.More().has_value());
    EXPECT_EQ(result.problems.More()->severity, LevelProblem::Severity::Warning);
    EXPECT_EQ(result.problems.More()->reason, "... and 50 more problems");
}

TEST(ProblemFlood, TheGameLogsTheFirstTwentyAndOneLineForTheRest) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("orbalune_problem_flood_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "LevelData");
    // 999 semicolons make 1000 codes. The log names 20 of them and counts 980, so its closing
    // number starts from the logged problems and not from the 100 kept.
    std::ofstream(root / "LevelData" / "LevelData_1.csv") << Level(std::string(999, ';'));
    const std::filesystem::path saved = CSVReader::resourcesFolder;
    CSVReader::resourcesFolder = root;
    {
        testing::LogCapture log;
        EXPECT_FALSE(LevelData::Read("LevelData_1").has_value());
        const auto cellLines = std::ranges::count_if(log.lines, [](const std::string& line) {
            return line.find("LevelData_1.csv:2:CELL: code ") != std::string::npos;
        });
        // The count is a signed number, so the constant is cast to avoid comparing signed with
        // unsigned.
        EXPECT_EQ(cellLines, static_cast<long>(kLoggedProblems));
        EXPECT_TRUE(log.Has("LevelData_1.csv: ... and 980 more problems"));
    }
    CSVReader::resourcesFolder = saved;
    std::filesystem::remove_all(root);
}

TEST(Quoted, CutsLongTextsAtACharacterBoundary) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string quoted;
    };
    for (const Case& c : {
             // The limit counts bytes of the text, without the quotes or the dots: 64 letters fit
             // whole, 65 are cut to 64. The é takes two bytes, so limit 3 falls back to 2 bytes
             // while limit 4 keeps it. Its literal ends before "cd" because those letters would be
             // read as more hex digits.
             Case{"x0512", 64, "\"x0512\""},
             Case{"", 64, "\"\""},
             Case{std::string(64, 'a'), 64, "\"" + std::string(64, 'a') + "\""},
             Case{std::string(65, 'a'), 64, "\"" + std::string(64, 'a') + "...\""},
             Case{"ab\xC3\xA9"
                  "cd",
                  3, "\"ab...\""},  // é would be split after its first byte
             Case{"ab\xC3\xA9"
                  "cd",
                  4, "\"ab\xC3\xA9...\""},
         }) {
        EXPECT_EQ(Quoted(c.text, c.limit), c.quoted) << c.text;
    }
}

}  // namespace
}  // namespace orbalune
