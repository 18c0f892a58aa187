/*
 * Plays whole board situations through the shared harness and checks the cells left, the score,
 * the sounds and the turn count. The pop scenarios write rows of cell codes, land a shot of a
 * given colour in a cell, step frames until the turn has passed and read the cells back. The
 * floating check is called by hand, so its drops can be measured apart from the pops. The last
 * scenarios place the camera by the lowest bubble.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/ColorPopRings.h"
#include "board/DropBubbleControl.h"
#include "board/ScoreLabel.h"

namespace orbalune::test {
namespace {

// A cell code is O, two two-character numbers with -1 for none, a colour digit, and a second
// colour or x. Red, yellow and blue are therefore colours 0, 1 and 4, the same numbers Shoot
// takes. The second number is the overlay: O-1040x is a red bubble with overlay 4.
constexpr const char* kRed = "O-1-10x";
constexpr const char* kYellow = "O-1-11x";
constexpr const char* kBlue = "O-1-14x";

using Board = BoardFixture;

// --- Grid -------------------------------------------------------------------------------------

TEST_F(Board, GridsAreBuiltOnceWithTheirSizesAndNeighbourSlots) {
    BoardHarness& h = H();
    EXPECT_EQ(h.cells.m_oNormalCellControlPool.size(), 1100u);
    EXPECT_EQ(h.cells.m_oHitTargetCellControlPool.size(), 2100u);
    const auto slotNumber = [&](int cell, int slot) {
        const CellControl* n = h.Cell(cell).aroundCellControl[slot];
        return n != nullptr ? n->cellNumber : -1;
    };
    // Row 0, column 0: only slots 1 and 3.
    EXPECT_EQ(slotNumber(0, 0), -1);
    EXPECT_EQ(slotNumber(0, 1), 1);
    EXPECT_EQ(slotNumber(0, 2), -1);
    EXPECT_EQ(slotNumber(0, 3), 11);
    // Row 1, column 10 (cell 21): slot 1, 3 and 5 empty, slot 2 is cell 32.
    EXPECT_EQ(slotNumber(21, 1), -1);
    EXPECT_EQ(slotNumber(21, 3), -1);
    EXPECT_EQ(slotNumber(21, 2), 32);
    EXPECT_EQ(slotNumber(21, 5), -1);
    // Row 1, column 0: upper slots are cells 0 and 1.
    EXPECT_EQ(slotNumber(11, 4), 0);
    EXPECT_EQ(slotNumber(11, 5), 1);
    // The last row has no lower neighbours.
    EXPECT_EQ(slotNumber(1099, 2), -1);
    EXPECT_EQ(slotNumber(1099, 3), -1);
    // Positions: unshifted row from -5, shifted row from -4.5, rows 0.866 apart.
    EXPECT_FLOAT_EQ(h.Cell(0).localPosition.x, -5.0f);
    EXPECT_FLOAT_EQ(h.Cell(11).localPosition.x, -4.5f);
    EXPECT_FLOAT_EQ(h.Cell(11).localPosition.y, -0.866f);
    EXPECT_FLOAT_EQ(h.Cell(22).localPosition.y, -1.732f);
    // Every neighbour slot lies at its offset.
    for (int i : {0, 12, 500, 1098}) {
        for (int s = 0; s < 6; ++s) {
            const CellControl* n = h.Cell(i).aroundCellControl[s];
            if (n != nullptr) {
                const engine::Vec2 d = n->localPosition - h.Cell(i).localPosition;
                EXPECT_NEAR(d.x, CellControl::kSlotOffsets[s].x, 1e-4f);
                EXPECT_NEAR(d.y, CellControl::kSlotOffsets[s].y, 1e-4f);
            }
        }
    }
}

TEST_F(Board, WallsAndCollidersFollowTheActiveGrid) {
    BoardHarness& h = H();
    // The wall stands a quarter unit outside half the grid's width: 11 / 2 + 0.25 = 5.75 on the
    // right for 11 columns, and -(21 / 2 + 0.25) = -10.75 on the left for 21.
    EXPECT_FLOAT_EQ(h.world.Position(h.maker.wallLineBounce[1]).x, 5.75f);
    h.Level(21, EMission::BOSS);
    EXPECT_FLOAT_EQ(h.world.Position(h.maker.wallLineBounce[0]).x, -10.75f);
    EXPECT_FALSE(h.maker.m_oNormalCells->activeSelf());
    EXPECT_FALSE(h.world.IsEnabled(h.cells.m_oNormalCellControlPool[0]->colliderId));
    h.Level(11, EMission::NORMAL);
    EXPECT_FLOAT_EQ(h.world.Position(h.maker.wallBallBounce[1]).x, 5.75f);
    EXPECT_TRUE(h.maker.m_oNormalCells->activeSelf());
    EXPECT_FALSE(h.maker.m_oHitTargetCells->activeSelf());
    // Cell bodies: named, tagged, on "CellOff" while empty and "CellOn" once filled.
    const engine::ColliderId id = h.Cell(12).colliderId;
    EXPECT_EQ(h.world.Name(id), "CELL_12");
    EXPECT_TRUE(h.world.CompareTag(id, "Cell"));
    EXPECT_EQ(h.world.Layer(id), engine::LayerMask::NameToLayer("CellOff"));
    h.Write({Row(11, {}), Row(11, {{1, kRed}})});
    EXPECT_EQ(h.world.Layer(id), engine::LayerMask::NameToLayer("CellOn"));
    EXPECT_NEAR(h.world.Position(id).x, h.Cell(12).node->WorldPosition().x, 1e-5f);
    // Ceiling colliders Collider_0..31 at local x -15.5..15.5.
    EXPECT_EQ(h.maker.colliderBox->childCount(), 32u);
    EXPECT_EQ(h.maker.colliderBox->child(0)->name, "Collider_0");
    EXPECT_FLOAT_EQ(h.maker.colliderBox->child(0)->localPosition.x, -15.5f);
    EXPECT_FLOAT_EQ(h.maker.colliderBox->child(31)->localPosition.x, 15.5f);
}

TEST(BoardBuild, GameBuildShowsTheGaugeStepsThenHidesAfterATenthOfASecond) {
    BoardHarness h(10, /*editorBuild=*/false);  // the constructor has already finished one build
    h.maker.CreateGrid(11, 10);
    std::vector<float> gauge;
    // The limit of 20 frames ends the loop even if loading never finishes, so the check after it
    // fails instead of the test hanging. A value is stored only when it differs from the last one,
    // so frames spent waiting at 1.0 add no extra entry.
    for (int i = 0; i < 20 && h.maker.isLoading; ++i) {
        if (gauge.empty() || gauge.back() != h.maker.loadingSliderValue) {
            gauge.push_back(h.maker.loadingSliderValue);
        }
        h.Step();
    }
    EXPECT_FALSE(h.maker.isLoading);
    EXPECT_FALSE(h.maker.loadingPanel->activeSelf());
    ASSERT_EQ(gauge.size(), 4u);
    EXPECT_FLOAT_EQ(gauge[0], 0.0f);
    EXPECT_FLOAT_EQ(gauge[1], 0.2f);
    EXPECT_FLOAT_EQ(gauge[2], 0.6f);
    EXPECT_FLOAT_EQ(gauge[3], 1.0f);
    EXPECT_EQ(h.cells.m_oNormalCellControlPool.size(), 11u * 20u) << "cells are made once";
}

