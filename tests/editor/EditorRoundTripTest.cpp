/*
 * Runs seeded random edits on the game's own levels and checks two properties: a saved file reads
 * back as the grid in the editor, and undo and redo retrace the grids the edits made. Both tests
 * pick a level from the seed, load it through EditorDriver and let RandomEditor change it. The
 * seed also feeds the runtime's random source, so a failing case can be run again in the same
 * build from the seed in its trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "editor/EditorDriver.h"
#include "level/CSVReader.h"
#include "level/LevelData.h"
#include "level/LevelValidator.h"

namespace orbalune {
namespace {

using test::EditorDriver;

constexpr int kCases = 50;
// The round trip makes this many edits per seed; the undo walk makes twice as many.
constexpr int kEditsPerCase = 14;

// The game's own level files, in name order.
std::vector<std::filesystem::path> GameLevels() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(ORBALUNE_SOURCE_DIR "/data/LevelData")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("LevelData_") && name.ends_with(".csv")) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order, so without the sort one seed could pick different
    // levels on different machines. The order is by text, so 10 comes before 2.
    std::sort(files.begin(), files.end());
    return files;
}

int LevelNumber(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    return std::stoi(stem.substr(std::string("LevelData_").size()));
}

// Binary mode keeps line endings as they are, so the driver gets the exact bytes of the file.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Random edits of every kind the designer makes with the mouse and the grid panels.
class RandomEditor {
public:
    // Only a reference to the driver is kept, so the driver must outlive this object.
    RandomEditor(EditorDriver& d, std::uint32_t seed) : d_(d), rng_(seed) {}

    void Edit() {
        // Nine equally likely values; pen strokes own two of them, and 8 falls to the default,
        // which moves the grid.
        switch (Pick(0, 8)) {
            case 0:
            case 1:
                d_->SelectTool(DrawingTool::PEN);
                d_.Stroke(Cells(Pick(1, 6)));
                break;
            case 2:
                d_->SelectTool(Pick(0, 1) == 0 ? DrawingTool::PEN : DrawingTool::BUCKET);
                d_.Stroke(Cells(1), true);
                break;
            case 3:
                d_->SelectTool(DrawingTool::BUCKET);
                d_.Stroke(Cells(1));
                break;
            case 4: {
                const std::vector<int> ends = Cells(2);
                d_.Line(ends[0], ends[1]);
                break;
            }
            case 5:
                Brush();
                break;
            case 6:
                d_->cellMaker.AddGrid(Pick(0, 3), Pick(1, 4));
                break;
            case 7:
                d_->cellMaker.DeleteGrid(Pick(0, 3), Pick(1, 4));
                break;
            default:
                d_->cellMaker.MoveGrid(Pick(0, 3), Pick(1, 4));
                break;
        }
        // Settling after each edit lets the next one, and the tests' own checks, work on the
        // finished grid.
        d_.Settle();
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::vector<int> Cells(int count) {
        std::vector<int> cells;
        cells.reserve(static_cast<std::size_t>(count));
        // Read anew on each call, since grid edits change the pool's size. The pool must not be
        // empty, or the range would be 0 to -1. The same cell may be picked twice.
        const int last = static_cast<int>(d_->cellControlPool.size()) - 1;
        for (int i = 0; i < count; ++i) {
            cells.push_back(Pick(0, last));
        }
        return cells;
    }

    // The palette clicked as a designer would: base special, colours, overlay (its group tab
    // first).
    void Brush() {
        EditorManager& m = *d_;
        // Back to a plain bubble first, because a duet left from the last brush would lock one of
        // the first colours.
        m.SetSpecial0Toggle(0);
        m.SetColorToggle0(Pick(0, 5));
        m.SetSpecial0Toggle(Pick(0, EditorManager::kSpecial0Toggles - 1));
        m.SetColorToggle1(Pick(0, 5));
        const int toggle = Pick(0, EditorManager::kSpecial1Toggles - 1);
        if (toggle == EditorManager::kCounterToggle) {
            // The method takes a step, not a target: from count 3, a pick of 7 gives a step of 4.
            // The target therefore stays within 1 to 9.
            m.CountBubbleCountControl(Pick(1, 9) - m.countBubbleCount);
        }
        const int number = EditorManager::Special1Number(toggle);
        // Lower numbers show in both groups and need no tab. Of the rest, 14 to 22 belong to group
        // 1 and higher ones to group 0: toggle 15 gives 22 and group 1, toggle 16 gives 23 and
        // group 0.
        if (number >= 14) {
            m.SetSpecialBubblesIndex(number <= 22 ? 1 : 0);
            m.ToggleSpecialBubbles(true);
        }
        m.SetSpecial1Toggle(toggle);
        m.CellValueSet();
    }

    EditorDriver& d_;
    std::mt19937 rng_;
};

class EditorRoundTrip : public ::testing::TestWithParam<int> {};

// Whatever the edits, the file a save writes is read back by the game's level reader as the
// grid the editor shows, and the checks of `validate` find no error in it.
TEST_P(EditorRoundTrip, SavedFileReadsBackAsTheEditorsGrid) {
    const auto seed = static_cast<std::uint32_t>(GetParam());
    // Static, so the folder is listed once for all seeds.
    static const std::vector<std::filesystem::path> levels = GameLevels();
    // Stops here on an empty list, where size() - 1 below would wrap round to a huge index.
    ASSERT_FALSE(levels.empty());
    std::mt19937 pick(seed);
    const std::filesystem::path source =
        levels[std::uniform_int_distribution<std::size_t>(0, levels.size() - 1)(pick)];
    const int level = LevelNumber(source);
    SCOPED_TRACE(source.filename().string() + ", seed " + std::to_string(seed));

    EditorDriver d;
    d.WriteLevel(level, ReadAll(source));
    d.Start(level);
    ASSERT_FALSE(d->cellControlPool.empty());
    // Seeded after Start, so draws made while loading do not change what the edits get, such as a
    // duet's second colour.
    d->runtime().random().Seed(seed);
    RandomEditor editor(d, seed);
    for (int i = 0; i < kEditsPerCase; ++i) {
        editor.Edit();
        // Resizing edits must keep one cell for each grid position.
        ASSERT_EQ(d->cellControlPool.size(),
                  static_cast<std::size_t>(d->gridSizeX) * static_cast<std::size_t>(d->gridSizeY));
    }
    ASSERT_TRUE(d->DataSave()) << d->printLog.text;

    const std::filesystem::path saved = d->LevelPath(level);
    const LevelDataResult read = LevelData::FromRows(CSVReader::ParseFile(saved).rows);
    ASSERT_TRUE(read.Playable());
    EXPECT_EQ(read.data.gridX, d->gridSizeX);
    EXPECT_EQ(read.data.gridY, d->gridSizeY);
    // Fatal on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(read.data.cells.size(), d->cellControlPool.size());
    for (std::size_t i = 0; i < read.data.cells.size(); ++i) {
        ASSERT_EQ(read.data.cells[i].Encode(), d->cellControlPool[i].FileCode()) << "cell " << i;
    }
    // Warnings are allowed, since random edits can make an odd level; an error fails the test.
    for (const LevelProblem& problem : LevelValidator::ValidateFile(saved)) {
        EXPECT_EQ(problem.severity, LevelProblem::Severity::Warning)
            << LevelValidator::Format(saved.string(), problem);
    }

    // and an editor that opens the saved file shows the same cells
    EditorDriver again;
    again.WriteLevel(level, ReadAll(saved));
    again.Start(level);
    ASSERT_EQ(again->gridSizeX, d->gridSizeX);
    ASSERT_EQ(again->gridSizeY, d->gridSizeY);
    for (std::size_t i = 0; i < d->cellControlPool.size(); ++i) {
        ASSERT_EQ(again->cellControlPool[i].FileCode(), d->cellControlPool[i].FileCode())
            << "cell " << i;
    }
    // Loading alone must not mark the level as edited.
    EXPECT_FALSE(again->levelEdit);
}

// Range leaves out its end, so the seeds are 1 to 50.
INSTANTIATE_TEST_SUITE_P(Seeds, EditorRoundTrip, ::testing::Range(1, kCases + 1));

// The size is compared along with the cells, because 11 by 4 and 4 by 11 hold equally many.
struct Grid {
    int x = 0;
    int y = 0;
    std::vector<std::string> cells;
    bool operator==(const Grid&) const = default;
};

class EditorUndoWalk : public ::testing::TestWithParam<int> {};

// Every edit that changes the grid is one undo step, and undoing them all, then redoing them
// all, passes through exactly the grids the edits made, back to the level as loaded.
TEST_P(EditorUndoWalk, UndoAndRedoRetraceEveryEdit) {
    const auto seed = static_cast<std::uint32_t>(GetParam());
    static const std::vector<std::filesystem::path> levels = GameLevels();
    ASSERT_FALSE(levels.empty());
    // The offset gives this test other levels and edits than the round trip has for the same seed
    // number.
    std::mt19937 pick(seed + 1000U);
    const std::filesystem::path source =
        levels[std::uniform_int_distribution<std::size_t>(0, levels.size() - 1)(pick)];
    const int level = LevelNumber(source);
    SCOPED_TRACE(source.filename().string() + ", seed " + std::to_string(seed));

    EditorDriver d;
    d.WriteLevel(level, ReadAll(source));
    d.Start(level);
    d->runtime().random().Seed(seed);
    RandomEditor editor(d, seed + 1000U);
    auto now = [&d] { return Grid{d->gridSizeX, d->gridSizeY, d->cellData}; };
    // Entry 0 is the level as loaded; entry k is the grid after k undo steps were recorded.
    std::vector<Grid> grids{now()};
    for (int i = 0; i < 2 * kEditsPerCase; ++i) {
        const std::size_t steps = d->history.UndoCount();
        editor.Edit();
        // An edit may do nothing, such as painting a cell with what it already holds. It then adds
        // no step, so the grid must be unchanged.
        if (d->history.UndoCount() == steps) {
            ASSERT_EQ(now(), grids.back()) << "edit " << i << " changed the grid without a step";
            continue;
        }
        ASSERT_EQ(d->history.UndoCount(), steps + 1) << "edit " << i;
        grids.push_back(now());
    }
    // The test lowers k before the body runs: with 4 grids, k takes 2, 1, 0, which makes three
    // undos. With only the loaded grid there are none.
    for (std::size_t k = grids.size() - 1; k-- > 0;) {
        d->UndoStep();
        d.Settle();
        ASSERT_EQ(now(), grids[k]) << "undo to " << k;
    }
    // Undoing everything returns to the loaded level, so it counts as unedited again.
    EXPECT_FALSE(d->levelEdit);
    for (std::size_t k = 1; k < grids.size(); ++k) {
        d->RedoStep();
        d.Settle();
        ASSERT_EQ(now(), grids[k]) << "redo to " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditorUndoWalk, ::testing::Range(1, 31));

}  // namespace
}  // namespace orbalune
