/*
 * Checks how webs are gathered into groups and how a web spreads. WebGroupCheck collects touching
 * webs into one numbered list and marks their cells; WebTranslate then turns one neighbour into a
 * web, adds it to that list and sets the group's flag. The lists, flags and cell marks are shared
 * state, so the fixture clears them before a test builds its own groups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/scene/Node.h"

namespace orbalune::test {
namespace {

using SpecialWebs = BoardFixture;

std::vector<int> Numbers(const std::vector<CellControl*>& cells) {
    std::vector<int> numbers;
    for (const CellControl* c : cells) {
        numbers.push_back(c->cellNumber);
    }
    return numbers;
}

class SpecialWebGroups : public SpecialWebs {
protected:
    void SetUp() override {
        // The base SetUp comes first, so that the clearing below works on the board it leaves
        // behind.
        SpecialWebs::SetUp();
        GameManager& g = H().game;
        for (auto& group : g.webCellControlPool) {
            group.clear();
        }
        g.webTranslated.fill(false);
        for (int i = 0; i < H().cells.CellCount(); ++i) {
            H().Cell(i).webGroupChecked = false;
        }
    }
};

TEST_F(SpecialWebGroups, AGroupListsItsWebsInSlotOrderDepthFirst) {
    BoardHarness& h = H();
    // Webs 0, 1, 2 on top, 11 and 12 below, every web kind; 3 is plain and 7 a web of its own.
    h.Write(
        {Row(11, {{0, "O-1030x"}, {1, "O-1180x"}, {2, "O-1190x"}, {3, "O-1-10x"}, {7, "O-1200x"}}),
         Row(11, {{0, "O-1030x"}, {1, "O-1031x"}})});
    h.Cell(0).WebGroupCheck(0);
    // From 0 the walk goes right to 1 and 2, then from 2 down-left to 12 and from there left to
    // 11. A breadth-first walk would reach 11 before 12.
    EXPECT_EQ(Numbers(h.game.webCellControlPool[0]), (std::vector<int>{0, 1, 2, 12, 11}));
    EXPECT_TRUE(h.Cell(11).webGroupChecked);
    EXPECT_FALSE(h.Cell(3).webGroupChecked);
    h.Cell(7).WebGroupCheck(1);
    EXPECT_EQ(Numbers(h.game.webCellControlPool[1]), (std::vector<int>{7}));
    // A group number outside the lists is refused.
    h.Cell(7).webGroupChecked = false;
    h.Cell(7).WebGroupCheck(100);
    EXPECT_FALSE(h.Cell(7).webGroupChecked);
}

TEST_F(SpecialWebGroups, AWebCatchesItsFirstPlainNeighbourOnly) {
    BoardHarness& h = H();
    // Around the web at 13, in slot order: 12 a duet, 14 chained, 24 empty, 25 a blocker, 2 red.
    h.Write({Row(11, {{2, "O-1-10x"}}), Row(11, {{1, "O02-114"}, {2, "O-1030x"}, {3, "O-1000x"}}),
             Row(11, {{3, "O00-10x"}})});
    h.Cell(13).WebGroupCheck(0);
    h.Cell(13).WebTranslate(0);
    EXPECT_TRUE(h.game.webTranslated[0]);
    // The caught blocker at 25 joins the list behind the web that caught it, keeping its base kind
    // 00 under overlay 3.
    EXPECT_EQ(Numbers(h.game.webCellControlPool[0]), (std::vector<int>{13, 25}));
    EXPECT_EQ(h.Read(3), (std::vector<std::string>{
                             Row(11, {{2, "O-1-10x"}}),
                             Row(11, {{1, "O02-114"}, {2, "O-1030x"}, {3, "O-1000x"}}),
                             Row(11, {{3, "O00030x"}}),
                         }));
    // The next catch takes the red at 2; a web with nothing plain around catches nothing.
    h.Cell(13).WebTranslate(0);
    EXPECT_EQ(h.cells.ReadCellCode(2), "O-1030x");
    // Reset by hand, so that a false flag after the third call shows that nothing was caught.
    h.game.webTranslated[0] = false;
    h.Cell(13).WebTranslate(0);
    EXPECT_FALSE(h.game.webTranslated[0]);
}

TEST_F(SpecialWebGroups, AWebOutOfSightDoesNotSpread) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, "O-1030x"}, {1, "O-1-10x"}})});
    engine::Node& node = *h.Cell(0).node;
    const engine::Vec2 was = node.localPosition;
    node.localPosition.y += 10.0f;
    h.Cell(0).WebTranslate(0);
    // The node goes back to its place before the checks, so the board is not left displaced.
    node.localPosition = was;
    EXPECT_FALSE(h.game.webTranslated[0]);
    EXPECT_EQ(h.Cell(1).specialBubbleNumber[1], -1);
}

}  // namespace
}  // namespace orbalune::test