TEST_F(Board, BadCellCodesAreDrawnEmptyAndLoggedWithTheCellNumber) {
    BoardHarness& h = H();
    LogLines log;
    engine::ScopedLogSink sink(log);
    // Three codes are bad in different places: colour 7, first number 45 and the leading letter Q.
    // The good code in cell 2 shows that bad neighbours spoil only their own cells and that a
    // valid code logs nothing.
    h.Write({Row(11, {{0, "O-1-17x"}, {1, "O45-10x"}, {2, "O-1-13x"}, {3, "Q-1-10x"}})});
    EXPECT_FALSE(h.Cell(0).BubbleOn);
    EXPECT_FALSE(h.Cell(1).BubbleOn);
    EXPECT_TRUE(h.Cell(2).BubbleOn);
    EXPECT_FALSE(h.Cell(3).BubbleOn);
    EXPECT_TRUE(log.Has("cell 0:"));
    EXPECT_TRUE(log.Has("cell 1:"));
    EXPECT_TRUE(log.Has("cell 3:"));
    EXPECT_FALSE(log.Has("cell 2:"));
}

TEST_F(Board, RedrawClearsTheColourOfColourlessBubbles) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, "O04-13x"}, {1, "O-1053x"}})});
    EXPECT_EQ(h.Cell(0).colorNumber[0], -1);
    EXPECT_EQ(h.Cell(1).countBubbleLabel->text->text, "1");
    EXPECT_EQ(h.Cell(0).specialCellSpriteRenderer_0->sprite->pictureKey, "special0_4");
}

