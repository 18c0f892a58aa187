/*
 * Works the level editor through EditorDriver and checks its grid: inserting, deleting and moving
 * lines, the fill and line tools, building over frames, the scroll wheel, and undo against the
 * saved state. The tests drive the editor, let it settle where needed, and read cellData,
 * cellControlPool and the history back. cellData holds a code for each cell and cellControlPool
 * the cell object at the same index, so ExpectNumbered checks the two against each other. Undo
 * counts are read after the set-up, because resizing is a step too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ParamName.h"
#include "editor/EditorDriver.h"

namespace orbalune {
namespace {

using test::EditorDriver;

constexpr const char* kEmpty = "X-1-10x";
constexpr const char* kRangeMessage = "적용 가능한 크기는\n2 ~ 256 입니다.";

// A different code for every cell of a grid up to 180 cells: the overlay and the colour spell
// its index, so a moved cell can be traced back to where it came from.
std::string Code(int index) {
    // Cell 47 gives overlay 17 and colour 1, so O-1171x. The pairs repeat from index 180 on, so a
    // larger grid could not be traced.
    std::string code = "O-1";
    const int overlay = index % 30;
    code += static_cast<char>('0' + overlay / 10);
    code += static_cast<char>('0' + overlay % 10);
    code += static_cast<char>('0' + (index / 30) % 6);
    code += 'x';
    return code;
}

// A level file of one row, valid to save, with the given grid and cells.
std::string LevelText(int width, int height, const std::vector<std::string>& cells) {
    // Separators stand between cells only, none after the last. The caller must pass width *
    // height cells, since the size is written to its own columns and not checked here.
    std::string cell;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cell += (i == 0 ? "" : ";") + cells[i];
    }
    return "LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
           "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE,GRID_X,"
           "GRID_Y,MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT\n1," +
           cell + ",30,x,0,100,200,300,400,0,x0000,OOOOO,0,1," + std::to_string(width) + "," +
           std::to_string(height) + ",0,0,0,0\n";
}

// An editor with no level files and a grid applied by hand, every cell holding Code(i).
void BuildFilled(EditorDriver& d, int width, int height) {
    d.Start(1);
    d.Resize(width, height);
    // ASSERT_EQ returns from this helper only; the calling test goes on after a failure here.
    ASSERT_EQ(d->cellControlPool.size(), static_cast<std::size_t>(width * height));
    for (int i = 0; i < width * height; ++i) {
        d->SetCell(i, Code(i));
    }
}

// Takes the width of the grid the number belongs to: (1, 3) is 14 when 11 wide and 16 when 13
// wide.
int Index(int row, int column, int width) {
    return row * width + column;
}

// Every cell carries its row-major number and sits where a fresh grid of the size puts it.
void ExpectNumbered(EditorDriver& d) {
    const int w = d->gridSizeX;
    ASSERT_EQ(d->cellControlPool.size(), static_cast<std::size_t>(w * d->gridSizeY));
    ASSERT_EQ(d->cellData.size(), d->cellControlPool.size());
    for (int i = 0; i < static_cast<int>(d->cellControlPool.size()); ++i) {
        const CellControl_Editor& cell = d->cellControlPool[static_cast<std::size_t>(i)];
        ASSERT_EQ(cell.cellNumber, i);
        ASSERT_EQ(cell.Name(), "CELL_" + std::to_string(i));
        // The position is worked out again from the index, so a cell that was moved in the pool
        // but not on screen is caught.
        const engine::Vec2 p = d->cellMaker.CellPosition(i / w, i % w, w);
        ASSERT_FLOAT_EQ(cell.position.x, p.x) << i;
        ASSERT_FLOAT_EQ(cell.position.y, p.y) << i;
        ASSERT_EQ(cell.GetCellData(), d->cellData[static_cast<std::size_t>(i)]) << i;
        // Round trip from number to world point and back, so a lookup that still used the old
        // layout would fail here.
        ASSERT_EQ(d->cellMaker.CellAt(d->cellMaker.CellWorld(i), 0.001f), i);
    }
}

enum class Op { Insert, Delete, Move };

// direction is 0 for left, 1 for right, 2 for top and 3 for bottom: the side where lines are added
// or removed, or, for a move, the way the cells go. size counts columns for 0 and 1, rows for 2
// and 3.
struct GridCase {
    const char* name;
    Op op;
    int direction;
    int size;
    int width;
    int height;
    int newWidth;
    int newHeight;
    // The old cell that lands on (row, column) of the new grid, or -1 for an empty cell.
    std::function<int(int row, int column)> source;
};

// googletest finds this by argument type and prints the name when a case fails, instead of the raw
// bytes of the struct.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

void Operate(EditorDriver& d, Op op, int direction, int size) {
    switch (op) {
        case Op::Insert:
            d->cellMaker.AddGrid(direction, size);
            break;
        case Op::Delete:
            d->cellMaker.DeleteGrid(direction, size);
            break;
        case Op::Move:
            d->cellMaker.MoveGrid(direction, size);
            break;
    }
    d.Settle();
}

class EditorGridOperation : public ::testing::TestWithParam<GridCase> {};

TEST_P(EditorGridOperation, PutsEveryCellWhereItBelongs) {
    const GridCase& c = GetParam();
    EditorDriver d;
    BuildFilled(d, c.width, c.height);
    Operate(d, c.op, c.direction, c.size);

    ASSERT_EQ(d->gridSizeX, c.newWidth);
    ASSERT_EQ(d->gridSizeY, c.newHeight);
    ExpectNumbered(d);
    for (int row = 0; row < c.newHeight; ++row) {
        for (int column = 0; column < c.newWidth; ++column) {
            // Works backwards from the new grid. With 2 columns inserted left of 11, new (1, 5)
            // comes from old (1, 3), number 14, so O-1140x is expected there; columns 0 and 1 have
            // no source and must be empty.
            const int from = c.source(row, column);
            const std::string expected = from < 0 ? std::string(kEmpty) : Code(from);
            EXPECT_EQ(d->cellData[static_cast<std::size_t>(Index(row, column, c.newWidth))],
                      expected)
                << "row " << row << " column " << column;
        }
    }
    EXPECT_TRUE(d->levelEdit);
    EXPECT_EQ(d->gridWidthField, std::to_string(c.newWidth));
    EXPECT_EQ(d->gridHeightField, std::to_string(c.newHeight));
    // A move keeps the size, so there is no size message to look for.
    if (c.op != Op::Move) {
        EXPECT_EQ(d.LastMessage().text, "크기 변경 : " + std::to_string(c.newWidth) + " x " +
                                            std::to_string(c.newHeight));
        EXPECT_EQ(d.LastMessage().colour, "green");
    }
}

// The deletes go as far as the smallest size allowed: 5 - 3 rows and 11 - 9 columns both leave 2.
// The last four moves go the full length of the grid or farther, so no cell has a source and the
// whole grid must be empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorGridOperation,
    ::testing::Values(
        GridCase{"insert 2 columns left of 11", Op::Insert, 0, 2, 11, 6, 13, 6,
                 [](int r, int c) { return c < 2 ? -1 : Index(r, c - 2, 11); }},
        GridCase{"insert 2 columns right of 11", Op::Insert, 1, 2, 11, 6, 13, 6,
                 [](int r, int c) { return c >= 11 ? -1 : Index(r, c, 11); }},
        GridCase{"insert 2 rows at the top", Op::Insert, 2, 2, 11, 6, 11, 8,
                 [](int r, int c) { return r < 2 ? -1 : Index(r - 2, c, 11); }},
        GridCase{"insert 3 rows at the bottom", Op::Insert, 3, 3, 11, 6, 11, 9,
                 [](int r, int c) { return r >= 6 ? -1 : Index(r, c, 11); }},
        GridCase{"delete 3 of 5 rows at the top", Op::Delete, 2, 3, 11, 5, 11, 2,
                 [](int r, int c) { return Index(r + 3, c, 11); }},
        GridCase{"delete 3 of 5 rows at the bottom", Op::Delete, 3, 3, 11, 5, 11, 2,
                 [](int r, int c) { return Index(r, c, 11); }},
        GridCase{"delete 3 columns left", Op::Delete, 0, 3, 11, 5, 8, 5,
                 [](int r, int c) { return Index(r, c + 3, 11); }},
        GridCase{"delete 9 of 11 columns right", Op::Delete, 1, 9, 11, 5, 2, 5,
                 [](int r, int c) { return Index(r, c, 11); }},
        GridCase{"move 2 left", Op::Move, 0, 2, 11, 5, 11, 5,
                 [](int r, int c) { return c + 2 < 11 ? Index(r, c + 2, 11) : -1; }},
        GridCase{"move 2 right", Op::Move, 1, 2, 11, 5, 11, 5,
                 [](int r, int c) { return c >= 2 ? Index(r, c - 2, 11) : -1; }},
        GridCase{"move 1 top", Op::Move, 2, 1, 11, 5, 11, 5,
                 [](int r, int c) { return r + 1 < 5 ? Index(r + 1, c, 11) : -1; }},
        GridCase{"move 3 bottom", Op::Move, 3, 3, 11, 5, 11, 5,
                 [](int r, int c) { return r >= 3 ? Index(r - 3, c, 11) : -1; }},
        GridCase{"move 11 left on 11 columns", Op::Move, 0, 11, 11, 5, 11, 5,
                 [](int, int) { return -1; }},
        GridCase{"move 300 right", Op::Move, 1, 300, 11, 5, 11, 5, [](int, int) { return -1; }},
        GridCase{"move 5 top on 5 rows", Op::Move, 2, 5, 11, 5, 11, 5, [](int, int) { return -1; }},
        GridCase{"move 6 bottom on 5 rows", Op::Move, 3, 6, 11, 5, 11, 5,
                 [](int, int) { return -1; }}),
    [](const ::testing::TestParamInfo<GridCase>& param) {
        return testing::CamelName(param.param.name);
    });

// An operation that must be turned down, with the message and colour the user gets: red for a size
// out of range, yellow for a step below 1.
struct RefusedCase {
    const char* name;
    Op op;
    int direction;
    int size;
    const char* message;
    const char* colour;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorGridRefusal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(EditorGridRefusal, LeavesTheGridAsItWas) {
    const RefusedCase& c = GetParam();
    EditorDriver d;
    BuildFilled(d, 11, 5);
    const std::vector<std::string> before = d->cellData;
    const std::size_t steps = d->history.UndoCount();
    Operate(d, c.op, c.direction, c.size);

    EXPECT_EQ(d->gridSizeX, 11);
    EXPECT_EQ(d->gridSizeY, 5);
    EXPECT_EQ(d->cellData, before);
    // A refusal must not leave an empty step behind, or the next undo would seem to do nothing.
    EXPECT_EQ(d->history.UndoCount(), steps);
    EXPECT_EQ(d.LastMessage().text, c.message);
    EXPECT_EQ(d.LastMessage().colour, c.colour);
}

// Each range row is one past a limit: 5 - 4 and 11 - 10 leave 1, 11 + 246 and 5 + 252 give 257.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorGridRefusal,
    ::testing::Values(
        RefusedCase{"delete 4 of 5 rows", Op::Delete, 2, 4, kRangeMessage, "red"},
        RefusedCase{"delete 10 of 11 columns", Op::Delete, 0, 10, kRangeMessage, "red"},
        RefusedCase{"insert past 256 columns", Op::Insert, 1, 246, kRangeMessage, "red"},
        RefusedCase{"insert past 256 rows", Op::Insert, 2, 252, kRangeMessage, "red"},
        RefusedCase{"insert 0", Op::Insert, 0, 0, "1 이상의 값을 입력하세요.", "yellow"},
        RefusedCase{"delete 0", Op::Delete, 3, 0, "1 이상의 값을 입력하세요.", "yellow"},
        RefusedCase{"move -1", Op::Move, 1, -1, "1 이상의 값을 입력하세요.", "yellow"}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) {
        return testing::CamelName(param.param.name);
    });

TEST(EditorGrid, InsertingUpToTheLimitIsAllowed) {
    EditorDriver d;
    BuildFilled(d, 11, 5);
    // 11 + 245 is exactly 256; taking away 254 then leaves the minimum of 2, so both limits are
    // themselves allowed.
    Operate(d, Op::Insert, 1, 245);
    EXPECT_EQ(d->gridSizeX, 256);
    Operate(d, Op::Delete, 0, 254);
    EXPECT_EQ(d->gridSizeX, 2);
    ExpectNumbered(d);
}

// An empty 11 x 6 grid cut in two by a painted column 5.
void BuildWall(EditorDriver& d) {
    d.Start(1);
    d.Resize(11, 6);
    d->SetColorToggle0(2);
    std::vector<int> wall;
    wall.reserve(6);
    for (int row = 0; row < 6; ++row) {
        // Cells 5, 16, 27, 38, 49 and 60: a full column, since a gap would join the two sides into
        // one region.
        wall.push_back(Index(row, 5, 11));
    }
    d.Stroke(wall);
}

std::set<int> CellsWhere(EditorDriver& d, const std::function<bool(int row, int column)>& pick) {
    std::set<int> cells;
    for (int i = 0; i < static_cast<int>(d->cellControlPool.size()); ++i) {
        if (pick(i / d->gridSizeX, i % d->gridSizeX)) {
            cells.insert(i);
        }
    }
    return cells;
}

std::set<int> CellsWithCode(EditorDriver& d, const std::string& code) {
    std::set<int> cells;
    for (int i = 0; i < static_cast<int>(d->cellData.size()); ++i) {
        if (d->cellData[static_cast<std::size_t>(i)] == code) {
            cells.insert(i);
        }
    }
    return cells;
}

struct BucketCase {
    const char* name;
    int start;   // where the fill is pressed
    int within;  // another cell of the same region
    std::function<bool(int row, int column)> region;
};

void PrintTo(const BucketCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorBucket : public ::testing::TestWithParam<BucketCase> {};

TEST_P(EditorBucket, FillsExactlyTheConnectedRegion) {
    const BucketCase& c = GetParam();
    EditorDriver d;
    BuildWall(d);
    const std::size_t steps = d->history.UndoCount();
    const std::vector<std::string> before = d->cellData;
    const std::set<int> region = CellsWhere(d, c.region);
    d->SelectTool(DrawingTool::BUCKET);
    d->SetColorToggle0(4);

    // Off the grid first, so the fill targets are worked out by the pointer entering at start,
    // before any button is pressed.
    d.Leave();
    d.Frame(d.At(c.start));
    // Compared as sets, since the order in which the fill reached the cells does not matter.
    const std::set<int> targets(d->targetCellControlPool.begin(), d->targetCellControlPool.end());
    EXPECT_EQ(targets, region);
    // moving within the region keeps the same targets
    d.Frame(d.At(c.within));
    EXPECT_EQ(std::set<int>(d->targetCellControlPool.begin(), d->targetCellControlPool.end()),
              region);

    // Pressed on the other cell, so the fill must not depend on where the region was entered.
    EditorPointer press = d.At(c.within);
    press.leftDown = true;
    press.leftHeld = true;
    d.Frame(press);
    EditorPointer release = d.At(c.within);
    release.leftUp = true;
    d.Frame(release);

    EXPECT_EQ(CellsWithCode(d, "O-1-14x"), region);
    // The check above would miss an outside cell changed to some other code, so these are compared
    // with their old value.
    for (int i = 0; i < static_cast<int>(before.size()); ++i) {
        if (!region.contains(i)) {
            EXPECT_EQ(d->cellData[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)])
                << i;
        }
    }
    EXPECT_EQ(d->history.UndoCount(), steps + 1U);  // the fill is one step
}

// The two empty halves have 30 cells each, the wall 6. The wall is already painted with colour 2,
// so that case shows that a fill works on painted cells as well as on empty ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorBucket,
    ::testing::Values(BucketCase{"empty left of the wall", 0, Index(3, 2, 11),
                                 [](int, int c) { return c < 5; }},
                      BucketCase{"empty right of the wall", Index(5, 10, 11), Index(2, 7, 11),
                                 [](int, int c) { return c > 5; }},
                      BucketCase{"the wall itself", Index(0, 5, 11), Index(4, 5, 11),
                                 [](int, int c) { return c == 5; }}),
    [](const ::testing::TestParamInfo<BucketCase>& param) {
        return testing::CamelName(param.param.name);
    });

float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 ab = b - a;
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    // Equal ends, as in the one-cell case, would divide by zero; t then stays 0 and the result is
    // the distance to a.
    if (length2 > 0.0f) {
        // Clamped so that the nearest point stays on the segment: from (0, 0) to (4, 0), the point
        // (7, 4) gives 28 / 16 = 1.75, held at 1, so the distance is 5 to the end and not 4 to the
        // endless line.
        t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.0f, 1.0f);
    }
    const engine::Vec2 q = a + ab * t;
    return std::hypot(p.x - q.x, p.y - q.y);
}

struct LineCase {
    const char* name;
    int from;
    int to;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(EditorLine, PaintsBothEndsAndTheCellsBetween) {
    const LineCase& c = GetParam();
    EditorDriver d;
    d.Start(1);
    d.Resize(11, 8);
    const std::size_t steps = d->history.UndoCount();  // the resize is a step of its own
    d->SetColorToggle0(3);
    d.Line(c.from, c.to);

    const std::set<int> painted = CellsWithCode(d, "O-1-13x");
    EXPECT_TRUE(painted.contains(c.from));
    EXPECT_TRUE(painted.contains(c.to));
    const engine::Vec2 a = d->cellMaker.CellWorld(c.from);
    const engine::Vec2 b = d->cellMaker.CellWorld(c.to);
    for (int i = 0; i < static_cast<int>(d->cellControlPool.size()); ++i) {
        // Cells between the two limits may go either way; only clear hits and clear misses are
        // tested, so the test does not fix the exact path of a slanted line.
        const float distance = DistanceToSegment(d->cellMaker.CellWorld(i), a, b);
        // the segment crosses every cell whose middle it passes close by, and no cell it
        // passes outside of
        if (distance < 0.25f) {
            EXPECT_TRUE(painted.contains(i)) << "cell " << i << " at " << distance;
        }
        if (distance > CellMaker_Editor::kCellRadius) {
            EXPECT_FALSE(painted.contains(i)) << "cell " << i << " at " << distance;
        }
    }
    // one unbroken run of neighbours
    std::set<int> reached{c.from};
    // Walks from the start through painted neighbours. insert reports true only on first sight, so
    // a cell is queued once and the loop ends; a negative neighbour is no cell.
    std::vector<int> open{c.from};
    while (!open.empty()) {
        const int at = open.back();
        open.pop_back();
        for (const int n : d->cellControlPool[static_cast<std::size_t>(at)].aroundCellControl) {
            if (n >= 0 && painted.contains(n) && reached.insert(n).second) {
                open.push_back(n);
            }
        }
    }
    // Only painted cells are added to reached, so equality means that no painted cell lies apart
    // from the run.
    EXPECT_EQ(reached, painted);
    EXPECT_TRUE(d->levelEdit);
    EXPECT_EQ(d->history.UndoCount(), steps + 1U);
    EXPECT_EQ(d->lineStartCell, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorLine,
    ::testing::Values(LineCase{"along a row", Index(2, 1, 11), Index(2, 8, 11)},
                      LineCase{"along a row backwards", Index(3, 9, 11), Index(3, 0, 11)},
                      LineCase{"down a slope", Index(0, 0, 11), Index(7, 4, 11)},
                      LineCase{"straight down", Index(0, 5, 11), Index(7, 5, 11)},
                      LineCase{"up to the right", Index(7, 0, 11), Index(1, 10, 11)},
                      LineCase{"neighbours", Index(4, 4, 11), Index(5, 4, 11)},
                      LineCase{"one cell", Index(4, 4, 11), Index(4, 4, 11)}),
    [](const ::testing::TestParamInfo<LineCase>& param) {
        return testing::CamelName(param.param.name);
    });

TEST(EditorGrid, LineAlongARowPaintsExactlyThatRun) {
    EditorDriver d;
    d.Start(1);
    d.Resize(11, 8);
    d->SetColorToggle0(1);
    // Within a row the path leaves no choice, so the result is exact: cells 23 to 30, eight of
    // them.
    d.Line(Index(2, 1, 11), Index(2, 8, 11));
    EXPECT_EQ(CellsWithCode(d, "O-1-11x"),
              CellsWhere(d, [](int r, int c) { return r == 2 && c >= 1 && c <= 8; }));
}

TEST(EditorGrid, ShiftPressWithTheLineCopiesTheCellAndPaintsNothing) {
    EditorDriver d;
    d.Start(1);
    d.Resize(11, 8);
    d->SetCell(Index(1, 1, 11), "O-1003x");
    const std::vector<std::string> before = d->cellData;
    const std::size_t steps = d->history.UndoCount();
    // The driver sets shift on the press frame only. The drag and release that follow look like an
    // ordinary line, so the copy must also keep the line from starting.
    d.Line(Index(1, 1, 11), Index(1, 6, 11), true);
    // Both parts of O-1003x are taken up: the 00 as special number 0, the 3 as colour.
    EXPECT_EQ(d->colorNumber_0, 3);
    EXPECT_EQ(d->specialNumber_1, 0);
    EXPECT_EQ(d->cellData, before);
    EXPECT_EQ(d->history.UndoCount(), steps);
}

// First row: 2 columns inserted left make 13, so (1, 3) is cell 16; moved 2 right it must be at
// (1, 5), cell 18.
struct MovedPaintCase {
    const char* name;
    Op op;
    int direction;
    int size;
    int row;
    int column;  // painted after the operation
    int moveDirection;
    int moveSize;
    int movedRow;
    int movedColumn;
};

void PrintTo(const MovedPaintCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorMovedPaint : public ::testing::TestWithParam<MovedPaintCase> {};

TEST_P(EditorMovedPaint, ShowsThePaintedCellAtItsMovedPlace) {
    const MovedPaintCase& c = GetParam();
    EditorDriver d;
    d.Start(1);
    d.Resize(11, 6);
    Operate(d, c.op, c.direction, c.size);
    d->SetColorToggle0(5);
    // Read after the first operation, which may change the width; the move that follows keeps it,
    // so w serves both.
    const int w = d->gridSizeX;
    d.Stroke({Index(c.row, c.column, w)});
    ASSERT_EQ(CellsWithCode(d, "O-1-15x"), std::set<int>{Index(c.row, c.column, w)});

    Operate(d, Op::Move, c.moveDirection, c.moveSize);
    const int moved = Index(c.movedRow, c.movedColumn, w);
    EXPECT_EQ(CellsWithCode(d, "O-1-15x"), std::set<int>{moved});
    const CellControl_Editor& cell = d->cellControlPool[static_cast<std::size_t>(moved)];
    EXPECT_TRUE(cell.BubbleOn);
    EXPECT_EQ(cell.look.bubble, d->resources.Bubble(5));
    ExpectNumbered(d);
    // and the pointer finds it there
    d->SelectTool(DrawingTool::COPY);
    // Reset to 0, so that 5 can only come from the cell the pointer hits at the new place.
    d->SetColorToggle0(0);
    d.Stroke({moved});
    EXPECT_EQ(d->colorNumber_0, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorMovedPaint,
    ::testing::Values(
        MovedPaintCase{"insert left then move right", Op::Insert, 0, 2, 1, 3, 1, 2, 1, 5},
        MovedPaintCase{"insert right then move left", Op::Insert, 1, 3, 4, 12, 0, 4, 4, 8},
        MovedPaintCase{"delete right then move left", Op::Delete, 1, 3, 4, 6, 0, 2, 4, 4},
        MovedPaintCase{"delete left then move right", Op::Delete, 0, 4, 0, 0, 1, 6, 0, 6},
        MovedPaintCase{"insert top then move down", Op::Insert, 2, 2, 0, 0, 3, 1, 1, 0}),
    [](const ::testing::TestParamInfo<MovedPaintCase>& param) {
        return testing::CamelName(param.param.name);
    });

struct BuildCase {
    int width;
    int height;
    bool overFrames;
};

void PrintTo(const BuildCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height;
}

class EditorGridBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(EditorGridBuild, SmallGridsInOneFrameLargerOnesWithProgress) {
    const BuildCase& c = GetParam();
    EditorDriver d;
    d->cellMaker.CreateGrid(c.width, c.height);
    std::vector<float> progress{d->cellMaker.loadingPercent};
    int frames = 0;
    // The cap turns a build that never ends into a failure below instead of a hang.
    while (d->cellMaker.isLoading && frames < 1000) {
        d.runtime().Step();
        ++frames;
        progress.push_back(d->cellMaker.loadingPercent);
    }
    ASSERT_FALSE(d->cellMaker.isLoading);
    EXPECT_EQ(d->cellControlPool.size(), static_cast<std::size_t>(c.width * c.height));
    EXPECT_EQ(d->cellData.size(), d->cellControlPool.size());
    EXPECT_EQ(d->cellMaker.isAsync, c.overFrames);
    if (!c.overFrames) {
        EXPECT_EQ(frames, 0);  // built within the call
        return;
    }
    // 10 rows a frame after the two clearing steps
    EXPECT_GE(frames, c.height / 10 + 3);
    ASSERT_GE(progress.size(), 4U);
    EXPECT_FLOAT_EQ(progress[0], 0.0f);
    EXPECT_FLOAT_EQ(progress[1], 0.1f);
    EXPECT_FLOAT_EQ(progress[2], 0.2f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Without the three fixed values and the final 1, what remains must hold many different
    // values: at least 13 for 143 rows. A bar that jumped from 20% to the end would fail.
    const std::set<float> steps(progress.begin() + 3, progress.end() - 1);
    EXPECT_GE(steps.size(), static_cast<std::size_t>(c.height / 10 - 1));
}

// The limit is on the cell count and lies between 10 x 100 = 1000 cells, built at once, and 7 x
// 143 = 1001, built over frames.
INSTANTIATE_TEST_SUITE_P(Cases, EditorGridBuild,
                         ::testing::Values(BuildCase{11, 90, false}, BuildCase{10, 100, false},
                                           BuildCase{7, 143, true}, BuildCase{21, 90, true},
                                           BuildCase{256, 256, true}, BuildCase{2, 2, false}),
                         [](const ::testing::TestParamInfo<BuildCase>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

TEST(EditorGrid, RebuildShowsItsProgressOnTheLogLine) {
    EditorDriver d;
    d.Start(1);
    d.Resize(21, 90);
    std::vector<std::string> progress;
    for (const auto& m : d.messages()) {
        // The prefix is cut by its length in bytes, the unit that size and substr both count in,
        // so the Korean text needs no special care.
        if (m.text.starts_with("그리드 생성중... ")) {
            EXPECT_EQ(m.colour, "green");
            progress.push_back(m.text.substr(std::string("그리드 생성중... ").size()));
        }
    }
    ASSERT_GE(progress.size(), 5U);
    EXPECT_EQ(progress[0], "0%");
    EXPECT_EQ(progress[1], "10%");
    EXPECT_EQ(progress[2], "20%");
    EXPECT_EQ(progress.back(), "100%");
    EXPECT_EQ(d->cellControlPool.size(), 1890U);
    EXPECT_FALSE(d->isPopupOn);
}

struct WheelCase {
    const char* name;
    bool control;
    float step;
    int count;
    float horizontal;
    float vertical;
};

void PrintTo(const WheelCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorWheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(EditorWheel, NeverDrivesAScrollOutsideZeroToOne) {
    const WheelCase& c = GetParam();
    EditorDriver d;
    d.Start(1);
    d.Resize(21, 90);
    ASSERT_FLOAT_EQ(d->horizontalScroll, 0.5f);
    ASSERT_FLOAT_EQ(d->verticalScroll, 0.0f);
    for (int i = 0; i < c.count; ++i) {
        EditorPointer p = d.At(0);
        p.control = c.control;
        p.wheel = c.step;
        d.Frame(p);
        // Checked after each turn, so that an overshoot put right later is still caught.
        ASSERT_GE(d->horizontalScroll, 0.0f) << i;
        ASSERT_LE(d->horizontalScroll, 1.0f) << i;
        ASSERT_GE(d->verticalScroll, 0.0f) << i;
        ASSERT_LE(d->verticalScroll, 1.0f) << i;
    }
    EXPECT_NEAR(d->horizontalScroll, c.horizontal, 1e-6);
    EXPECT_NEAR(d->verticalScroll, c.vertical, 1e-6);
    // The camera follows the horizontal scroll: the middle leaves it at its start, 0.8 moves it by
    // 0.3 * 2 * 21 = 12.6.
    EXPECT_NEAR(d->cameraPosX, d->cameraPosXInit + (c.horizontal - 0.5f) * 2.0f * 21.0f, 1e-4);
}

// Each turn moves a scroll by 0.1 whatever the wheel reports: three turns of 7.5 take 0.5 to 0.8.
// Control picks the horizontal scroll, which starts in the middle; otherwise the vertical one
// moves, and 25 turns back end at 1, not 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorWheel,
    ::testing::Values(WheelCase{"control forward", true, 1.0f, 5, 1.0f, 0.0f},
                      WheelCase{"control forward far", true, 1.0f, 40, 1.0f, 0.0f},
                      WheelCase{"control back far", true, -1.0f, 40, 0.0f, 0.0f},
                      WheelCase{"a big step counts as one", true, 7.5f, 3, 0.8f, 0.0f},
                      WheelCase{"forward without control", false, 1.0f, 3, 0.5f, 0.0f},
                      WheelCase{"back without control far", false, -1.0f, 25, 0.5f, 1.0f}),
    [](const ::testing::TestParamInfo<WheelCase>& param) {
        return testing::CamelName(param.param.name);
    });

// An 11 x 6 level on disk, loaded: the editor starts from a saved state.
void LoadSmallLevel(EditorDriver& d) {
    // 66 cells for 11 x 6, empty but for the top row, whose colours run from 0 to 5 and start
    // over, cell 7 being O-1-11x.
    std::vector<std::string> cells(66, kEmpty);
    for (int c = 0; c < 11; ++c) {
        cells[static_cast<std::size_t>(c)] = "O-1-1" + std::to_string(c % 6) + "x";
    }
    d.WriteLevel(1, LevelText(11, 6, cells));
    d.Start(1);
    ASSERT_EQ(d->gridSizeX, 11);
    ASSERT_EQ(d->gridSizeY, 6);
    ASSERT_FALSE(d->levelEdit);
}

struct Grid {
    int x;
    int y;
    std::vector<std::string> cells;
    bool operator==(const Grid&) const = default;
};

Grid Now(EditorDriver& d) {
    return {d->gridSizeX, d->gridSizeY, d->cellData};
}

// A stroke, a fill and an insert, with the grid after each (the first is the loaded one).
std::vector<Grid> ThreeSteps(EditorDriver& d) {
    // Index i is the grid after i steps, which the undo tests use as the number of the step to go
    // back to.
    std::vector<Grid> grids{Now(d)};
    d->SetColorToggle0(1);
    d.Stroke({Index(2, 0, 11), Index(2, 1, 11), Index(2, 2, 11)});
    grids.push_back(Now(d));
    d->SelectTool(DrawingTool::BUCKET);
    d->SetColorToggle0(4);
    d.Stroke({Index(4, 4, 11)});
    grids.push_back(Now(d));
    Operate(d, Op::Insert, 0, 2);
    grids.push_back(Now(d));
    return grids;
}

TEST(EditorGrid, UndoAndRedoWalkAStrokeAFillAndAGridOperation) {
    EditorDriver d;
    LoadSmallLevel(d);
    const std::vector<Grid> grids = ThreeSteps(d);
    // If a step had changed nothing, the comparisons below would pass without undo doing its work.
    ASSERT_NE(grids[0], grids[1]);
    ASSERT_NE(grids[1], grids[2]);
    ASSERT_EQ(grids[3].x, 13);

    // Undo runs backwards: the first takes out the insert and leads to grids[2], the third to the
    // loaded grid, the only one not marked edited.
    for (int step = 2; step >= 0; --step) {
        d->UndoStep();
        d.Settle();
        ASSERT_EQ(Now(d), grids[static_cast<std::size_t>(step)]) << "undo to " << step;
        EXPECT_TRUE(d.LastMessage().text.starts_with("되돌리기 : "));
        EXPECT_EQ(d->levelEdit, step != 0) << step;
        ExpectNumbered(d);
    }
    EXPECT_EQ(d->levelLabelColor, EditorManager::kLabelWhite);
    // One undo too many must only report that nothing is left, and must not use up the redo steps
    // walked next.
    d->UndoStep();
    d.Settle();
    EXPECT_EQ(d.LastMessage().text, "되돌릴 작업이 없습니다.");
    EXPECT_EQ(Now(d), grids[0]);

    for (int step = 1; step <= 3; ++step) {
        d->RedoStep();
        d.Settle();
        ASSERT_EQ(Now(d), grids[static_cast<std::size_t>(step)]) << "redo to " << step;
        EXPECT_TRUE(d.LastMessage().text.starts_with("다시 실행 : "));
        EXPECT_TRUE(d->levelEdit);
    }
    d->RedoStep();
    d.Settle();
    EXPECT_EQ(d.LastMessage().text, "다시 실행할 작업이 없습니다.");
}

TEST(EditorGrid, UndoBackToTheSavedStateClearsTheEditedMarker) {
    EditorDriver d;
    LoadSmallLevel(d);
    const std::vector<Grid> grids = ThreeSteps(d);
    d->UndoStep();
    // The saved point is now grids[2], so both its neighbours count as edited, the earlier one
    // included. The insert undone before is still there to be redone after the save.
    ASSERT_TRUE(d->DataSave());  // saved at the fill
    EXPECT_FALSE(d->levelEdit);

    d->UndoStep();
    // Read without stepping a frame: on a grid this small, undo and redo finish within the call.
    EXPECT_EQ(Now(d), grids[1]);
    EXPECT_TRUE(d->levelEdit);
    d->RedoStep();
    EXPECT_EQ(Now(d), grids[2]);
    EXPECT_FALSE(d->levelEdit);
    d->RedoStep();
    EXPECT_EQ(Now(d), grids[3]);
    EXPECT_TRUE(d->levelEdit);
    d->UndoStep();
    EXPECT_FALSE(d->levelEdit);
    EXPECT_EQ(d->levelLabelColor, EditorManager::kLabelWhite);
}

}  // namespace
}  // namespace orbalune

namespace orbalune {
namespace {

// A special bubble keeps the colour its file stores; undoing a paint over it, or a shift of the
// grid, must give that colour back, or the "unchanged" level would save differently.
TEST(EditorUndoKeepsFiles, ASpecialsStoredColourComesBackWithUndo) {
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "move" : "paint");
        EditorDriver d;
        std::vector<std::string> cells(66, kEmpty);
        cells[5] = "O03-11x";
        d.WriteLevel(1, LevelText(11, 6, cells));
        d.Start(1);
        ASSERT_EQ(d->cellControlPool[5].FileCode(), "O03-11x");
        // Either way cell 5 loses its code: the move carries it to cell 6, the stroke paints over
        // it.
        if (shift) {
            d->cellMaker.MoveGrid(1, 1);
        } else {
            d->SetColorToggle0(2);
            d.Stroke({5});
        }
        d->UndoStep();
        EXPECT_FALSE(d->levelEdit);
        EXPECT_EQ(d->cellControlPool[5].FileCode(), "O03-11x");
    }
}

// Ctrl+S in the middle of a drag: the saved point comes after the stroke, so undo marks the
// level edited again instead of claiming the painted file is unchanged.
TEST(EditorUndoKeepsFiles, SavingDuringAStrokeSavesAfterIt) {
    EditorDriver d;
    LoadSmallLevel(d);
    EditorPointer press = d.At(Index(3, 3, 11));
    press.leftDown = true;
    press.leftHeld = true;
    d.Frame(press);
    // The button is still held, so the stroke is not finished when the save is asked for.
    ASSERT_TRUE(d->DataSave());
    EditorPointer release = d.At(Index(3, 3, 11));
    release.leftUp = true;
    d.Frame(release);
    // The release adds nothing after the saved point, and the one undo then takes the stroke back.
    // Had the mark been set before the stroke, that undo would land on it and clear levelEdit.
    EXPECT_FALSE(d->levelEdit);
    d->UndoStep();
    EXPECT_TRUE(d->levelEdit);
}

}  // namespace
}  // namespace orbalune
