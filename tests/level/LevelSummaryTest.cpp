/*
 * Checks both sides of the level summary table: LevelSummaryWriter gathers one row per level file,
 * and LevelSummaryReader turns such a table into records. The first tests parse text in memory.
 * The others use the LevelSummaryFiles fixture, which gives each test its own folder and points
 * the static CSVReader folders at it. The final test joins the two sides, so a summary has to be
 * written before it is counted and read, once in game mode and once in editor mode.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LogCapture.h"
#include "level/CSVReader.h"
#include "level/LevelSummaryReader.h"
#include "level/LevelSummaryWriter.h"

namespace orbalune {
namespace {

TEST(LevelSummaryReader, UsedSpecialBubbles) {
    struct Case {
        const char* text;
        std::set<int> set;
    };
    // After the x the text is read in items of two characters, so x-10523 is -1, 05, 23. The -1
    // stands for no special and adds nothing, a repeated item is kept once, and a lone last
    // character as in x052 is dropped.
    for (const Case& c : {Case{"x-10523", {5, 23}}, Case{"x-1", {}}, Case{"x", {}}, Case{"", {}},
                          Case{"x0505", {5}}, Case{"x052", {5}}, Case{"x23-105", {5, 23}}}) {
        EXPECT_EQ(LevelSummaryReader::ParseUsedSpecialBubbles(c.text), c.set) << c.text;
    }
}

// A long field of junk is read in one pass: a few lines name its first bad items, one counts
// the rest, and none holds the whole field.
TEST(LevelSummaryReader, ALongBrokenFieldWarnsAFewShortLines) {
    // One good item followed by 100000 bad ones. The 5 must survive, the first five bad items may
    // get a line each, and the sixth line counts the other 99995.
    std::string text = "x05";
    for (int i = 0; i < 100000; ++i) {
        text += "ab";
    }
    testing::LogCapture log;
    EXPECT_EQ(LevelSummaryReader::ParseUsedSpecialBubbles(text), std::set<int>{5});
    EXPECT_LE(log.lines.size(), 6U);
    for (const auto& line : log.lines) {
        EXPECT_LT(line.size(), 200U);
    }
    EXPECT_TRUE(log.Has("99995 more items are not numbers"));
}

TEST(LevelSummaryReader, RowsBecomeRecordsByPosition) {
    const CsvTable table = CSVReader::Parse(
        "LEVEL,LEVEL_DIFFICULTY,REWARD_COIN,REWARD_ITEM,MISSION,USED_SPECIAL_BUBBLES\n"
        "1,0,10,x0000,0,x-1\n"
        "2,3,0,x1000,1,x-10523\n"
        "99,2,5,x0000\n");
    const std::vector<LevelSummary> summaries = LevelSummaryReader::FromRows(table.rows);
    ASSERT_EQ(summaries.size(), 3U);
    // The row says 10 coins and the next one x1000, yet the records are compared with 0 and x0000:
    // these two columns are not expected to reach the record.
    EXPECT_EQ(summaries[0], LevelSummary(1, 0, 0, "x0000", 0, {}));
    EXPECT_EQ(summaries[1], LevelSummary(2, 3, 0, "x0000", 1, {5, 23}));
    // the third row is level 3 whatever its LEVEL says; no MISSION or specials: normal, empty
    EXPECT_EQ(summaries[2], LevelSummary(3, 2, 0, "x0000", 0, {}));
}

TEST(LevelSummaryReader, ABrokenDifficultyIsLoggedAndReadAsZero) {
    const CsvTable table = CSVReader::Parse("LEVEL,LEVEL_DIFFICULTY\n1,hard\n2\n");
    testing::LogCapture log;
    const std::vector<LevelSummary> summaries = LevelSummaryReader::FromRows(table.rows);
    // A broken row still yields a record. Dropping it would move each later level down by one,
    // since levels are numbered by position.
    ASSERT_EQ(summaries.size(), 2U);
    EXPECT_EQ(summaries[0].difficulty, 0);
    // Exactly two lines, both about the difficulty: absent MISSION and USED_SPECIAL_BUBBLES
    // columns are accepted without a message.
    EXPECT_EQ(log.lines.size(), 2U);
    EXPECT_TRUE(log.Has(":2: LEVEL_DIFFICULTY \"hard\" is not an integer"));
    EXPECT_TRUE(log.Has(":3: LEVEL_DIFFICULTY is missing"));
}

// Swaps the static folders and the editor flag of CSVReader for the length of one test. GoogleTest
// runs TearDown even after a fatal assertion in the test body, so the old values come back in that
// case too.
class LevelSummaryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the folder, as the process id alone would be shared by the
        // tests of one run.
        root_ = std::filesystem::temp_directory_path() /
                (std::string("orbalune_summary_") + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(Folder());
        savedResources_ = CSVReader::resourcesFolder;
        savedStreaming_ = CSVReader::streamingAssetsFolder;
        savedEditor_ = CSVReader::isLevelEditor;
        // Both settings lead to the same root, so Folder() serves the game and the editor alike.
        CSVReader::resourcesFolder = root_;
        CSVReader::streamingAssetsFolder = root_;
    }
    void TearDown() override {
        CSVReader::resourcesFolder = savedResources_;
        CSVReader::streamingAssetsFolder = savedStreaming_;
        CSVReader::isLevelEditor = savedEditor_;
        std::filesystem::remove_all(root_);
    }
    [[nodiscard]] std::filesystem::path Folder() const { return root_ / "LevelData"; }
    void Write(const std::string& name, std::string_view text) const {
        // Binary mode writes the bytes unchanged, which the junk file needs, and keeps line ends
        // the same on every platform for the exact comparisons.
        std::ofstream(Folder() / name, std::ios::binary) << text;
    }
    // The LEVEL value is ten times the file number, so the expected rows show that a summary takes
    // its level from the file name. The first extra text must end the header line; "\n" with an
    // empty value leaves MISSION out.
    void WriteLevel(int n, std::string_view cells, std::string_view extra = ",MISSION\n",
                    std::string_view extraValue = ",2") const {
        std::string text = "LEVEL,CELL,LEVEL_DIFFICULTY,REWARD_COIN,REWARD_ITEM";
        text += extra;
        text += std::to_string(n * 10) + "," + std::string(cells) + ",1,5,x0100";
        text += extraValue;
        text += "\n";
        Write("LevelData_" + std::to_string(n) + ".csv", text);
    }
    // A file that cannot be opened reads as an empty text, so a comparison with expected content
    // fails without a crash.
    [[nodiscard]] std::string Read(const std::string& name) const {
        std::ifstream in(Folder() / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path root_;
    std::filesystem::path savedResources_;
    std::filesystem::path savedStreaming_;
    bool savedEditor_ = false;
};

constexpr std::string_view kSummaryHeader =
    "LEVEL,LEVEL_DIFFICULTY,REWARD_COIN,REWARD_ITEM,MISSION,USED_SPECIAL_BUBBLES\n";

TEST_F(LevelSummaryFiles, ReleaseSummaryRowsGapsAndFirstAppearanceOrder) {
    // The overlays here are 05, -1, 23 and 05 again. The summary lists each once in order of
    // appearance, -1 included, which gives x05-123.
    WriteLevel(1, "O-1053x;X-1-10x;O-1233x;O-1053x");
    WriteLevel(2, "", "\n", "");  // no cells, no MISSION column
    // The 02 in the second code is a base special and not an overlay, so this level still ends as
    // x-1.
    WriteLevel(4, "O-1-13x;O02-114");
    testing::LogCapture log;
    const LevelSummaryReport report = LevelSummaryWriter::SaveLevelSummary(Folder(), false, 4);
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.path, Folder() / "LevelSummary_4.csv");
    EXPECT_EQ(report.gaps, std::vector<int>{3});
    EXPECT_EQ(Read("LevelSummary_4.csv"), std::string(kSummaryHeader) +
                                              "1,1,5,x0100,2,x05-123\n"
                                              "2,1,5,x0100,0,x-1\n"
                                              "4,1,5,x0100,2,x-1\n");
    int ignored = 0;
    for (const auto& line : log.lines) {
        // A comparison result adds 0 or 1, so this counts the lines that equal the message; the
        // one gap, level 3, must give one.
        ignored += line == "[LevelSummaryWriter.SaveLevelSummary] Ignore Jumping Index (Hell)";
    }
    EXPECT_EQ(ignored, 1);
}

TEST_F(LevelSummaryFiles, WorkingSummaryTriesAsManyLevelsAsThereAreFiles) {
    WriteLevel(1, "O-1-13x");
    WriteLevel(2, "O-1-13x");
    WriteLevel(4, "O-1-13x");
    testing::LogCapture log;
    // Three level files mean that numbers 1 to 3 are tried. Number 3 is a gap, and file 4 lies
    // past the end and gets no row, which leaves two.
    const LevelSummaryReport report = LevelSummaryWriter::SaveLevelSummary(Folder(), true);
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.rows, 2);
    EXPECT_EQ(report.gaps, std::vector<int>{3});
    EXPECT_EQ(Read("LevelSummary_Editor.csv"), std::string(kSummaryHeader) +
                                                   "1,1,5,x0100,2,x-1\n"
                                                   "2,1,5,x0100,2,x-1\n");
}

TEST_F(LevelSummaryFiles, UnreadableLevelsAreSkippedWithAWarning) {
    WriteLevel(1, "O-1-13x");
    Write("LevelData_2.csv", "LEVEL,CELL\n2,O-1-13x\n");  // no LEVEL_DIFFICULTY
    Write("LevelData_3.csv", "");
    WriteLevel(4, "O-1;O-1-13x");  // a code too short to hold an overlay
    // The length is passed explicitly because the data starts with a zero byte and would otherwise
    // count as an empty string.
    Write("LevelData_5.csv", std::string("\0\xff\n\x01", 4));
    testing::LogCapture log;
    const LevelSummaryReport report = LevelSummaryWriter::SaveLevelSummary(Folder(), false, 5);
    ASSERT_TRUE(report.written);
    // Four bad files do not stop the summary: it is still written with the one level that could be
    // read.
    EXPECT_EQ(report.rows, 1);
    ASSERT_EQ(report.skipped.size(), 4U);
    // The leading number counts from 0, so LevelData_2.csv is file 1. The assertion on the size
    // comes first because the entries are then indexed.
    EXPECT_EQ(report.skipped[0],
              "file 1 (LevelData_2.csv): line 2: column LEVEL_DIFFICULTY is missing");
    EXPECT_EQ(report.skipped[1], "file 2 (LevelData_3.csv): lines : Empty !!");
    EXPECT_EQ(
        report.skipped[2],
        "file 3 (LevelData_4.csv): line 2: CELL code 0 \"O-1\" has no overlay special at 3-4");
    EXPECT_TRUE(log.Has("[LevelSummaryWriter.SaveLevelSummary] file 1 (LevelData_2.csv)"));
}

TEST_F(LevelSummaryFiles, ReleaseRemovesOldReleaseSummariesButKeepsTheWorkingOne) {
    WriteLevel(1, "O-1-13x");
    Write("LevelSummary_120.csv", "old");
    Write("LevelSummary_120.csv.meta", "old");
    Write("LevelSummary_Editor.csv", "working");
    // A second folder that is passed in separately; old release summaries have to go from there as
    // well.
    const std::filesystem::path resources = root_ / "Resources" / "LevelData";
    std::filesystem::create_directories(resources);
    std::ofstream(resources / "LevelSummary_7.csv") << "old";
    testing::LogCapture log;
    ASSERT_TRUE(LevelSummaryWriter::SaveLevelSummary(Folder(), false, 1, resources).written);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "LevelSummary_120.csv"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "LevelSummary_120.csv.meta"));
    EXPECT_FALSE(std::filesystem::exists(resources / "LevelSummary_7.csv"));
    // The working table belongs to the editor and must keep its content although its name also
    // starts with LevelSummary_.
    EXPECT_EQ(Read("LevelSummary_Editor.csv"), "working");
    EXPECT_TRUE(std::filesystem::exists(Folder() / "LevelSummary_1.csv"));
}

TEST_F(LevelSummaryFiles, AFailedReleaseWriteKeepsTheOldReleaseSummary) {
    WriteLevel(1, "O-1-13x");
    Write("LevelSummary_120.csv", "old");
    // A folder where the new summary should go: the write cannot replace it.
    std::filesystem::create_directories(Folder() / "LevelSummary_2.csv");
    testing::LogCapture log;
    EXPECT_FALSE(LevelSummaryWriter::SaveLevelSummary(Folder(), false, 2).written);
    // Old summaries may be removed only after the new one is in place. The other order would leave
    // no release summary at all when the write fails.
    EXPECT_EQ(Read("LevelSummary_120.csv"), "old");
}

TEST_F(LevelSummaryFiles,
       ReleaseOfTheSameNumberKeepsTheNewSummaryAndAHugeLastLevelStopsAtTheFiles) {
    WriteLevel(1, "O-1-13x");
    WriteLevel(3, "O-1-13x");
    testing::LogCapture log;
    // This is the largest 32-bit int, so counting up to it one by one would be very slow, and
    // stepping past it would overflow. The existing files have to bound the work.
    ASSERT_TRUE(LevelSummaryWriter::SaveLevelSummary(Folder(), false, 2147483647).written);
    const LevelSummaryReport again = LevelSummaryWriter::SaveLevelSummary(Folder(), false, 3);
    ASSERT_TRUE(again.written);
    EXPECT_EQ(again.rows, 2);
    EXPECT_EQ(again.gaps, std::vector<int>{2});
    EXPECT_TRUE(std::filesystem::exists(Folder() / "LevelSummary_3.csv"));
    // The second release removes the summary of the first one but not the file it has just written
    // itself.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "LevelSummary_2147483647.csv"));
}

TEST_F(LevelSummaryFiles, FilesFarApartCostOnlyTheFilesAndTheGapsAreCounted) {
    WriteLevel(1, "O-1-13x");
    Write("LevelData_2000000000.csv",
          "LEVEL,CELL,LEVEL_DIFFICULTY,REWARD_COIN,REWARD_ITEM\n7,O-1-13x,1,5,x0100\n");
    testing::LogCapture log;
    const LevelSummaryReport report =
        LevelSummaryWriter::SaveLevelSummary(Folder(), false, 2147483647);
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.rows, 2);
    // The missing levels are 2 to 1999999999, which makes 1999999998. The full number is counted,
    // while the list of gaps stops at kMaxListedGaps so that it does not fill memory.
    EXPECT_EQ(report.gapCount, 2000000000LL - 2);
    EXPECT_EQ(report.gaps.size(), LevelSummaryWriter::kMaxListedGaps);
}

TEST_F(LevelSummaryFiles, CopyToResourcesOverwrites) {
    WriteLevel(1, "O-1-13x");
    const std::filesystem::path resources = root_ / "Resources" / "LevelData";
    testing::LogCapture log;
    // The target folder does not exist yet, so the copy has to create it.
    ASSERT_TRUE(LevelSummaryWriter::CopyToResources("LevelData_1.csv", Folder(), resources));
    // Joining a path with one that starts with a slash discards the first part, so the slash must
    // be dropped before the join. The same call also overwrites the copy made just before.
    ASSERT_TRUE(LevelSummaryWriter::CopyToResources("/LevelData_1.csv", Folder(), resources));
    EXPECT_TRUE(std::filesystem::exists(resources / "LevelData_1.csv"));
    EXPECT_FALSE(LevelSummaryWriter::CopyToResources("LevelData_9.csv", Folder(), resources));
}

TEST_F(LevelSummaryFiles, GameCountsResourcesMinusTheSummaryAndReadsItsTable) {
    for (int n = 1; n <= 3; ++n) {
        WriteLevel(n, "O-1-13x");
    }
    testing::LogCapture log;
    LevelSummaryWriter::SaveLevelSummary(Folder(), false, 3);
    CSVReader::isLevelEditor = false;
    // The folder now holds three levels and the release summary; the result must be 3, without the
    // summary. The count is needed first because it also selects the table, here
    // LevelSummary_3.csv.
    const int count = LevelSummaryReader::SetLevelCount();
    EXPECT_EQ(count, 3);
    std::vector<LevelRow> rows;
    // The second argument is optional and also receives the raw rows of the table; the editor call
    // further down leaves it out.
    const auto summaries = LevelSummaryReader::SetLevelSummary(count, &rows);
    EXPECT_EQ(rows.size(), 3U);
    ASSERT_EQ(summaries.size(), 3U);
    EXPECT_EQ(summaries[2].mission, 2);
    EXPECT_TRUE(log.Has("Resources/LevelData/LevelData/LevelSummary_3.csv"));

    CSVReader::isLevelEditor = true;  // the editor counts level files and reads its own table
    EXPECT_EQ(LevelSummaryReader::SetLevelCount(), 3);
    // The editor reads its own table, which does not exist until this call writes it. The release
    // summary from before still lies in the same folder and must not be used.
    LevelSummaryWriter::SaveLevelSummary(Folder(), true);
    EXPECT_EQ(LevelSummaryReader::SetLevelSummary(3).size(), 3U);
    EXPECT_TRUE(log.Has("StreamingAssets/LevelData/LevelSummary_Editor.csv"));
}

}  // namespace
}  // namespace orbalune