// --- Score arithmetic -------------------------------------------------------------------------

TEST(PopScore, SinglePrecisionFormula) {
    struct Case {
        int combo, n, score;
    };
    // The result is the score of one bubble in a group of n, not of the whole group: three bubbles
    // at combo 1 score 3 x 10 = 30. Sizes under three have values too, 20 for one and 10 for two,
    // so the score does not simply rise with n.
    for (const Case c : {Case{1, 3, 10}, Case{1, 4, 12}, Case{1, 5, 16}, Case{1, 10, 38},
                         Case{2, 3, 11}, Case{1, 1, 20}, Case{1, 2, 10}, Case{0, 0, 20}}) {
        EXPECT_EQ(CellControl::PopScore(c.combo, c.n), c.score) << c.combo << " " << c.n;
    }
}

// --- Matching and popping ---------------------------------------------------------------------

TEST_F(Board, ThreeInARowPopsRingByRingAndScoresThirty) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kRed}, {1, kRed}})});
    // The group is complete by the time Shoot returns: cell 2 is ring 0, cell 1 is ring 1 and cell
    // 0 is ring 2. Only the pops wait for later frames.
    h.Shoot(2, 0);
    EXPECT_EQ(h.cells.cellPopCount, 3);
    EXPECT_EQ(h.cells.colorPopCellPool.RingCount(), 3);
    // Ring 0 (the shot) pops 3 frames (0.05 s) later, then one ring every 3 frames.
    std::vector<int> popFrames;
    for (int frame = 1; frame <= 12; ++frame) {
        const int before = h.game.popCount;
        h.Step();
        if (h.game.popCount != before) {
            popFrames.push_back(frame);
        }
    }
    EXPECT_EQ(popFrames, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(h.Score(), 30);
    EXPECT_EQ(h.game.nextTurnCount > 0, true);
    EXPECT_EQ(h.Read(1)[0], Row(11, {}));
}

TEST_F(Board, TwoCellsDoNotPopAndTheTurnEnds) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kRed}})});
    const int turns = h.game.nextTurnCount;
    h.Shoot(1, 0);
    // No frame is stepped after the shot. A group too small to pop must end the turn by the time
    // Shoot returns, since no pop sequence runs that could end it later.
    EXPECT_EQ(h.game.nextTurnCount, turns + 1);
    EXPECT_FALSE(h.cells.ColorPopRunning());
    EXPECT_TRUE(h.Cell(1).BubbleOn);
}

