/*
 * Drives a real EditorManager against throwaway level folders to pin down what saving, loading,
 * autosaving, recovering and undoing do to files and to editor state. LevelFile and Cells build
 * CSV text, the fixture writes it to a temporary folder and opens an editor on it, and the tests
 * then call the editor's own methods and compare files, values, popups and printed messages. Grid
 * builds and loads can run over several frames, so a call that may start one is followed by Settle
 * before the result is read. Open and Bare replace the one editor the fixture owns, which ends the
 * life of references they returned earlier. Settings kept in statics are shared by the whole
 * process and are put back in TearDown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/EditorManager.h"
#include "editor/EditorStatic.h"
#include "engine/Runtime.h"
#include "level/CSVReader.h"
#include "level/LevelData.h"

namespace orbalune {
namespace {

namespace fs = std::filesystem;

// One level file, column by column in the editor's order.
class LevelFile {
public:
    // Texts are paired with LevelData::kColumns purely by position, so a change in the column
    // order or count has to be mirrored in this list. The defaults form a level that saves without
    // complaint: rising scores 100 to 400, stage 7 and rate 0.5. The fourth booster starts as X,
    // which leaves SetBooster something to change.
    LevelFile(int level, int gridX, int gridY, std::string cells) {
        const std::vector<std::string> texts = {std::to_string(level),
                                                std::move(cells),
                                                "30",
                                                "x",
                                                "1",
                                                "100",
                                                "200",
                                                "300",
                                                "400",
                                                "10",
                                                "x0000",
                                                "OOOXO",
                                                "7",
                                                "0.5",
                                                std::to_string(gridX),
                                                std::to_string(gridY),
                                                "0",
                                                "0",
                                                "0",
                                                "0"};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            columns_.emplace_back(std::string(LevelData::kColumns[i]), texts[i]);
        }
    }
    // Replaces the text of a named column and returns the object, so calls can be chained on a
    // temporary inside a Write call. A name that matches no column changes nothing and gives no
    // error.
    LevelFile& Set(std::string_view column, std::string value) {
        for (auto& [name, text] : columns_) {
            if (name == column) {
                text = std::move(value);
            }
        }
        return *this;
    }
    // Joins header and row in one pass so both keep the same column order. Values are not quoted,
    // so they must contain no comma; the cell list meets this by separating its codes with
    // semicolons.
    [[nodiscard]] std::string Text() const {
        std::string header;
        std::string row;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            header += (i == 0 ? "" : ",") + columns_[i].first;
            row += (i == 0 ? "" : ",") + columns_[i].second;
        }
        return header + "\n" + row + "\n";
    }

private:
    std::vector<std::pair<std::string, std::string>> columns_;
};

// `count` codes, empty but for the ones given.
std::string Cells(int count, const std::vector<std::pair<int, std::string>>& set = {}) {
    // Each code in use is seven characters, so with its semicolon code i starts at i * 8 in the
    // joined text. Tests rely on this when they cut a cell out of a saved file, for example cell 4
    // at offset 32.
    std::vector<std::string> codes(static_cast<std::size_t>(count), "X-1-10x");
    for (const auto& [index, code] : set) {
        // No bounds check here: an index has to be below count.
        codes[static_cast<std::size_t>(index)] = code;
    }
    std::string out;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        out += (i == 0 ? "" : ";") + codes[i];
    }
    return out;
}

// Reads in binary so that a comparison with earlier contents is byte for byte, line ends included.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of one column in a file the editor wrote.
std::string ColumnOf(const fs::path& path, std::string_view column) {
    const CsvTable table = CSVReader::ParseFile(path);
    if (table.rows.empty()) {
        // The two marker texts keep a missing row and a missing column apart in a failed
        // expectation, where an empty string could be mistaken for an empty value.
        return "<no row>";
    }
    const LevelValue* value = table.rows.front().Find(column);
    return value != nullptr ? value->ToText() : "<missing>";
}

// A throwaway level folder and an editor over it, run on its own frames.
class EditorSaveLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folders.
        root_ = fs::temp_directory_path() /
                ("orbalune_editor_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, since a stray
        // side file would change which popup an editor opens with. Only the level folder is
        // created; the Resources folder is left for CopyToResources to make.
        fs::remove_all(root_);
        fs::create_directories(Folder());
        // These statics outlive the fixture, so their values are kept here and restored in
        // TearDown; otherwise one test's level or folder would leak into the next.
        savedEditor_ = CSVReader::isLevelEditor;
        savedStreaming_ = CSVReader::streamingAssetsFolder;
        savedLevel_ = EditorStatic::testLevel;
        EditorStatic::isGame = false;
    }
    void TearDown() override {
        // The editor goes first, while the statics and the folder it worked with are still in
        // place.
        editor_.reset();
        CSVReader::isLevelEditor = savedEditor_;
        CSVReader::streamingAssetsFolder = savedStreaming_;
        EditorStatic::testLevel = savedLevel_;
        // The grid size is reset to the fixed 11 by 90 rather than to a saved value, because tests
        // such as the 21-wide ones may leave another size behind.
        EditorStatic::gridX = 11;
        EditorStatic::gridY = 90;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail a test that has otherwise passed.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    [[nodiscard]] fs::path Folder() const { return root_ / "LevelData"; }
    [[nodiscard]] fs::path Resources() const { return root_ / "Resources" / "LevelData"; }
    [[nodiscard]] fs::path LevelFilePath(int level) const {
        return Folder() / ("LevelData_" + std::to_string(level) + ".csv");
    }
    void Write(int level, const LevelFile& file) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before an editor opens it.
        std::ofstream(LevelFilePath(level), std::ios::binary) << file.Text();
    }
    void WriteDefault(int level, const std::vector<std::pair<int, std::string>>& set = {}) const {
        // 990 is 11 * 90, one code for each cell of the grid size given beside it.
        Write(level, LevelFile(level, 11, 90, Cells(990, set)));
    }

    // A new editor, started the way the screen starts it, at `level`.
    EditorManager& Open(int level) {
        // The old editor is destroyed before the new one is made, so two never work on the same
        // folder at once. The level has to be in EditorStatic::testLevel before Start, as that is
        // how the starting level is passed.
        editor_.reset();
        EditorStatic::testLevel = level;
        editor_ = std::make_unique<EditorManager>(runtime_, root_, Resources());
        editor_->Start();
        Settle();
        return *editor_;
    }
    // A bare editor that has loaded nothing.
    EditorManager& Bare() {
        editor_.reset();
        editor_ = std::make_unique<EditorManager>(runtime_, root_, Resources());
        return *editor_;
    }
    // Frames until no build or load of the editor is running.
    void Settle() {
        // The limit of 2000 frames turns a sequence that never ends into a failed check instead of
        // a hanging test. Sequences are counted by their owner, the editor pointer.
        for (int i = 0; i < 2000 && runtime_.sequences().RunningCount(editor_.get()) > 0; ++i) {
            runtime_.StepFrames(1);
        }
        // One frame is stepped even if nothing was running, so work left for the next frame is
        // done too.
        runtime_.StepFrames(1);
        // A fatal assertion leaves only this function; the calling test carries on after it.
        ASSERT_EQ(runtime_.sequences().RunningCount(editor_.get()), 0U);
    }
    // Sets the twelve input fields to values that pass the save checks. By index: 0 level, 1
    // shots, 2 to 4 star scores, 5 maximum score, 6 coins, 7 stage, 8 mission rate, 9 a boss count
    // and 11 the regeneration count. Tests address the fields by these numbers. Assigning the
    // array directly bypasses SetField.
    static void FillValid(EditorManager& editor, std::string_view level = "3") {
        editor.values.dataInputField = {
            std::string(level), "30", "100", "200", "300", "400", "0", "7", "0.5", "0", "0", "0"};
    }

    // Declared before editor_, so it is destroyed after it; the editor is built on this runtime
    // and must not outlive it.
    engine::Runtime runtime_;
    fs::path root_;
    std::unique_ptr<EditorManager> editor_;

private:
    bool savedEditor_ = false;
    fs::path savedStreaming_;
    int savedLevel_ = 1;
};

// Runs single faults and pairs of faults through SaveRefusal and DataSave and expects both to
// agree. A refusal means no file, a red message and the text of the first rule broken; no refusal
// means the file exists.
TEST_F(EditorSaveLoad, SaveChecksRefuseInOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> fields;
        std::optional<EditorMsg> refusal;
    };
    // Each row overrides a few fields of the valid set. The limits are inclusive: rate 0 and 1
    // pass while 1.01 does not, and stage 999 passes while 1000 does not. Star scores must rise
    // strictly, so 200 followed by 200 is refused. Two rows carry two faults to fix the order: an
    // empty score wins over stage 1000, and a maximum of 1 below the third star also wins over
    // stage 1000.
    const std::vector<Case> cases = {
        {"valid", {}, std::nullopt},
        {"stars tie in the middle",
         {{2, "100"}, {3, "200"}, {4, "200"}, {5, "300"}},
         EditorMsg::StarScores},
        {"maximum ties the third star",
         {{2, "100"}, {3, "200"}, {4, "300"}, {5, "300"}},
         EditorMsg::StarScores},
        {"stars rise", {{2, "100"}, {3, "200"}, {4, "300"}, {5, "400"}}, std::nullopt},
        {"star not a number", {{4, "3oo"}}, EditorMsg::StarScores},
        {"rate 1", {{8, "1"}}, std::nullopt},
        {"rate 0", {{8, "0"}}, std::nullopt},
        {"rate 1.01", {{8, "1.01"}}, EditorMsg::MissionRateRange},
        {"rate -0.1", {{8, "-0.1"}}, EditorMsg::MissionRateRange},
        {"rate not a number", {{8, "half"}}, EditorMsg::MissionRateRange},
        {"stage 999", {{7, "999"}}, std::nullopt},
        {"stage 1000", {{7, "1000"}}, EditorMsg::StageRange},
        {"stage -1", {{7, "-1"}}, EditorMsg::StageRange},
        {"stage not whole", {{7, "7.5"}}, EditorMsg::StageRange},
        {"level 0", {{0, "0"}}, EditorMsg::LevelAboveZero},
        {"level not a number", {{0, "three"}}, EditorMsg::LevelAboveZero},
        {"empty regeneration count", {{11, ""}}, EditorMsg::FillAllData},
        {"shots not a number", {{1, "many"}}, EditorMsg::FillAllData},
        {"coins not a number", {{6, "lots"}}, EditorMsg::FillAllData},
        {"an empty field beats a later fault", {{3, ""}, {7, "1000"}}, EditorMsg::FillAllData},
        {"stars beat the stage", {{5, "1"}, {7, "1000"}}, EditorMsg::StarScores},
        {"boss counts are read as numbers or 0", {{9, "many"}}, std::nullopt},
    };
    // One bare editor serves all rows, which also shows that saving does not depend on a loaded
    // grid.
    EditorManager& editor = Bare();
    for (const Case& c : cases) {
        // Refilled for each row, so a fault from the row before cannot carry over.
        FillValid(editor);
        for (const auto& [index, text] : c.fields) {
            editor.values.dataInputField[static_cast<std::size_t>(index)] = text;
        }
        // Without this, the file saved by an earlier valid row would still be there and the
        // existence check after DataSave would prove nothing.
        fs::remove(LevelFilePath(3));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor.SaveRefusal(), c.refusal);
        EXPECT_EQ(editor.DataSave(), !c.refusal.has_value());
        EXPECT_EQ(fs::exists(LevelFilePath(3)), !c.refusal.has_value());
        if (c.refusal) {
            EXPECT_EQ(editor.printLog.text, editor.text.Get(*c.refusal));
            EXPECT_EQ(editor.printLog.color, PrintLog::kRed);
        }
    }
}

// Changes something of each kind (cell, field, booster, mission) on a loaded level and compares
// the written file with the expected header and row, then checks that the editor counts as saved.
TEST_F(EditorSaveLoad, SaveWritesTheColumnsInOrder) {
    WriteDefault(2, {{0, "O-1-13x"}, {12, "O04-13x"}, {13, "O02-114"}});
    EditorManager& editor = Open(2);
    ASSERT_EQ(editor.cellControlPool.size(), 990U);
    editor.SetCell(1, "O-1052x");
    editor.SetField(1, "31");
    editor.SetField(9, "many");
    editor.SetBooster(3, true);
    editor.SetMission(1);
    ASSERT_TRUE(editor.levelEdit);
    ASSERT_TRUE(editor.DataSave());

    const std::string text = ReadText(LevelFilePath(2));
    const std::string header = text.substr(0, text.find('\n'));
    std::string expectedHeader;
    for (std::string_view column : LevelData::kColumns) {
        // An empty string means no column has been added yet, so the first name gets no comma in
        // front.
        expectedHeader += (expectedHeader.empty() ? "" : ",") + std::string(column);
    }
    EXPECT_EQ(header, expectedHeader);
    // The extra 1 skips the newline that ends the header.
    const std::string row = text.substr(header.size() + 1);
    EXPECT_TRUE(row.starts_with("2,O-1-13x;O-1052x;X-1-10x;")) << row.substr(0, 40);
    // Read against the defaults of LevelFile: shots went from 30 to 31, the boosters from OOOXO to
    // OOOOO through SetBooster(3, true), and the value after 11,90 from 0 to 1 through
    // SetMission(1). The 0 that follows it is field 9, where the typed word \"many\" is written as
    // 0 instead of blocking the save.
    EXPECT_TRUE(row.ends_with(",31,x,1,100,200,300,400,10,x0000,OOOOO,7,0.5,11,90,1,0,0,0\n"))
        << row.substr(row.size() - 80);
    // a special keeps the colour it stores; a duet both
    const std::string cell = ColumnOf(LevelFilePath(2), "CELL");
    // Cell 12 starts at 12 * 8 = 96, and 15 characters cover two codes of seven with the semicolon
    // between them.
    EXPECT_EQ(cell.substr(12 * 8, 15), "O04-13x;O02-114");
    EXPECT_EQ(LevelData::SplitCells(cell).size(), 990U);

    EXPECT_EQ(editor.printLog.text, "레벨2 저장 완료!");
    EXPECT_EQ(editor.printLog.color, PrintLog::kGreen);
    EXPECT_EQ(editor.levelLabelColor, EditorManager::kLabelGreen);
    EXPECT_FALSE(editor.levelEdit);
}

// The queue is stored as an x followed by one digit per bubble, so 0, 5, 1, 2 becomes x0512 and an
// empty queue is a lone x. Both forms have to survive a save and a load.
TEST_F(EditorSaveLoad, ShotQueueRoundTrips) {
    struct Case {
        std::vector<int> queue;
        const char* text;
    };
    for (const Case& c : {Case{{}, "x"}, Case{{0, 5, 1, 2}, "x0512"}}) {
        WriteDefault(1);
        EditorManager& editor = Open(1);
        editor.SequenceBubbleClear();
        for (const int color : c.queue) {
            editor.SequenceBubbleAdd(color);
        }
        ASSERT_TRUE(editor.DataSave());
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColumnOf(LevelFilePath(1), "BUBBLE_COLOR"), c.text);
        // The extra bubble makes the queue in memory differ from the file, so the comparison below
        // passes only if LoadData really replaces it.
        editor.SequenceBubbleAdd(3);
        // The file has the size of the grid already built, and the values are read back at once
        // without stepping frames.
        editor.LoadData();
        EXPECT_EQ(editor.values.sequenceBubbleNumber, c.queue);
    }
}

// A cell list that does not match the grid is brought to exactly 11 * 90 = 990 codes: missing ones
// are filled with the empty code and extra ones dropped from the end. That repair alone does not
// mark the level as edited.
TEST_F(EditorSaveLoad, ShortCellListsArePaddedAndLongOnesCut) {
    struct Case {
        const char* name;
        int codes;
        std::vector<std::pair<int, std::string>> set;
        int bubbles;
        std::string last;
    };
    // In the second row, index 989 is the last one that fits. The codes at 990 and 994 fall away,
    // which leaves one bubble out of the three given and none of the colour that only the dropped
    // ones use.
    const std::vector<Case> cases = {
        {"three codes", 3, {{0, "O-1-10x"}, {1, "O-1-11x"}, {2, "O-1-12x"}}, 3, "X-1-10x"},
        {"five too many",
         995,
         {{989, "O-1-14x"}, {990, "O-1-15x"}, {994, "O-1-15x"}},
         1,
         "O-1-14x"},
    };
    for (const Case& c : cases) {
        Write(1, LevelFile(1, 11, 90, Cells(c.codes, c.set)));
        EditorManager& editor = Open(1);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(editor.cellControlPool.size(), 990U);
        ASSERT_EQ(editor.cellData.size(), 990U);
        EXPECT_EQ(editor.displayCount[0], c.bubbles);
        EXPECT_EQ(editor.cellData.back(), c.last);
        EXPECT_EQ(editor.displayCount[3 + 5], 0);  // no pink placed
        EXPECT_FALSE(editor.levelEdit);
    }
}

// Two ways of changing size are compared. Loading a level rebuilds the grid to the size in its
// file and leaves the level unedited; typing a size and calling GridChangeAsk keeps the codes,
// lays them out again and marks the level as edited.
TEST_F(EditorSaveLoad, AnotherSizeRebuildsTheGridAndAManualSizeKeepsIt) {
    Write(1, LevelFile(1, 21, 90, Cells(21 * 90)));
    WriteDefault(2, {{11, "O-1-13x"}});
    EditorManager& editor = Open(1);
    ASSERT_EQ(editor.gridSizeX, 21);
    ASSERT_EQ(editor.gridWidthField, "21");

    // Going from 21 to 11 columns forces a rebuild, which takes frames, so Settle has to run
    // before the grid is checked.
    editor.NextLevelLoad();
    Settle();
    EXPECT_EQ(editor.level, 2);
    EXPECT_EQ(editor.gridSizeX, 11);
    EXPECT_EQ(editor.cellControlPool.size(), 990U);
    EXPECT_EQ(editor.cellData[11], "O-1-13x");  // row 1, column 0
    EXPECT_FALSE(editor.levelEdit);
    EXPECT_EQ(editor.levelLabelColor, EditorManager::kLabelWhite);
    EXPECT_FALSE(editor.isPopupOn);

    // by hand: the same codes in file order, row by row in the wider grid
    editor.gridWidthField = "21";
    editor.gridHeightField = "90";
    editor.GridChangeAsk();
    Settle();
    // Cell codes are kept in one flat list. Index 11 is row 1, column 0 at width 11, but row 0,
    // column 11 at width 21, so a bubble stays at its index and moves on the screen.
    EXPECT_EQ(editor.gridSizeX, 21);
    EXPECT_EQ(editor.cellControlPool.size(), 21U * 90U);
    EXPECT_EQ(editor.cellData[11], "O-1-13x");  // now row 0, column 11
    EXPECT_TRUE(editor.isManualChanged);
    EXPECT_TRUE(editor.levelEdit);
    EXPECT_EQ(editor.levelLabelColor, EditorManager::kLabelYellow);
}

// Whether a rebuild is needed has to be decided from the size of the built grid, not from the text
// in the size fields. Here the field and the new file both say 11 while the grid is 21 wide;
// trusting the field would skip the rebuild and put 990 codes into a grid of 1890 cells.
TEST_F(EditorSaveLoad, SizeFieldsTypedButNotAppliedDoNotLoadIntoTheWrongGrid) {
    Write(1, LevelFile(1, 21, 90, Cells(21 * 90)));
    WriteDefault(2, {{11, "O-1-13x"}});
    EditorManager& editor = Open(1);
    // the fields already show the file's size, the grid is still 21 wide
    editor.gridWidthField = "11";
    // Typing the level number and calling LevelSet chooses the level that LoadData then reads.
    editor.values.dataInputField[0] = "2";
    editor.LevelSet();
    editor.LoadData();
    Settle();
    EXPECT_EQ(editor.gridSizeX, 11);
    EXPECT_EQ(editor.cellData[11], "O-1-13x");
}

// A level gives either coins or items. Setting one kind clears the other and prints a message, but
// only when there is something to give: coins of 0 or an empty coin field leave the chosen items
// alone and print nothing.
TEST_F(EditorSaveLoad, RewardIsCoinsOrItems) {
    struct Case {
        const char* name;
        std::function<void(EditorManager&)> setup;
        std::function<void(EditorManager&)> act;
        std::string coins;
        std::string items;
        bool message;
    };
    // The item text is an x followed by one digit per toggle, so toggle 0 gives x1000 and toggle 3
    // gives x0001.
    const std::vector<Case> cases = {
        {"an item with 50 coins sets the coins to 0", [](EditorManager& e) { e.SetField(6, "50"); },
         [](EditorManager& e) { e.SetReward(0, true); }, "0", "x1000", true},
        {"coins with an item clear the items",
         [](EditorManager& e) {
             e.SetField(6, "0");
             e.SetReward(1, true);
         },
         [](EditorManager& e) { e.SetField(6, "50"); }, "50", "x0000", true},
        {"zero coins keep the items",
         [](EditorManager& e) {
             e.SetField(6, "0");
             e.SetReward(3, true);
         },
         [](EditorManager& e) { e.SetField(6, "0"); }, "0", "x0001", false},
        {"an emptied coin field keeps the items",
         [](EditorManager& e) {
             e.SetField(6, "0");
             e.SetReward(2, true);
         },
         [](EditorManager& e) { e.SetField(6, ""); }, "", "x0010", false},
    };
    for (const Case& c : cases) {
        EditorManager& editor = Bare();
        c.setup(editor);
        // The setup step may have printed the same message already; clearing it makes the check
        // below depend on act alone.
        editor.printLog.text.clear();
        c.act(editor);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor.values.dataInputField[6], c.coins);
        EXPECT_EQ(editor.values.rewardItemData, c.items);
        // The toggles and the item text hold the same choice twice and must agree: some toggle is
        // on exactly when the text is not x0000.
        EXPECT_EQ(editor.values.rewardToggle[0] || editor.values.rewardToggle[1] ||
                      editor.values.rewardToggle[2] || editor.values.rewardToggle[3],
                  c.items != "x0000");
        EXPECT_EQ(editor.printLog.text == editor.text.Get(EditorMsg::RewardCoinOrItem), c.message);
    }
}

// Typing 50 coins also clears the items. A single UndoStep has to bring back both the 0 and x0100,
// as undoing only half would leave coins and items together, or neither.
TEST_F(EditorSaveLoad, AFieldEditAndWhatItClearsAreOneUndoStep) {
    EditorManager& editor = Bare();
    editor.SetField(6, "0");
    editor.SetReward(1, true);
    editor.SetField(6, "50");
    ASSERT_EQ(editor.values.rewardItemData, "x0000");
    editor.UndoStep();
    EXPECT_EQ(editor.values.dataInputField[6], "0");
    EXPECT_EQ(editor.values.rewardItemData, "x0100");
    EXPECT_TRUE(editor.values.rewardToggle[1]);
}

// DataClear resets the values and LevelClear the cells, each as its own undo step. Undo runs
// backwards, so the cells return first and the values second.
TEST_F(EditorSaveLoad, ClearingTheValuesOrTheCellsIsOneUndoStepEach) {
    Write(1, LevelFile(1, 11, 90, Cells(990, {{0, "O-1-13x"}, {500, "O02-114"}}))
                 .Set("LEVEL_DIFFICULTY", "2")
                 .Set("ITEM", "XXOOO"));
    EditorManager& editor = Open(1);
    // A copy, not a reference: the editor's values change below and this one is what the second
    // undo is compared with.
    const EditorValues loaded = editor.values;
    editor.DataClear();
    // Clearing does not blank everything: shots become 50, coins and stage 0, and the mission rate
    // 1.
    const std::array<std::string, EditorValues::kFieldCount> cleared = {"",  "50", "",  "", "", "",
                                                                        "0", "0",  "1", "", "", ""};
    EXPECT_EQ(editor.values.dataInputField, cleared);
    EXPECT_EQ(editor.values.levelDifficultty, 0);
    EXPECT_EQ(editor.values.itemData, "OOOOO");
    EXPECT_TRUE(editor.levelEdit);

    editor.LevelClear();
    EXPECT_EQ(editor.displayCount[0], 0);
    EXPECT_EQ(std::count(editor.cellData.begin(), editor.cellData.end(), "X-1-10x"), 990);

    editor.UndoStep();
    EXPECT_EQ(editor.cellData[0], "O-1-13x");
    // Two bubbles were loaded, a plain one at 0 and a two-coloured one at 500; the latter counts
    // once.
    EXPECT_EQ(editor.displayCount[0], 2);
    editor.UndoStep();
    EXPECT_EQ(editor.values, loaded);
    // Back at the loaded state the level no longer counts as edited, so the mark follows the
    // contents rather than the number of actions.
    EXPECT_FALSE(editor.levelEdit);
}

// The queue takes 40 bubbles with colours 0 to 5. One more is refused with a message and the
// length stays 40; deleting from an empty queue prints a message as well, and colours just outside
// the range, -1 and 6, are not added.
TEST_F(EditorSaveLoad, ShotQueueHoldsForty) {
    EditorManager& editor = Bare();
    for (int i = 0; i < EditorValues::kQueueMax; ++i) {
        editor.SequenceBubbleAdd(i % 6);
    }
    ASSERT_EQ(editor.values.sequenceBubbleNumber.size(), 40U);
    editor.SequenceBubbleAdd(2);
    EXPECT_EQ(editor.values.sequenceBubbleNumber.size(), 40U);
    EXPECT_EQ(editor.printLog.text, editor.text.Get(EditorMsg::QueueFull));

    editor.SequenceBubbleClear();
    editor.SequenceBubbleDelete();
    EXPECT_TRUE(editor.values.sequenceBubbleNumber.empty());
    EXPECT_EQ(editor.printLog.text, editor.text.Get(EditorMsg::QueueEmpty));
    for (const int notAColour : {-1, 6}) {
        editor.SequenceBubbleAdd(notAColour);
    }
    EXPECT_TRUE(editor.values.sequenceBubbleNumber.empty());
}

// Leaving an edited level opens a question, and answering yes saves before moving. If that save is
// refused the editor must stay on the level with its edits, since moving on would lose them. The
// argument of AskSave gives the direction: true goes to the next level, false to the previous one.
TEST_F(EditorSaveLoad, ARefusedSaveInTheQuestionStaysOnTheLevel) {
    WriteDefault(2);
    WriteDefault(3, {{0, "O-1-15x"}});
    const std::string before = LevelFile(2, 11, 90, Cells(990)).Text();
    EditorManager& editor = Open(2);
    editor.SetCell(4, "O-1-12x");
    // An empty regeneration count makes the save fail with FillAllData.
    editor.SetField(11, "");
    ASSERT_TRUE(editor.levelEdit);

    editor.AskSave(true);
    ASSERT_EQ(editor.popup, EditorPopup::SaveQuestion);
    editor.Ask(true);
    EXPECT_EQ(editor.level, 2);
    EXPECT_TRUE(editor.levelEdit);
    EXPECT_EQ(editor.cellData[4], "O-1-12x");
    EXPECT_EQ(editor.popup, EditorPopup::None);
    EXPECT_FALSE(editor.isPopupOn);
    // The message holds two parts, the reason for the refusal and the notice that the editor
    // stayed, so each is searched for instead of comparing the whole text.
    EXPECT_NE(editor.printLog.text.find(editor.text.Get(EditorMsg::FillAllData)),
              std::string::npos);
    EXPECT_NE(editor.printLog.text.find(editor.text.Get(EditorMsg::StayNotSaved)),
              std::string::npos);
    EXPECT_EQ(ReadText(LevelFilePath(2)), before);

    // a save that goes through moves on; answering no moves on without one
    editor.SetField(11, "0");
    editor.AskSave(true);
    editor.Ask(true);
    Settle();
    EXPECT_EQ(editor.level, 3);
    EXPECT_EQ(ColumnOf(LevelFilePath(2), "CELL").substr(4 * 8, 7), "O-1-12x");
    editor.SetCell(0, "O-1-11x");
    // Marks the level by hand, so that the question below does not depend on what SetCell does to
    // the mark.
    editor.MarkEdited();
    editor.AskSave(false);
    ASSERT_EQ(editor.popup, EditorPopup::SaveQuestion);
    editor.Ask(false);
    Settle();
    EXPECT_EQ(editor.level, 2);
    EXPECT_FALSE(editor.levelEdit);
    // Answering no leaves the file of level 3 as written at the start, with 15 in the first code
    // and not the 11 painted over it.
    EXPECT_EQ(ColumnOf(LevelFilePath(3), "CELL").substr(0, 7), "O-1-15x");
}

// A write that fails on disk, unlike one refused by the checks, has to leave the old file whole
// and the level marked as edited, so the work can still be saved later.
TEST_F(EditorSaveLoad, AFailedWriteKeepsTheOldFileAndTheEdits) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> sabotage;
    };
    // The first row puts a folder where the temporary file would go, so that file cannot be opened
    // for writing. The second puts a folder in place of the level file itself, which a regular
    // file cannot replace.
    const std::vector<Case> cases = {
        {"temporary file blocked",
         [](const fs::path& file) { fs::create_directory(fs::path(file).concat(".tmp")); }},
        {"level file replaced by a folder",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         }},
    };
    for (const Case& c : cases) {
        // Wipes the folder between rows, because the blocking folder of the first one would make
        // the second fail for the wrong reason.
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        WriteDefault(2);
        EditorManager& editor = Open(2);
        // Read before the sabotage, as the second row removes the file.
        const std::string before = ReadText(LevelFilePath(2));
        editor.SetField(1, "31");
        c.sabotage(LevelFilePath(2));
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(editor.DataSave());
        EXPECT_TRUE(editor.levelEdit);
        EXPECT_EQ(editor.printLog.text, editor.text.Get(EditorMsg::SaveFailed));
        EXPECT_EQ(editor.printLog.color, PrintLog::kRed);
        // Skipped when the level path is now a folder, where there is no old text to compare.
        if (fs::is_regular_file(LevelFilePath(2))) {
            EXPECT_EQ(ReadText(LevelFilePath(2)), before);
        }
    }
}

// Follows a side file through its life: nothing is written while the level is unedited, an edit
// puts it beside the level without touching the level file, and a successful DataSave removes it.
TEST_F(EditorSaveLoad, AutosaveWritesBesideTheLevelAndACleanSaveRemovesIt) {
    WriteDefault(1);
    WriteDefault(2);
    EditorManager& editor = Open(2);
    const fs::path side = editor.AutosavePath(2);
    EXPECT_EQ(side.filename(), "LevelData_2.csv.autosave");
    editor.Autosave();
    EXPECT_FALSE(fs::exists(side)) << "nothing changed, nothing written";

    const std::string before = ReadText(LevelFilePath(2));
    editor.SetField(1, "31");
    editor.Autosave();
    ASSERT_TRUE(fs::exists(side));
    EXPECT_EQ(ReadText(LevelFilePath(2)), before);
    EXPECT_EQ(ColumnOf(side, "BUBBLE_COUNT"), "31");
    EXPECT_EQ(editor.printLog.text, editor.text.Get(EditorMsg::Autosaved));
    EXPECT_EQ(editor.printLog.color, PrintLog::kWhite);
    // the summary counts level files only
    ASSERT_TRUE(editor.SaveLevelSummary(true));
    EXPECT_EQ(editor.printLog.text,
              editor.text.Get(EditorMsg::SummaryWritten, {"LevelSummary_Editor.csv", "2"}));

    ASSERT_TRUE(editor.DataSave());
    EXPECT_FALSE(fs::exists(side));
    EXPECT_EQ(ColumnOf(LevelFilePath(2), "BUBBLE_COUNT"), "31");
    // The save cleared the edited mark, so this call has nothing to write and must not bring the
    // side file back.
    editor.Autosave();
    EXPECT_FALSE(fs::exists(side));
}

// An autosave of a resized grid with changed cells and values is offered by the next editor on
// that level. The level is first loaded as saved, and the side file replaces it only after
// Recover(true).
TEST_F(EditorSaveLoad, RecoveryRestoresTheSideFile) {
    WriteDefault(2);
    {
        // The inner scope keeps this reference from being used after the next Open, which destroys
        // the editor it refers to.
        EditorManager& editor = Open(2);
        editor.gridWidthField = "21";
        editor.GridChangeAsk();
        Settle();
        ASSERT_EQ(editor.gridSizeX, 21);
        editor.SetCell(5, "O-1-13x");
        editor.SetField(1, "33");
        editor.Autosave();
        ASSERT_TRUE(fs::exists(editor.AutosavePath(2)));
    }
    // the editor went away without saving; the next one offers the work back
    EditorManager& editor = Open(2);
    EXPECT_EQ(editor.popup, EditorPopup::Recover);
    EXPECT_TRUE(editor.isPopupOn);
    // While the question is open the grid still has the width of the level file, 11 and not the
    // autosaved 21.
    EXPECT_EQ(editor.gridSizeX, 11);
    editor.Recover(true);
    EXPECT_EQ(editor.popup, EditorPopup::None);
    EXPECT_FALSE(editor.isPopupOn);
    EXPECT_EQ(editor.gridSizeX, 21);
    EXPECT_EQ(editor.gridWidthField, "21");
    EXPECT_EQ(editor.cellData[5], "O-1-13x");
    EXPECT_EQ(editor.values.dataInputField[1], "33");
    EXPECT_TRUE(editor.levelEdit);
    EXPECT_EQ(editor.printLog.text, editor.text.Get(EditorMsg::Recovered));
    // undone, it is the file as loaded again
    editor.UndoStep();
    // Recovery is undone in two steps. After both, the size, the shots and the edited mark are
    // those of the level file again.
    editor.UndoStep();
    EXPECT_EQ(editor.gridSizeX, 11);
    EXPECT_EQ(editor.values.dataInputField[1], "30");
    EXPECT_FALSE(editor.levelEdit);

    // discarding removes the side file and keeps the level as loaded
    EditorManager& again = Open(2);
    ASSERT_EQ(again.popup, EditorPopup::Recover);
    again.Recover(false);
    EXPECT_FALSE(fs::exists(again.AutosavePath(2)));
    EXPECT_EQ(again.values.dataInputField[1], "30");
    EXPECT_FALSE(again.isPopupOn);
}

// A side file left from before the last change to the level must not replace newer work, so one
// with an older time stamp brings up no question.
TEST_F(EditorSaveLoad, AnOlderSideFileIsNotOffered) {
    WriteDefault(2);
    std::ofstream(Folder() / "LevelData_2.csv.autosave") << LevelFile(2, 11, 90, Cells(990)).Text();
    // The side file was written after the level, so its time is moved to an hour before the
    // level's to make the order certain.
    fs::last_write_time(Folder() / "LevelData_2.csv.autosave",
                        fs::last_write_time(LevelFilePath(2)) - std::chrono::hours(1));
    EditorManager& editor = Open(2);
    EXPECT_EQ(editor.popup, EditorPopup::None);
    EXPECT_FALSE(editor.isPopupOn);
}

// Moving to a level that is missing or cannot be read must still land on it, with an empty grid
// and none of the bubbles of the level before. A missing file is reported in yellow, an unreadable
// one in red.
TEST_F(EditorSaveLoad, AnUnreadableLevelShowsAnEmptyGrid) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        engine::Color color;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path&) {}, PrintLog::kYellow},
        {"header only", [](const fs::path& file) { std::ofstream(file) << "LEVEL,CELL\n"; },
         PrintLog::kRed},
        {"far too large",
         [](const fs::path& file) {
             std::ofstream(file) << "LEVEL,CELL\n";
             // Grows the file to 17 * 1,048,576 = 17,825,792 bytes without writing them out one by
             // one.
             fs::resize_file(file, std::uintmax_t{17} << 20U);
         },
         PrintLog::kRed},
    };
    for (const Case& c : cases) {
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        // Level 1 gets bubbles of its own, so a count of 0 later shows that the grid was really
        // emptied.
        WriteDefault(1, {{0, "O-1-13x"}});
        c.make(LevelFilePath(2));
        EditorManager& editor = Open(1);
        editor.SetCell(1, "O-1-12x");
        editor.MarkEdited();
        editor.AskSave(true);
        // Answers the save question with no, so the edit on level 1 is dropped and the move goes
        // ahead.
        editor.Ask(false);
        Settle();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor.level, 2);
        // The missing row creates no file, so existence alone tells the two kinds of row apart.
        const bool unreadable = fs::exists(LevelFilePath(2));
        if (unreadable) {
            // The message names the file and why it could not be read.
            EXPECT_TRUE(editor.printLog.text.starts_with(
                editor.text.Get(EditorMsg::LevelUnreadable, {"LevelData_2.csv", ""})))
                << editor.printLog.text;
        } else {
            EXPECT_EQ(editor.printLog.text, editor.text.Get(EditorMsg::NoLevelData));
        }
        EXPECT_EQ(editor.printLog.color, c.color);
        EXPECT_EQ(editor.displayCount[0], 0);
        EXPECT_FALSE(editor.levelEdit);
        EXPECT_EQ(editor.levelLabelColor, EditorManager::kLabelYellow);
        if (unreadable) {
            // Saving over it keeps what was there beside the new file.
            const auto size = fs::file_size(LevelFilePath(2));
            ASSERT_TRUE(editor.DataSave()) << editor.printLog.text;
            fs::path kept = LevelFilePath(2);
            kept += ".unreadable";
            ASSERT_TRUE(fs::exists(kept));
            EXPECT_EQ(fs::file_size(kept), size);
        }
    }
}

// A level number with no file is a normal start for a new level: the grid is built at 11 by 90,
// can be painted on, and is not marked as edited.
TEST_F(EditorSaveLoad, StartingOnALevelWithoutAFileGivesAnEmptyGridToPaintOn) {
    EditorManager& editor = Open(61);
    EXPECT_EQ(editor.level, 61);
    EXPECT_EQ(editor.printLog.text, editor.text.Get(EditorMsg::NoLevelData));
    EXPECT_EQ(editor.gridSizeX, 11);
    EXPECT_EQ(editor.gridSizeY, 90);
    ASSERT_EQ(editor.cellControlPool.size(), 990U);
    EXPECT_EQ(editor.cellData.size(), 990U);
    EXPECT_EQ(editor.gridWidthField, "11");
    EXPECT_EQ(editor.gridHeightField, "90");
    EXPECT_FALSE(editor.levelEdit);
    // the cells take the pointer
    EXPECT_EQ(editor.cellMaker.CellAt(editor.cellMaker.CellWorld(12), 0.0f), 12);
}

// Test play without saving starts from the saved file, but the unsaved cells must still be there
// on return. The edited mark has to survive as well, or the next level change would drop them
// without asking.
TEST_F(EditorSaveLoad, TestPlayWithoutSavingKeepsTheEditsMarked) {
    WriteDefault(2);
    EditorManager& editor = Open(2);
    editor.SetCell(3, "O-1-12x");
    editor.MarkEdited();
    editor.GoToTest();
    ASSERT_EQ(editor.popup, EditorPopup::TestQuestion);
    // no: the game plays the saved file (here there is no game, so it comes straight back)
    editor.AskTest(false);
    Settle();
    EXPECT_EQ(editor.cellData[3], "O-1-12x");
    EXPECT_TRUE(editor.levelEdit);
    EXPECT_EQ(editor.levelLabelColor, EditorManager::kLabelYellow);
    // The file still holds 990 empty codes, so answering no really wrote nothing.
    EXPECT_EQ(ColumnOf(LevelFilePath(2), "CELL"), Cells(990));
    // so leaving the level still asks
    editor.AskSave(true);
    EXPECT_EQ(editor.popup, EditorPopup::SaveQuestion);
}

// A target that is empty, not a number or below 1 is refused before anything is loaded, so the
// level number and the edited shots stay as they are.
TEST_F(EditorSaveLoad, ABadTargetLevelKeepsTheEdits) {
    struct Case {
        const char* target;
        EditorMsg message;
    };
    WriteDefault(1);
    WriteDefault(2);
    EditorManager& editor = Open(1);
    editor.SetField(1, "31");
    for (const Case c : {Case{"", EditorMsg::EnterLevel}, Case{"two", EditorMsg::EnterLevel},
                         Case{"0", EditorMsg::LevelAtLeastOne}}) {
        editor.targetLevelField = c.target;
        editor.TargetLevelLoad();
        SCOPED_TRACE(c.target);
        EXPECT_EQ(editor.printLog.text, editor.text.Get(c.message));
        EXPECT_TRUE(editor.levelEdit);
        EXPECT_EQ(editor.values.dataInputField[0], "1");
        EXPECT_EQ(editor.values.dataInputField[1], "31");
    }
    // A valid target loads without the save question, and the edit to level 1 is gone: the shots
    // read 30 from the file of level 2, not 31.
    editor.targetLevelField = "2";
    editor.TargetLevelLoad();
    Settle();
    EXPECT_EQ(editor.level, 2);
    EXPECT_FALSE(editor.levelEdit);
    EXPECT_EQ(editor.values.dataInputField[1], "30");
}

// CheckProblems puts the rule that would block a save at the front, flagged as refused, and lists
// the findings that do not block it after that.
TEST_F(EditorSaveLoad, ProblemsPutTheSaveRefusalFirst) {
    WriteDefault(1);
    EditorManager& editor = Open(1);
    editor.CheckProblems();
    EXPECT_TRUE(editor.problems.empty());

    editor.SetField(3, "100");  // second star ties the first
    editor.CheckProblems();
    // Fatal on purpose: the lines below index the first two entries.
    ASSERT_GE(editor.problems.size(), 2U);
    EXPECT_EQ(editor.problems[0].text, editor.text.Get(EditorMsg::StarScores));
    EXPECT_TRUE(editor.problems[0].refused);
    EXPECT_TRUE(editor.problems[1].text.starts_with("STAR_SCORE_1: ")) << editor.problems[1].text;
    EXPECT_FALSE(editor.problems[1].refused);
}

// Accepts last levels from 1 to 100000. 0, 100001, a number too large for a 32-bit int and a word
// all leave the stored value as it was.
TEST_F(EditorSaveLoad, LastLevelStaysWithinBounds) {
    struct Case {
        const char* field;
        int lastLevel;
        std::optional<EditorMsg> message;
    };
    EditorManager& editor = Bare();
    for (const Case& c :
         {Case{"", 0, EditorMsg::EnterLastLevel}, Case{"0", 0, EditorMsg::SummaryFailed},
          Case{"100001", 0, EditorMsg::SummaryFailed},
          Case{"99999999999", 0, EditorMsg::SummaryFailed},
          Case{"four", 0, EditorMsg::SummaryFailed}, Case{"4", 4, std::nullopt},
          Case{"100000", 100000, std::nullopt}}) {
        // Reset for each row, so a refused entry is seen to leave 0 and not a number accepted
        // earlier.
        editor.lastLevel = 0;
        editor.printLog.text.clear();
        editor.lastLevelField = c.field;
        editor.SetLastLevel();
        SCOPED_TRACE(c.field);
        EXPECT_EQ(editor.lastLevel, c.lastLevel);
        if (c.message) {
            // SummaryFailed is printed with a reason filled in, so only its first ten bytes are
            // compared with the plain text.
            EXPECT_TRUE(editor.printLog.text.starts_with(editor.text.Get(*c.message).substr(0, 10)))
                << editor.printLog.text;
        } else {
            EXPECT_TRUE(editor.printLog.text.empty());
        }
    }
    editor.lastLevel = 0;
    // With no last level set, the release summary is refused, and the reason inside the message is
    // the request to enter one.
    EXPECT_FALSE(editor.SaveLevelSummary(false));
    EXPECT_EQ(editor.printLog.text, editor.text.Get(EditorMsg::SummaryFailed,
                                                    {editor.text.Get(EditorMsg::EnterLastLevel)}));
}

// Covers the summary named after the last level, then which names CopyToResources takes. A copy
// needs the plain name of an existing file in the level folder, with one leading slash tolerated.
TEST_F(EditorSaveLoad, ReleaseSummaryAndCopyToResources) {
    WriteDefault(1);
    WriteDefault(2);
    // Placed one folder above the levels, so ../secret.csv names a file that exists and its
    // refusal cannot be put down to a missing source.
    std::ofstream(root_ / "secret.csv") << "not a level\n";
    EditorManager& editor = Bare();
    editor.lastLevel = 2;
    ASSERT_TRUE(editor.SaveLevelSummary(false));
    EXPECT_TRUE(fs::exists(Folder() / "LevelSummary_2.csv"));
    EXPECT_EQ(editor.printLog.text,
              editor.text.Get(EditorMsg::SummaryWritten, {"LevelSummary_2.csv", "2"}));

    struct Case {
        const char* name;
        bool copied;
    };
    // A leading slash has to be dropped before joining, because joining an absolute path with
    // fs::path discards the folder on the left. The name ../LevelData/LevelData_1.csv leads back
    // to a real level and is still refused, so the form of the name counts and not just where it
    // ends up.
    for (const Case c : {Case{"LevelData_1.csv", true}, Case{"/LevelData_2.csv", true},
                         Case{"../secret.csv", false}, Case{"/../secret.csv", false},
                         Case{"../LevelData/LevelData_1.csv", false}, Case{"", false},
                         Case{"..", false}, Case{"LevelData_9.csv", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor.CopyToResources(c.name), c.copied);
        EXPECT_EQ(editor.printLog.color, c.copied ? PrintLog::kGreen : PrintLog::kRed);
    }
    EXPECT_TRUE(fs::exists(Resources() / "LevelData_1.csv"));
    EXPECT_TRUE(fs::exists(Resources() / "LevelData_2.csv"));
    EXPECT_FALSE(fs::exists(Resources() / "secret.csv"));
    // Resources/LevelData/../secret.csv would come out here, so this path is checked as well as
    // the target folder itself.
    EXPECT_FALSE(fs::exists(root_ / "Resources" / "secret.csv"));
}

}  // namespace
}  // namespace orbalune
