/*
 * Checks how level tables are read, from single strings up to files on disk. The first tests
 * follow the stages of a parse: text is split into lines, lines into parts, parts are cleaned, and
 * rows are built under the header. The file tests then point the reader's static folders at a
 * temporary tree and check which file is opened, what is logged and what an empty or missing file
 * gives. Those statics are shared by the whole program, so the fixture saves and restores them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "level/CSVReader.h"

namespace orbalune {
namespace {

// Gives a missing column its own text, so that a failed check does not confuse it with an empty
// value.
std::string TextOf(const LevelRow& row, std::string_view column) {
    const LevelValue* value = row.Find(column);
    return value != nullptr ? value->ToText() : "<absent>";
}

// The two-character ends have to be tried before the single ones, or a\r\nb would gain an empty
// line. Matching runs left to right: in a\r\n\rb the pair \r\n is taken first and the lone \r ends
// an empty line. Empty text is still one line, and a final line end leaves an empty last line.
TEST(CSVReaderSplit, LineEndsAreTriedAsCrLfLfCrLfCr) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    for (const Case& c : {
             Case{"", {""}},
             Case{"a", {"a"}},
             Case{"a\r\nb", {"a", "b"}},
             Case{"a\n\rb", {"a", "b"}},
             Case{"a\nb\rc", {"a", "b", "c"}},
             Case{"a\n\nb", {"a", "", "b"}},
             Case{"a\r\rb", {"a", "", "b"}},
             Case{"a\r\n\rb", {"a", "", "b"}},
             Case{"a\n\r\nb", {"a", "", "b"}},
             Case{"a\n", {"a", ""}},
         }) {
        const auto lines = CSVReader::SplitLines(c.text);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
    }
}

// A comma splits when an even number of quotes follows it. In a,"b,c",d the commas are followed by
// 2, 1 and 0 quotes, so the middle one stays. The quotes remain in the part, as removing them is
// left to CleanValue.
TEST(CSVReaderSplit, CommasInsideQuotesDoNotSplit) {
    struct Case {
        std::string line;
        std::vector<std::string> parts;
    };
    for (const Case& c : {
             Case{"", {""}},
             Case{"a", {"a"}},
             Case{"a,b,,c", {"a", "b", "", "c"}},
             Case{"a,\"b,c\",d", {"a", "\"b,c\"", "d"}},
             Case{"a,\"b \"\"q\"\", c\",d", {"a", "\"b \"\"q\"\", c\"", "d"}},
             Case{",", {"", ""}},
             // an odd quote: commas before it are followed by an odd count and stay joined
             Case{"a,b\",c", {"a,b\"", "c"}},
         }) {
        // The parts are views into c.line, so they are copied to strings for the comparison while
        // the case is still alive.
        std::vector<std::string_view> parts;
        CSVReader::SplitValues(c.line, parts);
        EXPECT_EQ(std::vector<std::string>(parts.begin(), parts.end()), c.parts) << c.line;
    }
}

// The order of steps decides these results: quotes come off both ends, backslash-n becomes a line
// break, quotes are stripped from the ends again, and the remaining backslashes are dropped. Two
// backslashes and an n therefore become a backslash and a line break, then just the line break.
TEST(CSVReaderClean, QuotesEscapesAndBackslashes) {
    struct Case {
        std::string part;
        std::string value;
    };
    for (const Case& c : {
             Case{"a\\nb", "a\nb"},
             Case{"a\\b", "ab"},
             Case{"\"b,c\"", "b,c"},
             Case{"\"say \"\"hi\"\"\"", "say \"\"hi"},  // doubled quotes stay, ends go
             Case{"\"\"\"x\"\"\"", "x"},
             Case{"\\\\n", "\n"},
             Case{"\\\"x", "\"x"},  // the backslash goes after the second quote strip
             Case{"\"\\n\"x\"\"", "\n\"x"},
             Case{"\\", ""},
         }) {
        EXPECT_EQ(CSVReader::CleanValue(c.part), c.value) << c.part;
    }
}

// A line whose first value is empty is skipped, which covers the blank line as well as the one
// starting with a comma. Line() counts from 1 and includes skipped lines: the header is 1, the
// first row 2, and the row starting with 7 is 5.
TEST(CSVReaderParse, RowsFollowTheHeader) {
    const CsvTable table = CSVReader::Parse(
        "A,B,C\r\n"
        "1,\"x,y\",0.5\r\n"
        ",skipped,row\r\n"
        "\r\n"
        "7,two\r\n"
        "8,b,c,extra\r\n");
    ASSERT_EQ(table.rows.size(), 3U);
    EXPECT_EQ(table.rows[0].Find("A")->AsInt(), 1);
    EXPECT_EQ(TextOf(table.rows[0], "B"), "x,y");
    EXPECT_EQ(table.rows[0].Find("C")->AsFloat(), 0.5F);
    EXPECT_EQ(table.rows[0].Line(), 2);
    EXPECT_EQ(table.rows[1].Size(), 2U);  // a short line leaves its last column absent
    EXPECT_FALSE(table.rows[1].Contains("C"));
    // Contains asks about this row's values, InHeader about the table's columns, so a short row
    // can answer them differently.
    EXPECT_TRUE(table.rows[1].InHeader("C"));
    EXPECT_EQ(table.rows[1].Line(), 5);
    EXPECT_EQ(table.rows[2].Size(), 3U);  // parts beyond the header are ignored
}

// Header names do not go through the cleaning that values get. A leading space or quotes are part
// of the name and must be given to Find, so " A" and "A" are two columns here. Entries keeps the
// header's order.
TEST(CSVReaderParse, HeaderNamesAreUsedAsTheyAre) {
    const CsvTable table = CSVReader::Parse(" A,\"B\",A\n1,2,3");
    ASSERT_EQ(table.rows.size(), 1U);
    EXPECT_EQ(table.rows[0].Find(" A")->AsInt(), 1);
    EXPECT_EQ(table.rows[0].Find("\"B\"")->AsInt(), 2);
    EXPECT_EQ(table.rows[0].Find("A")->AsInt(), 3);  // the later column of a name wins
    const auto entries = table.rows[0].Entries();
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].first, " A");
    EXPECT_EQ(entries[2].first, "A");
}

// The empty line after a final line end makes no row, so both spellings of the one-row table
// agree. A header alone, or no text at all, counts as one line, and a header with a line end has
// no rows.
TEST(CSVReaderParse, FinalLineEndAndTooFewLines) {
    EXPECT_EQ(CSVReader::Parse("A\n1\n").rows.size(), 1U);
    EXPECT_EQ(CSVReader::Parse("A\n1").rows.size(), 1U);
    EXPECT_EQ(CSVReader::Parse("A").lineCount, 1U);
    EXPECT_EQ(CSVReader::Parse("").lineCount, 1U);
    EXPECT_TRUE(CSVReader::Parse("A\n").rows.empty());
}

// Adding a column to a copied row must reach neither the row it was copied from nor the header its
// neighbours look at.
TEST(CSVReaderParse, RowsCopiedAndChangedKeepTheirOwnColumns) {
    CsvTable table = CSVReader::Parse("A,B\n1,2\n3,4");
    LevelRow changed = table.rows[0];
    changed.Set("NEW", LevelValue(std::string("n")));
    EXPECT_TRUE(changed.Contains("NEW"));
    EXPECT_FALSE(table.rows[0].Contains("NEW"));
    EXPECT_FALSE(table.rows[1].InHeader("NEW"));
}

// Builds a folder tree per test, named after the process and the test, with game standing for the
// packaged data and editor for the level editor's own.
class CSVReaderFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("orbalune_csv_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier aborted run with the same process id may have left, so a test
        // that expects a missing file really finds none.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "game" / "LevelData");
        std::filesystem::create_directories(root_ / "game" / "LevelData" / "Hard");
        std::filesystem::create_directories(root_ / "editor" / "LevelData");
        savedResources_ = CSVReader::resourcesFolder;
        savedStreaming_ = CSVReader::streamingAssetsFolder;
        savedEditor_ = CSVReader::isLevelEditor;
        CSVReader::resourcesFolder = root_ / "game";
        CSVReader::streamingAssetsFolder = root_ / "editor";
        CSVReader::isLevelEditor = false;
    }
    void TearDown() override {
        CSVReader::resourcesFolder = savedResources_;
        CSVReader::streamingAssetsFolder = savedStreaming_;
        CSVReader::isLevelEditor = savedEditor_;
        // A test may have pointed this at a local object that is gone by now, so it must not stay
        // set for the next one.
        CSVReader::gameManager = nullptr;
        std::filesystem::remove_all(root_);
    }
    void Write(const std::filesystem::path& relative, std::string_view text) {
        // Binary mode writes the bytes as given, which matters for line ends and for the byte
        // order mark.
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

    std::filesystem::path root_;
    std::filesystem::path savedResources_;
    std::filesystem::path savedStreaming_;
    bool savedEditor_ = false;
};

// LevelSummary is found inside LevelData, StringData directly in the resources folder. The logged
// text is not the real path: both lines carry LevelData after Resources, so the first names it
// twice. fullPath holds the real one.
TEST_F(CSVReaderFiles, GameBuildReadsPackagedDataWithItsLogLine) {
    Write("game/LevelData/LevelSummary_12.csv", "LEVEL\n1\n");
    Write("game/StringData.csv", "\xEF\xBB\xBFKEY\nhello\n");
    testing::LogCapture log;
    EXPECT_EQ(CSVReader::Read("LevelSummary_12").size(), 1U);
    EXPECT_EQ(CSVReader::fullPath, (root_ / "game/LevelData/LevelSummary_12.csv").string());
    const auto strings = CSVReader::Read("StringData");
    ASSERT_EQ(strings.size(), 1U);
    EXPECT_EQ(TextOf(strings[0], "KEY"), "hello");  // the byte order mark is not in the name
    ASSERT_EQ(log.lines.size(), 2U);
    EXPECT_EQ(log.lines[0], "[CSVReader.Read] Resources/LevelData/LevelData/LevelSummary_12.csv");
    EXPECT_EQ(log.lines[1], "[CSVReader.Read] Resources/LevelData/StringData.csv");
    EXPECT_TRUE(CSVReader::isFinished);
}

TEST_F(CSVReaderFiles, EditorBuildReadsItsOwnFolder) {
    CSVReader::isLevelEditor = true;
    // The same name exists in both folders with different values, so reading 7 rather than 8
    // proves which file was opened.
    Write("editor/LevelData/LevelData_7.csv", "LEVEL\n7\n");
    Write("game/LevelData/LevelData_7.csv", "LEVEL\n8\n");
    testing::LogCapture log;
    const auto rows = CSVReader::Read("LevelData_7");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].Find("LEVEL")->AsInt(), 7);
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "[CSVReader.Read] StreamingAssets/LevelData/LevelData_7.csv"});
}

// A file with only a header counts as empty, just like a missing one. The missing file logs one
// line more, which names it, ahead of the shared message.
TEST_F(CSVReaderFiles, EmptyOrMissingFilesLogAndGiveNothing) {
    Write("game/LevelData/LevelData_1.csv", "LEVEL,CELL");
    testing::LogCapture log;
    EXPECT_TRUE(CSVReader::Read("LevelData_1", true).empty());
    EXPECT_EQ(log.lines, std::vector<std::string>{"[CSVReader.Read] lines : Empty !!"});
    log.lines.clear();
    EXPECT_TRUE(CSVReader::Read("LevelData_2", true).empty());
    ASSERT_EQ(log.lines.size(), 2U);
    EXPECT_TRUE(log.lines[0].find("LevelData_2.csv") != std::string::npos);
    EXPECT_EQ(log.lines[1], "[CSVReader.Read] lines : Empty !!");
}

// Supplies a daily mission type that the test can change between reads.
struct FixedType : IDailyMissionTypeSource {
    int type = 0;
    [[nodiscard]] int CurrentDailyMissionType() const override { return type; }
};

// Type 2 reads from the Hard folder under the packaged data, although the editor flag would send a
// plain Read to the other tree.
TEST_F(CSVReaderFiles, DailyMissionLevelsComeFromTheTypeFolderEvenInTheEditor) {
    CSVReader::isLevelEditor = true;
    FixedType source;
    source.type = 2;
    CSVReader::gameManager = &source;
    Write("game/LevelData/Hard/LevelData_3.csv", "LEVEL\n3\n");
    Write("game/LevelData_4.csv", "LEVEL");
    testing::LogCapture log;
    EXPECT_EQ(CSVReader::ReadDailyMission("LevelData_3").size(), 1U);
    EXPECT_EQ(log.lines, std::vector<std::string>{"[CSVReader.ReadDailyMission] "
                                                  "Resources/Hard/LevelData_3.csv"});
    source.type = 0;
    log.lines.clear();
    EXPECT_TRUE(CSVReader::ReadDailyMission("LevelData_4").empty());
    EXPECT_TRUE(log.lines.empty());  // one line or none: silently nothing
}

}  // namespace
}  // namespace orbalune