TEST_F(Board, GlueOfTheShotsColourAloneDoesNotMatch) {
    BoardHarness& h = H();
    // Two glue reds beside the landing cell: the pre-test finds only the shot.
    h.Write({Row(11, {{0, "O-1020x"}, {2, "O-1020x"}})});
    h.Shoot(1, 0);
    EXPECT_FALSE(h.cells.ColorPopRunning());
    // One ordinary and one glue red: the pre-test finds 2, the group 3, all pop.
    h.Write({Row(11, {{0, kRed}, {2, "O-1020x"}})});
    h.Shoot(1, 0);
    EXPECT_TRUE(h.cells.ColorPopRunning());
    EXPECT_EQ(h.cells.cellPopCount, 3);
    h.StepUntilTurn();
    EXPECT_EQ(h.Read(1)[0], Row(11, {}));
}

TEST_F(Board, DuetJoinsThroughItsSecondColourAndGrowsInThatColour) {
    BoardHarness& h = H();
    // Row 0: blue shot lands at 0 next to duet (1,4) at 1; blue at 2, yellow at 12 (below 1).
    h.Write({Row(11, {{1, "O02-114"}, {2, kBlue}}), Row(11, {{1, kYellow}})});
    h.Shoot(0, 4);
    // The duet is reached through its second colour, 4, and the search goes on in the shot's
    // colour. Blue at 2 is taken, while yellow at 12, which matches only the duet's first colour,
    // is left. That makes cells 0, 1 and 2.
    ASSERT_EQ(h.cells.cellPopCount, 3);
    EXPECT_TRUE(h.Cell(1).colorPopAdded);
    EXPECT_TRUE(h.Cell(2).colorPopAdded);
    EXPECT_FALSE(h.Cell(12).colorPopAdded);
    h.StepUntilTurn();
    EXPECT_FALSE(h.Cell(1).BubbleOn);
    EXPECT_TRUE(h.Cell(12).BubbleOn);
}

TEST_F(Board, MasksAndClosedCurtainsNeitherJoinNorCarryTheGroup) {
    BoardHarness& h = H();
    for (const char* blocker : {"O-1230x", "O-1240x"}) {
        h.Level(11, EMission::NORMAL);
        // The shot at 0 and the red at 1 make two. The reds at 3 and 4 lie behind the blocker, so
        // a blocker that let the search through would raise the count to 4, or to 5 if it joined
        // as well.
        h.Write({Row(11, {{1, kRed}, {2, blocker}, {3, kRed}, {4, kRed}})});
        h.Shoot(0, 0);
        EXPECT_EQ(h.cells.cellPopCount, 2) << blocker;
        EXPECT_FALSE(h.Cell(2).colorPopAdded) << blocker;
    }
    // An open curtain joins.
    h.Level(11, EMission::NORMAL);
    h.Write({Row(11, {{1, kRed}, {2, "O-1230x"}})});
    h.Cell(2).specialCount = 1;
    h.Shoot(0, 0);
    EXPECT_EQ(h.cells.cellPopCount, 3);
    // It pops scoring twice: 3 pops of 10 plus the curtain's second 10.
    h.StepUntilTurn();
    EXPECT_EQ(h.Score(), 40);
}

TEST_F(Board, ChainsPeelAndStay) {
    BoardHarness& h = H();
    h.Write({Row(11, {{1, "O-1000x"}, {2, "O-1010x"}})});
    h.Shoot(0, 0);
    h.StepUntilTurn();
    EXPECT_TRUE(h.Cell(1).BubbleOn);
    EXPECT_EQ(h.Cell(1).specialBubbleNumber[1], -1);
    EXPECT_TRUE(h.Cell(2).BubbleOn);
    EXPECT_EQ(h.Cell(2).specialBubbleNumber[1], 0);
    EXPECT_EQ(h.Score(), 30) << "a peel scores like a pop";
    EXPECT_NE(std::find(h.sounds.played.begin(), h.sounds.played.end(), "chain"),
              h.sounds.played.end());
}

