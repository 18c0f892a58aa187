/*
 * Plays whole turns on a small level and checks what the special bubbles do once a shot has
 * landed. SpecialsLevel builds a field with a web, a closed curtain and a morph, and the shot
 * colour set in the level decides whether the shot pops anything. After a shot without a pop the
 * web spreads; the curtain turns in both cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameHarness.h"

namespace orbalune::test {
namespace {

// A cell code is O, two two-character kinds and two one-character colours, with -1 and x for none:
// "O-1031x" has no base kind, overlay 3 and the single colour 1.
constexpr const char* kRed = "O-1-10x";
constexpr const char* kYellow = "O-1-11x";
constexpr const char* kGreen = "O-1-12x";

int WebCount(GameHarness& h) {
    int webs = 0;
    for (int i = 0; i < h.cells().CellCount(); ++i) {
        const CellControl& c = *h.cells().Cell(i);
        // BubbleOn is tested too, since an emptied cell can keep its kind numbers.
        webs += c.BubbleOn && c.specialBubbleNumber[1] == 3 ? 1 : 0;
    }
    return webs;
}

// A yellow and green field that red shots never pop, with a web, a closed curtain and a morph
// on the top row.
LevelText SpecialsLevel() {
    LevelText level;
    level.rows = {CodeRow(11, kYellow, {{0, kRed}, {2, "O-1251x"}, {5, "O-1031x"}, {8, "O-1231x"}}),
                  CodeRow(11, kGreen)};
    level.Set("BUBBLE_COLOR", "x00");
    return level;
}

TEST(SpecialTurnCycle, AShotThatPopsNothingLetsTheSpecialsAct) {
    GameHarness h(SpecialsLevel());
    ASSERT_TRUE(h.Start());
    ASSERT_EQ(WebCount(h), 1);
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    EXPECT_EQ(h.gm().popCount, 0);
    EXPECT_EQ(WebCount(h), 2) << "the web caught one neighbour";
    EXPECT_EQ(h.Code(4), "O-1031x") << "its first slot, the yellow to its left";
    EXPECT_EQ(h.cells().Cell(8)->specialCount, 1) << "the curtain opened";
    EXPECT_NE(h.cells().Cell(2)->colorNumber[0], 1) << "the morph changed colour";
    ASSERT_TRUE(h.Shoot(0.5f, 1.0f));
    // The webs at 4 and 5 now touch, yet the count grows by one, not by two.
    EXPECT_EQ(WebCount(h), 3);
    EXPECT_EQ(h.cells().Cell(8)->specialCount, 0) << "and closed again";
}

TEST(SpecialTurnCycle, AShotThatPopsKeepsTheWebsWhereTheyAre) {
    LevelText level = SpecialsLevel();
    level.Set("BUBBLE_COLOR", "x22");  // green shots pop the green row
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    EXPECT_FALSE(h.cells().Cell(16)->BubbleOn) << "the green row popped";
    EXPECT_EQ(WebCount(h), 1);
    EXPECT_EQ(h.cells().Cell(8)->specialCount, 1) << "curtains turn whatever popped";
}

}  // namespace
}  // namespace orbalune::test
