#include <gtest/gtest.h>

#include "board/BoardSpecials.h"
#include "game/GameHarness.h"

namespace orbalune::test {
namespace {

namespace S = BoardSpecials;

constexpr const char* kRed = "O-1-10x";
constexpr const char* kYellow = "O-1-11x";
constexpr const char* kGreen = "O-1-12x";

// A red pair with a red glue bomb in the middle of the top row; the shot pops the three and
// the turn sends the bomb's glue to six of the yellow and green bubbles.
TEST(StrikeTurn, AGlueBombPoppedByAShotGluesSixBubblesAtTheEndOfTheTurn) {
    LevelText level;
    level.rows = {CodeRow(11, kYellow, {{4, kRed}, {5, "O-1270x"}}),
                  CodeRow(11, kGreen, {{3, "X-1-10x"}, {4, "X-1-10x"}, {5, "X-1-10x"}})};
    level.Set("BUBBLE_COLOR", "x000");
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    EXPECT_EQ(h.Code(4), "X-1-10x");
    EXPECT_TRUE(h.gm().glueBombCellControlPool.empty()) << "the turn empties the bomb list";
    h.Step(120);
    int glued = 0;
    for (int i = 0; i < 22; ++i) {
        const CellControl& c = *h.cells().Cell(i);
        if (c.BubbleOn && c.specialBubbleNumber[1] == S::kGlue) {
            ++glued;
            EXPECT_TRUE(c.colorNumber[0] == 1 || c.colorNumber[0] == 2);
        }
        EXPECT_FALSE(c.selected);
    }
    EXPECT_EQ(glued, 6);
    EXPECT_EQ(h.cells().strikeFlights.Running(), 0u);
}

}  // namespace
}  // namespace orbalune::test