TEST_F(Board, ARingWithIceAfterAChainPlaysTheChainSound) {
    BoardHarness& h = H();
    // The shot at 12 has red neighbours 11 (chained) and 13 (iced) in ring 1, in slot order.
    h.Write({Row(11, {}), Row(11, {{0, "O-1000x"}, {2, "O-1040x"}})});
    h.Shoot(12, 0);
    h.StepUntilTurn();
    std::vector<std::string> rings;
    // Other sounds are filtered out, which leaves one entry for each ring that popped. Ring 1
    // holds both the chain and the ice but gives a single sound.
    for (const std::string& s : h.sounds.played) {
        if (s == "pop" || s == "chain" || s == "ice") {
            rings.push_back(s);
        }
    }
    EXPECT_EQ(rings, (std::vector<std::string>{"pop", "chain"}));
}

TEST_F(Board, ShotNextToAMaskHitsItAndStillSeedsItsGroup) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kRed}, {1, "O-1244x"}, {3, kRed}}), Row(11, {})});
    // The shot lands in cell 2: mask at 1, reds at 3 and (via 1? no) the red at 0 is not near.
    h.Write({Row(11, {{1, "O-1244x"}, {3, kRed}}), Row(11, {{1, kRed}})});
    h.Shoot(2, 0);
    EXPECT_FALSE(h.Cell(2).BubbleOn) << "the shot disappears into the mask hit";
    EXPECT_EQ(h.Cell(1).specialCount, 1);
    // Cell 12 touches cell 2 from below, so both reds are direct neighbours of the shot. The count
    // of 3 includes the shot's own cell: the mask hit has already emptied it, yet the search still
    // starts there.
    EXPECT_EQ(h.cells.cellPopCount, 3);
    h.StepUntilTurn();
    EXPECT_FALSE(h.Cell(3).BubbleOn);
    EXPECT_FALSE(h.Cell(12).BubbleOn);
    EXPECT_EQ(h.Score(), 10 + 20) << "mask hit 10, then two pops of 10 (the empty seed scores 0)";
}

TEST_F(Board, HitTargetsInBossLevels) {
    BoardHarness& h = H();
    h.Level(21, EMission::BOSS);
    h.game.m_nLeftHitCount = 5;
    // A shot next to a hit target pops without a partner; the target scores and stays.
    h.Write({Row(21, {{1, "O05-10x"}})});
    h.Shoot(0, 2);
    EXPECT_TRUE(h.cells.ColorPopRunning());
    h.StepUntilTurn();
    EXPECT_TRUE(h.Cell(1).BubbleOn);
    EXPECT_EQ(h.game.m_nLeftHitCount, 4) << "the shot itself counts as a hit";
    // A group of a target and two ordinary bubbles costs 2 hit points.
    h.Write({Row(21, {{1, "O05-10x"}, {2, "O-12x"}}), Row(21, {})});
    h.Write({Row(21, {{1, "O05-10x"}, {3, "O-1-12x"}})});
    // The first shot used one hit point, so the count is set back to 5. The target itself costs
    // nothing here: the shot and the bubble at 3 bring it to 5 - 2 = 3.
    h.game.m_nLeftHitCount = 5;
    h.Shoot(2, 2);
    EXPECT_EQ(h.cells.cellPopCount, 3);
    h.StepUntilTurn();
    EXPECT_EQ(h.game.m_nLeftHitCount, 3);
    EXPECT_GT(h.game.bossHitTriggerCount, 0);
}

TEST_F(Board, ScoreLabelLimitDoesNotCostPoints) {
    BoardHarness& h = H();
    for (const auto& label : h.game.plusScorePool) {
        label->Show({}, 1, engine::Color::White(), engine::Color::White(), &h.runtime.time());
    }
    h.Write({Row(11, {{0, kRed}, {1, kRed}})});
    h.Shoot(2, 0);
    h.StepUntilTurn();
    EXPECT_EQ(h.Score(), 30) << "the labels are skipped, the points are not";
}

// --- Floating check ---------------------------------------------------------------------------

