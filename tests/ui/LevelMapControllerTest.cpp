/*
 * Checks that the scrolling list keeps a small set of row objects and moves them to wherever the
 * viewport goes. OnScrolled gives the list a new position, and ExpectCovered then verifies that
 * the live rows are in order, correctly spaced and reach across the visible stretch. The tests use
 * it after small steps, long jumps, a reload and in all four layouts. Most run on the main
 * screen's list, while the layout test builds a bare one.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/LevelMapTestFixture.h"

namespace orbalune {
namespace {

using testing::LevelMapFixture;

// Live rows are consecutive, placed edge to edge, and cover the viewport plus the padding.
void ExpectCovered(const ScrollController& list) {
    ASSERT_FALSE(list.cells.empty());
    // Starting one index before the first row, with that row's own head as the previous tail, lets
    // the loop treat the first row like the others. Only for that row is the expected gap 0
    // instead of the spacing.
    int prev = list.cells.front().dataIndex - 1;
    float prevTail = list.cells.front().head;
    for (const ScrollCell& cell : list.cells) {
        EXPECT_EQ(cell.dataIndex, prev + 1);
        EXPECT_FLOAT_EQ(
            cell.head, prevTail + (prev + 1 == list.cells.front().dataIndex ? 0.0f : list.spacing));
        EXPECT_FLOAT_EQ(cell.head, list.CellHead(cell.dataIndex));
        EXPECT_EQ(cell.node->activeSelf(),
                  cell.dataIndex >= 0 && cell.dataIndex < static_cast<int>(list.cellData.size()));
        prev = cell.dataIndex;
        prevTail = cell.tail;
    }
    // Near the start the padded viewport reaches ahead of row 0, and the rows need not go further
    // than row 0's head. The tail has no such allowance, so hidden rows past the data fill that
    // side.
    EXPECT_LE(list.CellsHeadEdge(), std::max(list.ActiveHeadEdge(), list.CellHead(0)));
    EXPECT_GE(list.CellsTailEdge(), list.ActiveTailEdge());
}

TEST(LevelMapControllerTest, KeepsOnlyTheRowsTheViewportNeedsWhileScrollingAnyDistance) {
    LevelMapFixture f;
    ScrollController& list = f.screen->scrollController;
    ASSERT_EQ(list.cellData.size(), 1000U);
    const float pitch = list.defaultCellSize + list.spacing;
    // The division drops the fraction, and the 3 extra rows allow for it and for rows cut by
    // either edge. With a length of 1000, no padding and a pitch of 220, 1000 / 220 gives 4 and
    // the limit is 7.
    const auto needed =
        static_cast<std::size_t>((list.viewportLength + 2.0f * list.activePadding) / pitch) + 3;
    EXPECT_LE(list.cells.size(), needed);

    // Small steps both ways, a long fling in one frame, and back to the start.
    for (const float pos : {10.0f, 250.0f, 900.0f, 880.0f, 40000.0f, 40100.0f, 39000.0f, 150000.0f,
                            3.0f, 0.0f, 120000.0f}) {
        list.OnScrolled(pos);
        ExpectCovered(list);
        EXPECT_LE(list.cells.size(), needed) << pos;
    }
    // This counts the rows ever created, so it would also catch rows that were made for a long
    // jump and then thrown away.
    EXPECT_LE(list.createdCount(), needed) << "reuse, not new rows, follows the scroll";
    // Every row object is under the content, with the two locks first and last.
    EXPECT_EQ(list.content->child(0), list.firstSiblingLock);
    EXPECT_EQ(list.content->child(list.content->childCount() - 1), list.lastSiblingLock);
}

TEST(LevelMapControllerTest, RowsOutsideTheDataAreHidden) {
    // The number of rows does not follow the number of levels: with 40 levels the data still
    // reaches up to row 1000.
    LevelMapFixture f(40);
    ScrollController& list = f.screen->scrollController;
    list.OnScrolled(-3000.0f);
    EXPECT_LT(list.cells.front().dataIndex, 0);
    EXPECT_FALSE(list.cells.front().node->activeSelf());
    list.OnScrolled(list.ContentLength());
    EXPECT_GE(list.cells.back().dataIndex, 1000);
    EXPECT_FALSE(list.cells.back().node->activeSelf());
    ExpectCovered(list);
}

TEST(LevelMapControllerTest, ReloadWithResetStartsOverAtTheHead) {
    LevelMapFixture f;
    ScrollController& list = f.screen->scrollController;
    list.OnScrolled(50000.0f);
    list.ReloadData(true);
    EXPECT_FLOAT_EQ(list.scrollPosition, 0.0f);
    EXPECT_EQ(list.cells.front().dataIndex, 0);
    ExpectCovered(list);
}

TEST(LevelMapControllerTest, EveryLayoutFillsItsViewport) {
    struct Case {
        ScrollController::Direction direction;
        bool reverse;
    };
    for (const Case c : {Case{ScrollController::Direction::Vertical, false},
                         Case{ScrollController::Direction::Vertical, true},
                         Case{ScrollController::Direction::Horizontal, false},
                         Case{ScrollController::Direction::Horizontal, true}}) {
        // The content node is declared before the list that points to it, so it is destroyed after
        // it.
        engine::Node content("Content");
        ScrollController list;
        list.scrollDirection = c.direction;
        list.scrollReverse = c.reverse;
        list.spacing = 20.0f;
        // The four paddings differ so that using the wrong pair shows up in the content length: 7
        // + 8 = 15 for vertical lists, 5 + 6 = 11 for horizontal ones.
        list.contentPadding[0] = 5;
        list.contentPadding[1] = 6;
        list.contentPadding[2] = 7;
        list.contentPadding[3] = 8;
        list.viewportLength = 1000.0f;
        list.content = &content;
        // Length, direction, spacing and content must be set before this call, since the rows are
        // expected to be in place right after it.
        list.SetCellData(std::vector<ScrollItem>(100));
        ExpectCovered(list);
        list.OnScrolled(5000.0f);
        ExpectCovered(list);
        EXPECT_FLOAT_EQ(list.AlongOf(list.ContentPositionFor(123.0f)), 123.0f);
        // 100 rows of 200 and the 99 gaps of 20 between them make 21980, so the total is 21995
        // vertically and 21991 horizontally.
        EXPECT_FLOAT_EQ(list.ContentLength(),
                        100.0f * 200.0f + 99.0f * 20.0f +
                            (c.direction == ScrollController::Direction::Vertical ? 15.0f : 11.0f));
    }
}

}  // namespace
}  // namespace orbalune
