/*
 * Checks how CSV text becomes a LevelData and which problems are reported on the way. Most tests
 * build a small file in memory, pass it through CSVReader::Parse and LevelData::FromRows, and look
 * at the data, the problems and Playable(). The table of bad cases starts from a valid level and
 * breaks mostly one thing at a time. The last test goes through real files and LevelData::Read,
 * for which it redirects the shared resources folder and puts it back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "LogCapture.h"
#include "ParamName.h"

#include "level/CSVReader.h"
#include "level/LevelData.h"

namespace orbalune {
namespace {

// Has neither a line end nor the four mission columns. Each user appends what it needs, so the
// same text serves current and older files. The values in Level() must keep this column order.
constexpr std::string_view kHeader =
    "LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
    "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE,GRID_X,GRID_Y";

LevelDataResult FromText(std::string_view text) {
    return LevelData::FromRows(CSVReader::Parse(text).rows);
}

std::string Level(std::string_view cells, std::string_view tail = ",1,2,3,4") {
    std::string text(kHeader);
    text += ",MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT\n";
    text += "5,";
    text += cells;
    text += ",30,x0512,2,100,200,300,400,0,x1000,OXOXO,7,0.5,2,2";
    text += tail;
    text += "\n";
    return text;
}

TEST(LevelData, ReadsEveryColumn) {
    const LevelDataResult result = FromText(Level("O-1-13x;O02-114;X-1-10x;O-1093x"));
    ASSERT_TRUE(result.Playable());
    EXPECT_TRUE(result.problems.empty());
    const LevelData& level = result.data;
    EXPECT_EQ(level.level, 5);
    ASSERT_EQ(level.cells.size(), 4U);
    // O02-114 reads as O, 02, -1, 1, 4: present, base special 2, no overlay, colours 1 and 4.
    EXPECT_EQ(level.cells[1], (CellCode{true, 2, -1, 1, 4}));
    // In O-1093x the base is -1 and the next two characters, 09, are the overlay.
    EXPECT_EQ(level.cells[3].overlaySpecial, 9);
    EXPECT_EQ(level.bubbleCount, 30);
    EXPECT_EQ(level.colorSequence.colors, (std::vector<int>{0, 5, 1, 2}));
    EXPECT_EQ(level.levelDifficulty, 2);
    EXPECT_EQ(level.starScore, (std::array<int, 3>{100, 200, 300}));
    EXPECT_EQ(level.starMax, 400);
    EXPECT_EQ(level.rewardItem, "x1000");
    // Each O marks a usable item and each X one that is not, by position.
    EXPECT_EQ(level.itemFlags.usable, (std::array<bool, 5>{true, false, true, false, true}));
    EXPECT_EQ(level.groupColor, 7);
    // Exact comparison works here because 0.5 has an exact binary form.
    EXPECT_EQ(level.matchRate, 0.5F);
    EXPECT_EQ(level.gridX, 2);
    EXPECT_EQ(level.gridY, 2);
    EXPECT_EQ(level.mission, 1);
    EXPECT_EQ(level.atkCount, 2);
    EXPECT_EQ(level.hitCount, 3);
    EXPECT_EQ(level.regenCount, 4);
}

TEST(LevelData, OlderFilesWithoutMissionColumnsAreNormalLevels) {
    std::string text(kHeader);
    // The colour field is a bare x, a valid list with no colours, so the level stays playable with
    // an empty sequence. The absent mission columns read as 0.
    text += "\n1,O-1-13x,30,x,0,1,2,3,4,0,x0000,OOOOO,0,1,11,90\n";
    const LevelDataResult result = FromText(text);
    ASSERT_TRUE(result.Playable());
    EXPECT_EQ(result.data.mission, 0);
    EXPECT_EQ(result.data.atkCount, 0);
    EXPECT_EQ(result.data.hitCount, 0);
    EXPECT_EQ(result.data.regenCount, 0);
    EXPECT_TRUE(result.data.colorSequence.colors.empty());
}

TEST(LevelData, RoundTripsThroughItsRow) {
    const LevelData original = FromText(Level("O-1-13x;O04-13x")).data;
    const LevelDataResult again = LevelData::FromRow(original.ToRow());
    ASSERT_TRUE(again.Playable());
    EXPECT_EQ(again.data.cells, original.cells);
    // Writing has to produce every known column, and the loop below checks that they come in the
    // order of kColumns.
    EXPECT_EQ(again.data.ToRow().Entries().size(), LevelData::kColumns.size());
    const LevelRow row = again.data.ToRow();
    const auto entries = row.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].first, LevelData::kColumns[i]);
    }
}

TEST(LevelData, SplitsCellsAtEverySemicolon) {
    EXPECT_TRUE(LevelData::SplitCells("").empty());
    EXPECT_EQ(LevelData::SplitCells("a;b").size(), 2U);
    // A separator at the end opens one more, empty, code. Hence n semicolons give n + 1 codes,
    // except that an empty text gives none.
    EXPECT_EQ(LevelData::SplitCells("a;").size(), 2U);
    EXPECT_EQ(LevelData::SplitCells(";").size(), 2U);
}

// One broken file and the problem it must produce. A reason is matched by a part of its text, and
// playable separates faults that stop the level from those that merely warn.
struct BadCase {
    const char* name;
    std::string text;
    const char* column;
    int line;
    const char* reasonPart;
    bool playable;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter; without it, a failure would show the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << std::boolalpha << "{name \"" << c.name << "\", column \"" << c.column << "\", line "
         << c.line << ", reasonPart \"" << c.reasonPart << "\", playable " << c.playable
         << ", text " << ::testing::PrintToString(c.text) << "}";
}

class LevelDataBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(LevelDataBad, NamesTheProblem) {
    const BadCase& c = GetParam();
    const LevelDataResult result = FromText(c.text);
    EXPECT_EQ(result.Playable(), c.playable);
    bool found = false;
    // Column, line and reason have to match in the same problem. Further problems are allowed,
    // since one fault can lead to others.
    for (const LevelProblem& problem : result.problems) {
        found = found || (problem.column == c.column && problem.line == c.line &&
                          problem.reason.find(c.reasonPart) != std::string::npos);
    }
    EXPECT_TRUE(found) << c.name;
}

// Renames a header column instead of removing it, so the values below stay under their own
// columns. The search needs a comma after the name, so it suits any column but the last.
std::string Without(std::string_view column) {
    std::string text = Level("O-1-13x");
    const auto pos = text.find(std::string(column) + ",");
    text.replace(pos, column.size(), "OTHER");
    return text;
}

// Replacement positions are found in a second Level() text that is identical, so the offset fits
// the first. Positions in the reasons count from 0: in x0572 the 7 is character 3, and in a grid 2
// wide code 1 is row 0, column 1. An unknown base special or a malformed REWARD_ITEM leaves the
// level playable.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelDataBad,
    ::testing::Values(
        BadCase{"missing column", Without("BUBBLE_COUNT"), "BUBBLE_COUNT", 1, "missing", false},
        BadCase{"short row", std::string(kHeader) + "\n1,O-1-13x", "ITEM", 2, "no value", false},
        BadCase{"short code", Level("O-1-13x;O-1-3x"), "CELL", 2, "code 1 (row 0, column 1)",
                false},
        BadCase{"bad digit", Level("O-1-1ax"), "CELL", 2, "first colour", false},
        BadCase{"trailing separator", Level("O-1-13x;"), "CELL", 2, "not 7 characters", false},
        BadCase{"colour 7",
                Level("O-1-13x", ",1,2,3,4").replace(Level("O-1-13x").find("x0512"), 5, "x0572"),
                "BUBBLE_COLOR", 2, "character 3", false},
        BadCase{"item flags", Level("O-1-13x").replace(Level("O-1-13x").find("OXOXO"), 5, "OXOX"),
                "ITEM", 2, "five O/X", false},
        BadCase{"count is text", Level("O-1-13x").replace(Level("O-1-13x").find(",30,"), 4, ",3a,"),
                "BUBBLE_COUNT", 2, "not an integer", false},
        BadCase{"editor column", Level("O-1-13x").replace(Level("O-1-13x").find("x1000"), 5, "x10"),
                "REWARD_ITEM", 2, "four 0/1", true},
        BadCase{"colour 6", Level("O-1-16x"), "CELL", 2, "colour 6 is not", false},
        BadCase{"duet colour", Level("O02-127"), "CELL", 2, "second colour 7", false},
        BadCase{"unknown kind", Level("O07-10x"), "CELL", 2, "base special 7", true},
        BadCase{"difficulty",
                Level("O-1-13x").replace(Level("O-1-13x").find(",2,100"), 6, ",4,100"),
                "LEVEL_DIFFICULTY", 2, "4 is not 0 to 3", false},
        BadCase{"no data row", std::string(kHeader) + "\n", "", 2, "no data row", false}),
    [](const ::testing::TestParamInfo<BadCase>& param) {
        // The names contain spaces, which GoogleTest does not accept in a test name.
        return testing::CamelName(param.param.name);
    });

}  // namespace
}  // namespace orbalune

namespace orbalune {
namespace {

TEST(LevelDataRead, ABrokenLevelIsLoggedWithItsFileAndNotStarted) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("orbalune_level_read_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "LevelData");
    // The second code is one character short, which makes level 1 unplayable; level 2 is sound and
    // proves that the redirected folder works.
    std::ofstream(root / "LevelData" / "LevelData_1.csv") << Level("O-1-13x;O-1-3x");
    std::ofstream(root / "LevelData" / "LevelData_2.csv") << Level("O-1-13x;O02-114");
    // The folder is a static shared by the whole process, so its old value is kept for the tests
    // that run later.
    const std::filesystem::path saved = CSVReader::resourcesFolder;
    CSVReader::resourcesFolder = root;
    {
        // The inner block ends the capture before the folder is restored and the files are
        // removed.
        testing::LogCapture log;
        EXPECT_FALSE(LevelData::Read("LevelData_1").has_value());
        // The log line names file, line and column and quotes the faulty code, enough to find it
        // in a large level.
        EXPECT_TRUE(log.Has("LevelData_1.csv:2:CELL: code 1 (row 0, column 1) \"O-1-3x\""));
        EXPECT_TRUE(log.Has("[LevelData.Read] level LevelData_1 is not started"));
        EXPECT_FALSE(LevelData::Read("LevelData_3").has_value());  // no such file
        const std::optional<LevelData> level = LevelData::Read("LevelData_2");
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ(level->cells.size(), 2U);
    }
    CSVReader::resourcesFolder = saved;
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orbalune