TEST_F(Board, PoppingTheTopBubbleDropsItsChainOfTen) {
    BoardHarness& h = H();
    // Column 0 of rows 0..10: the unshifted rows' column 0 touches the shifted rows' column 0.
    std::vector<std::string> rows;
    for (int r = 0; r <= 10; ++r) {
        rows.push_back(Row(11, {{0, r == 0 ? kRed : kYellow}}));
    }
    // Two reds replace the single one from the loop, so the shot at 2 completes three. Once they
    // pop, the ten yellows in rows 1 to 10 have nothing left that reaches the top row.
    rows[0] = Row(11, {{0, kRed}, {1, kRed}});
    h.Write(rows);
    h.Shoot(2, 0);
    h.StepUntilTurn();
    // Both baselines are taken after the group's own 30 points and before the floating check, so
    // the differences below belong to the ten drops alone.
    const int scoreBefore = h.Score();
    const int totalBefore = h.store.GetInt("TOTAL_DROP", 0);
    h.cells.UnconnectedCellCheck();
    EXPECT_EQ(h.store.GetInt("TOTAL_DROP", 0), totalBefore + 10);
    EXPECT_EQ(h.cells.comboDrop, 1);
    EXPECT_NE(std::find(h.achievements.reported.begin(), h.achievements.reported.end(), 33),
              h.achievements.reported.end());
    EXPECT_EQ(h.Score(), scoreBefore + 10 * 100) << "100 at once per drop";
    h.Step(70);
    EXPECT_EQ(h.Score(), scoreBefore + 10 * 200) << "and 100 more with the label after 1 s";
    EXPECT_EQ(h.game.displayScore, scoreBefore + 10 * 200) << "the display counts both";
    // A check with no drop resets the combo and reports no single-check achievement.
    h.achievements.reported.clear();
    h.cells.UnconnectedCellCheck();
    EXPECT_EQ(h.cells.comboDrop, 0);
    EXPECT_TRUE(std::none_of(h.achievements.reported.begin(), h.achievements.reported.end(),
                             [](int a) { return a >= 32 && a <= 35; }));
}

TEST_F(Board, TopRowHoldsWhatTouchesItAndCloudsHoldTheRest) {
    BoardHarness& h = H();
    // A bubble hanging from the top row stays; a bubble touching only a cloud stays; a loose
    // bubble falls.
    h.Write({Row(11, {{0, kRed}}), Row(11, {{0, kYellow}}), Row(11, {}), Row(11, {}),
             Row(11, {{5, "O04-10x"}, {6, kBlue}}), Row(11, {}), Row(11, {{9, kBlue}})});
    // Rows 2 and 3 are empty, so row 4 has no way up to the top row. Cells 49 and 50 are its
    // columns 5 and 6 (4 x 11 + 5 and 4 x 11 + 6), with the cloud at 49. Cell 75 is row 6, column
    // 9, and has no filled neighbour.
    h.cells.UnconnectedCellCheck();
    EXPECT_TRUE(h.Cell(0).BubbleOn);
    EXPECT_TRUE(h.Cell(11).BubbleOn);
    EXPECT_TRUE(h.Cell(49).BubbleOn);
    EXPECT_TRUE(h.Cell(50).BubbleOn);
    EXPECT_FALSE(h.Cell(75).BubbleOn);
}

TEST_F(Board, DropCopyLimitDoesNotCostPoints) {
    BoardHarness& h = H();
    // 220 loose bubbles: 200 fall, 20 vanish at once, all score.
    std::vector<std::string> rows(2, Row(11, {}));
    for (int r = 0; r < 20; ++r) {
        rows.push_back(Row(11, {{0, kRed},
                                {1, kRed},
                                {2, kRed},
                                {3, kRed},
                                {4, kRed},
                                {5, kRed},
                                {6, kRed},
                                {7, kRed},
                                {8, kRed},
                                {9, kRed},
                                {10, kRed}}));
    }
    h.Write(rows);
    h.cells.UnconnectedCellCheck();
    // Null means that all 200 copies are in use. The 20 bubbles without a copy must still earn
    // both halves, 100 at once and 100 later, or the total would fall short of 220 x 200 = 44000.
    EXPECT_EQ(h.cells.FreeDropBubble(), nullptr);
    h.Step(70);
    EXPECT_EQ(h.Score(), 220 * 200);
}

