#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardFixture.h"

namespace orbalune::test {
namespace {

constexpr const char* kRed = "O-1-10x";
constexpr const char* kBlue = "O-1-14x";

using SpecialLayers = BoardFixture;

// Every layered overlay loses one layer per pop and the bubble stays.
TEST_F(SpecialLayers, EachPopPeelsOneLayer) {
    BoardHarness& h = H();
    struct Case {
        int overlay;
        int after;
    };
    const Case cases[] = {{0, -1}, {1, 0},  {3, -1}, {4, -1}, {15, 2}, {16, 15},
                          {17, 2}, {18, 2}, {19, 0}, {20, 1}, {21, 0}, {22, 1}};
    for (const Case& c : cases) {
        h.Level(11, EMission::NORMAL);
        const std::string layered =
            "O-1" + std::string(c.overlay < 10 ? "0" : "") + std::to_string(c.overlay) + "0x";
        // The shot at 2 reaches the plain red at 3 first, so glue layers do not stop the group.
        h.Write({Row(11, {{0, kRed}, {1, layered.c_str()}, {3, kRed}})});
        h.Shoot(2, 0);
        h.StepUntilTurn();
        EXPECT_TRUE(h.Cell(1).BubbleOn) << c.overlay;
        EXPECT_EQ(h.Cell(1).specialBubbleNumber[1], c.after) << c.overlay;
        EXPECT_FALSE(h.Cell(0).BubbleOn) << c.overlay;
    }
}

TEST_F(SpecialLayers, ADoubleChainTakesThreePops) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kRed}, {1, "O-1010x"}})});
    for (int shot = 0; shot < 3; ++shot) {
        h.Shoot(2, 0);
        h.StepUntilTurn();
        if (!h.Cell(0).BubbleOn) {
            h.cells.WriteCellCode(0, kRed);
        }
    }
    EXPECT_FALSE(h.Cell(1).BubbleOn) << "chain, then plain, then popped";
}

TEST_F(SpecialLayers, PeeledIceFreezesAtMostTwoPlainNeighboursOutsideTheGroup) {
    BoardHarness& h = H();
    // Group 11-12-13-14 (red); 13 carries the ice and peels in ring 2 while 14 (ring 3) is still
    // on the board. Around 13 in slot order: 12, 14 (group), 24 (duet), 25 (chained), 2, 3.
    h.Write({Row(11, {{2, kBlue}, {3, kBlue}}), Row(11, {{1, kRed}, {2, "O-1040x"}, {3, kRed}}),
             Row(11, {{2, "O02-145"}, {3, "O-1004x"}})});
    h.Shoot(11, 0);
    EXPECT_EQ(h.cells.cellPopCount, 4);
    h.StepUntilTurn();
    EXPECT_EQ(h.Read(3), (std::vector<std::string>{
                             Row(11, {{2, "O-1044x"}, {3, kBlue}}),
                             Row(11, {{2, kRed}}),
                             Row(11, {{2, "O020445"}, {3, "O-1004x"}}),
                         }));
}

// Lightning bubble at 3 in a red group; its row holds a plain blue (0), a hard blocker (1), a
// closed curtain (2), a chained blue (7), a mask (8) and a blocker (10); row 1 a blue below.
TEST_F(SpecialLayers, LightningBubbleClearsItsRowButHardBlockersAndClosedCurtains) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kBlue},
                      {1, "O01-10x"},
                      {2, "O-1234x"},
                      {3, "O-1140x"},
                      {4, kRed},
                      {7, "O-1004x"},
                      {8, "O-1244x"},
                      {10, "O00-10x"}}),
             Row(11, {{3, kBlue}})});
    const int effectsBefore = h.shooter.lightningEffects;
    h.Shoot(5, 0);
    EXPECT_EQ(h.cells.cellPopCount, 3);
    h.StepUntilTurn();
    EXPECT_EQ(h.Read(2), (std::vector<std::string>{
                             Row(11, {{1, "O01-10x"}, {2, "O-1234x"}, {7, kBlue}, {8, "O-1244x"}}),
                             Row(11, {{3, kBlue}}),
                         }));
    EXPECT_EQ(h.Cell(8).specialCount, 1) << "the mask took one hit";
    EXPECT_EQ(h.cells.cellPopCount, 7) << "three of the group, four of the row";
    // Group pops 10 + 10; the mask hit 10 (it also emptied the lightning bubble, so its own
    // place in the row pops nothing); blue, chain and blocker 24 each at seven pops; then the
    // lightning bubble's own pop 10.
    EXPECT_EQ(h.Score(), 10 + 10 + 10 + 3 * 24 + 10);
    EXPECT_EQ(std::count(h.sounds.played.begin(), h.sounds.played.end(), "special"), 1);
    EXPECT_EQ(h.shooter.lightningEffects - effectsBefore, 1);
}

TEST_F(SpecialLayers, LightningBubbleThatPopsInItsRowScoresTwice) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kBlue}, {2, "O-1140x"}, {3, kRed}})});
    h.Shoot(4, 0);
    h.StepUntilTurn();
    EXPECT_EQ(h.Read(1)[0], Row(11, {}));
    // 10 + 10 for the group's first two rings; blue and the bubble itself at five pops (16
    // each); the bubble's own pop at the group's size (10).
    EXPECT_EQ(h.Score(), 10 + 10 + 16 + 16 + 10);
}

TEST_F(SpecialLayers, ASecondLightningBubbleInTheRowBlastsFromItsOwnLists) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kBlue}, {2, "O-1140x"}, {3, kRed}, {7, "O-1144x"}, {9, kBlue}}),
             Row(11, {{7, kBlue}})});
    h.Shoot(4, 0);
    h.StepUntilTurn();
    EXPECT_EQ(h.Read(2), (std::vector<std::string>{Row(11, {}), Row(11, {{7, kBlue}})}));
    EXPECT_EQ(std::count(h.sounds.played.begin(), h.sounds.played.end(), "special"), 2);
}

TEST_F(SpecialLayers, LightningRowPopsCostHitTargetsTheirHitPoints) {
    BoardHarness& h = H();
    h.Level(21, EMission::BOSS);
    h.game.m_nLeftHitCount = 5;
    const int hits = h.game.bossHitTriggerCount;
    h.Write({Row(21, {{0, "O05-10x"}, {1, "O05-10x"}, {5, "O-1140x"}, {6, kRed}})});
    h.Shoot(7, 0);
    h.StepUntilTurn();
    EXPECT_TRUE(h.Cell(0).BubbleOn) << "hit targets score and stay";
    EXPECT_FALSE(h.Cell(5).BubbleOn);
    EXPECT_EQ(h.game.m_nLeftHitCount, 3) << "two targets in the row";
    EXPECT_GT(h.game.bossHitTriggerCount, hits);
}

}  // namespace
}  // namespace orbalune::test