TEST_F(Board, AFullBoardOfOneColourCollectsAndFallsWithoutRecursion) {
    BoardHarness& h = H();
    h.Level(21, EMission::BOSS);
    for (int i = 0; i < h.cells.CellCount(); ++i) {
        h.Cell(i).SetContent(true, -1, -1, 3, -1);
    }
    h.shooter.color = 3;
    // ColorPop is called straight on the last cell, with the shooter's colour set to match. The
    // search has to cross 100 rows of 21 cells; with one nested call per cell it could go 2100
    // deep.
    h.Cell(h.cells.CellCount() - 1).ColorPop();
    EXPECT_EQ(h.cells.colorPopCellPool.CellCount(), 2100) << "no group is cut short";
    // Stopping before any frame is stepped keeps every cell filled, so the floating check has to
    // carry the connection from row 0 down to cell 2099 in the last row.
    h.cells.StopColorPop();
    h.cells.UnconnectedCellCheck();
    EXPECT_TRUE(h.Cell(2099).connected);
}

// --- Scrolling --------------------------------------------------------------------------------

TEST_F(Board, CameraGlidesToTheLowestBubbleAndReleasesTheShooter) {
    BoardHarness& h = H();
    LogLines log;
    engine::ScopedLogSink sink(log);
    h.Write({Row(11, {{0, kRed}, {1, kBlue}})});
    h.camera.localPosition = {0.0f, 0.0f};
    h.game.isGameStarting = true;
    h.shooter.shootReadyCalls = 0;
    h.cells.bottomCellheight = -5.0f;
    // The lowest bubble (row 0, at y 0) is 5 above its place: the camera may not rise above
    // -0.85 x 10 this way, so it settles at once and releases the shooter in the same frame.
    h.cells.CellBoxPositionSet(true);
    EXPECT_FALSE(h.cells.CellBoxMoveRunning());
    EXPECT_TRUE(h.shooter.shootAble);
    // The index is the last cell of the lowest row in use, 0 x 11 + 10 = 10, not the cell of a
    // bubble. The shooter's colours are those present on the board, red 0 and blue 4.
    EXPECT_EQ(h.cells.bottomCellIndex, 10);
    EXPECT_EQ(h.shooter.colors, (std::vector<int>{0, 4}));
    EXPECT_TRUE(log.Has("===== GAME START : 1 ====="));
    // Lowest bubble below its place: the camera steps down 0.433 per frame until within 0.3.
    h.camera.localPosition = {0.0f, 10.0f};
    h.cells.CellBoxPositionSet(false);
    EXPECT_TRUE(h.cells.cellMove);
    EXPECT_FALSE(h.shooter.shootAble);
    int frames = 0;
    while (h.cells.CellBoxMoveRunning() && frames < 100) {
        h.Step();
        ++frames;
    }
    EXPECT_FALSE(h.cells.cellMove);
    EXPECT_TRUE(h.shooter.shootAble);
    const float t = h.camera.localPosition.y + h.cells.bottomCellheight;
    EXPECT_LE(std::abs(h.Cell(0).Position().y - t), 0.3f);
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(h.shooter.shootReadyCalls, 1) << "the first settling only";
}

TEST_F(Board, AFieldOfBlockersOnlyIsCleared) {
    BoardHarness& h = H();
    h.game.clear = false;
    h.Write({Row(11, {{0, "O00-10x"}, {1, "O01-10x"}, {2, "O03-10x"}, {3, "O04-10x"}})});
    h.cells.CellBoxPositionSet(false);
    EXPECT_TRUE(h.game.clear);
    EXPECT_EQ(h.Read(1)[0], Row(11, {}));
    h.game.clear = false;
}

}  // namespace
}  // namespace orbalune::test
