/*
 * Checks the board's pooled objects and cell rules by exact frame counts: falling copies,
 * collected bubbles, effects, landing bounces, the colour census, mystery bubbles, outlines and
 * added rows. Most cases share the fixture's one board. SetUp() runs old effects out and empties
 * the level, which lets a case expect its object in a pool's first slot. Settings that SetUp()
 * does not reset, such as the clear flag, must be put back by the case that changes them. The case
 * that adds rows builds a small board of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/CollectBubbleControl.h"
#include "board/DropBubbleControl.h"
#include "board/EffectManager.h"

namespace orbalune::test {
namespace {

using BoardPools = BoardFixture;

constexpr const char* kRed = "O-1-10x";

TEST_F(BoardPools, PoolsAreMadeOnceWithTheirSizes) {
    BoardHarness& h = H();
    EXPECT_EQ(h.game.plusScorePool.size(), 400u);
    EXPECT_EQ(h.game.collectBubblePool.size(), 400u);
    EXPECT_EQ(h.cells.bubblePopEffectPool.size(), 80u);
    EXPECT_EQ(h.cells.bubblePopEffectParticle[0].size(), 80u);
    EXPECT_EQ(h.cells.BS3_popEffectPool.size(), 90u);
    EXPECT_EQ(h.cells.BS3_expandEffectPool.size(), 60u);
    EXPECT_EQ(h.cells.dropBubblePool.size(), 200u);
    EXPECT_GE(h.cells.colorPopCellPool.Capacity(), 2100u) << "rings sized to the largest grid";
}

// The shot lands in cell 1, between the black hole in cell 0 and the cloud in cell 2. The reds in
// cells 3 and 4 match its colour but do not touch it.
TEST_F(BoardPools, ShotNextToABlackHoleIsSwallowedAndNothingPops) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, "O03-10x"}, {2, "O04-10x"}, {3, kRed}, {4, kRed}})});
    h.game.cloudCellControlPool = {&h.Cell(2)};
    const int turns = h.game.nextTurnCount;
    h.Shoot(1, 0);
    // The turn is handed back inside Shoot(), before a single frame has run.
    EXPECT_EQ(h.game.nextTurnCount, turns + 1);
    EXPECT_FALSE(h.Cell(1).BubbleOn);
    EXPECT_TRUE(h.Cell(2).BubbleOn) << "the cloud next to the shot is not popped";
    EXPECT_EQ(h.cells.blackHoleTransform, &h.Cell(0));
    DropBubbleControl* copy = nullptr;
    for (const auto& d : h.cells.dropBubblePool) {
        if (!d->IsFree()) {
            copy = d.get();
        }
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->dropType, DropBubbleControl::kBlackHole);
    // The copy loses 0.05 of its size each frame, so after 19 frames 1 - 0.95 = 0.05 is left and
    // it is still in use.
    h.Step(19);
    EXPECT_FALSE(copy->IsFree());
    EXPECT_NEAR(copy->node->localScale.x, 1.0f - 0.05f * 19.0f, 1e-5f);
    h.Step();
    EXPECT_TRUE(copy->IsFree()) << "20 frames of shrinking, hidden on the next";
    EXPECT_EQ(h.Score(), 0);
}

TEST_F(BoardPools, ABoosterSwallowedShowsItsShotPicture) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, "O03-10x"}})});
    // Booster 0 lands beside the black hole. The copy that falls in must show the booster's
    // picture, not that of a coloured bubble.
    h.Shoot(1, 0, /*special=*/0);
    EXPECT_EQ(h.shooter.boosterLandings, 0) << "a swallowed booster has no landing effect";
    for (const auto& d : h.cells.dropBubblePool) {
        if (!d->IsFree()) {
            EXPECT_EQ(d->SpecialCellSpriteRenderer_0->sprite->pictureKey, "shot_bomb");
        }
    }
}

TEST_F(BoardPools, FallingCopyKeepsItsCounterAndBecomesACollectedBubble) {
    BoardHarness& h = H();
    h.game.clear = false;
    h.game.itemGaugeValue = {0.0f, 0.0f};
    h.Write({Row(11, {}), Row(11, {}), Row(11, {{4, "O-1073x"}})});
    // Nothing in the two rows above holds the bubble in row 2, so the floating check drops it and
    // takes the first free copy.
    h.cells.UnconnectedCellCheck();
    DropBubbleControl* copy = h.cells.dropBubblePool[0].get();
    ASSERT_FALSE(copy->IsFree());
    EXPECT_EQ(copy->countBubbleLabel->text->text, "3");
    // 1 s (60 frames at 60 Hz) later the label and the collected bubble appear.
    h.Step(60);
    CollectBubbleControl* collected = h.game.collectBubblePool[0].get();
    EXPECT_FALSE(copy->IsFree());
    // The collector is far: the bubble flies 8 units a frame and charges the bomb gauge.
    h.Step(30);
    EXPECT_TRUE(copy->IsFree()) << "faded over 10 frames";
    EXPECT_TRUE(collected->IsFree());
    EXPECT_NEAR(h.game.itemGaugeValue[0], 0.1f, 1e-6f);
}

TEST_F(BoardPools, CollectedBubbleArrivalRules) {
    BoardHarness& h = H();
    CollectBubbleControl& c = *h.game.collectBubblePool[0];
    h.game.clear = false;
    h.game.itemGaugeValue = {0.0f, 0.0f};
    // 9 units away: one step of 8, then it is within 1 and arrives.
    c.specialBubbleNumber[0] = -1;
    // Both overlay numbers are cleared because the pooled object may still carry those of an
    // earlier bubble.
    c.specialBubbleNumber[1] = -1;
    c.Show({0.0f, 9.0f}, false, {0.0f, 0.0f}, &h.runtime.time());
    EXPECT_FALSE(c.IsFree());
    h.Step();
    EXPECT_TRUE(c.IsFree());
    EXPECT_NEAR(h.game.itemGaugeValue[0], 0.1f, 1e-6f);
    // Below -10 it arrives at once; after the clear it empties the gauge instead.
    h.game.clear = true;
    // The target is 31 units away, so this arrival comes from the height rule and not from being
    // close.
    c.Show({0.0f, -11.0f}, false, {0.0f, 20.0f}, &h.runtime.time());
    EXPECT_TRUE(c.IsFree());
    EXPECT_EQ(h.game.itemGaugeValue[0], 0.0f);
    // The board is shared, and SetUp() leaves this flag alone.
    h.game.clear = false;
}

TEST_F(BoardPools, ThemedEffectShownAgainRestartsItsLifetime) {
    BoardHarness& h = H();
    EffectManager& e = *h.cells.BS3_popEffectPool[0];
    e.SetEffectBS3(3);
    e.Show(&h.runtime.time());
    h.Step(40);
    e.Show(&h.runtime.time());
    h.Step(40);
    // The lifetime lies between 40 and 70 frames. Without a restart the effect would have ended
    // before frame 80.
    EXPECT_FALSE(e.IsFree()) << "80 frames after the first show, 40 after the second";
    h.Step(30);
    EXPECT_TRUE(e.IsFree());
}

TEST_F(BoardPools, LandingBouncesReturnToRest) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kRed}}), Row(11, {{0, kRed}})});
    // Colour 2 does not match the reds, so nothing pops and the bounce can be watched.
    h.Shoot(1, 2);
    const engine::Vec2 moved = h.Cell(1).cellSpriteRendererTransform->localPosition;
    EXPECT_GT(moved.y, 0.0f) << "the shot moves along the guide";
    h.Step(12);
    // The shot's own cell and the neighbours around it, empty ones included, must all be back at
    // rest.
    for (int i : {0, 1, 2, 11, 12}) {
        const engine::Vec2 p = h.Cell(i).cellSpriteRendererTransform->localPosition;
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    }
}

TEST_F(BoardPools, ColourCensusOfTheVisibleField) {
    BoardHarness& h = H();
    // Masked red (first colour left out), duet 1/4, blue outside the range.
    h.Write({Row(11, {{0, "O-1240x"}, {1, "O02-114"}, {2, "O04-13x"}}), Row(11, {{0, "O-1-15x"}})});
    // Limits the census to the first row, cells 0 to 10. The blue bubble is in cell 11.
    h.cells.topCellIndex = 0;
    h.cells.bottomCellIndex = 10;
    h.cells.MatchAbleCheck();
    // The 3 in the cloud's code is not counted either, which leaves the duet's two colours, in
    // this order.
    EXPECT_EQ(h.shooter.colors, (std::vector<int>{1, 4}));
    EXPECT_GT(h.shooter.colorSetCalls, 0);
}

TEST_F(BoardPools, MysteryBecomesAnOverlayOfTheLevelsSet) {
    BoardHarness& h = H();
    h.game.levelSummaryUsedSpecial_1 = {23, 5};
    h.Write({Row(11, {{0, "O-1300x"}})});
    // Neither 23 nor 5 can be picked for a mystery bubble, so it ends up with overlay 0.
    EXPECT_EQ(h.Cell(0).specialBubbleNumber[1], 0);
    h.game.levelSummaryUsedSpecial_1 = {2, 27};
    int twos = 0;
    for (int i = 0; i < 200; ++i) {
        // The choice is made when the code is written, so each draw needs a new write.
        h.Write({Row(11, {{0, "O-1300x"}})});
        const int o = h.Cell(0).specialBubbleNumber[1];
        ASSERT_TRUE(o == 2 || o == 27) << o;
        twos += o == 2 ? 1 : 0;
    }
    // With even odds, 200 draws give about 100 twos with a standard deviation near 7. The bounds
    // lie more than five deviations away, so chance alone hardly ever breaks them.
    EXPECT_GT(twos, 60);
    EXPECT_LT(twos, 140);
    h.game.levelSummaryUsedSpecial_1.clear();
}

TEST_F(BoardPools, RainbowPreviewOutlinesEveryColourGroupAroundTheTarget) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kRed}, {2, "O-1-11x"}, {3, "O-1-11x"}}), Row(11, {{5, kRed}})});
    h.Cell(1).RainbowPopOutLineCheck();
    EXPECT_TRUE(h.Cell(0).outLine->activeSelf());
    EXPECT_TRUE(h.Cell(2).outLine->activeSelf());
    EXPECT_TRUE(h.Cell(3).outLine->activeSelf());
    // Cell 16 is column 5 of the second row (11 + 5). It is red as well, but no chain of reds
    // links it to the target.
    EXPECT_FALSE(h.Cell(16).outLine->activeSelf());
    EXPECT_EQ(h.Cell(1).colorNumber[0], 5) << "the target keeps the last colour tried";
    for (int i : {0, 2, 3}) {
        // Outlines are switched off by hand so that they do not stay lit on the shared board.
        h.Cell(i).outLine->SetActive(false);
    }
}

TEST(BoardAddCells, RowsFollowTheLastRowAndLinkToIt) {
    BoardHarness h(10);
    h.Level(11, EMission::NORMAL, 10);
    const int before = h.cells.CellCount();
    // Ten rows were asked for and the grid holds ten more, so 20 rows of 11 make 220 cells.
    ASSERT_EQ(before, 11 * 20);
    const float lastHeight = h.Cell(before - 1).localPosition.y;
    h.maker.AddCells(lastHeight);
    h.Step(2);
    EXPECT_FALSE(h.maker.isLoading);
    // Four rows are added: 4 * 11 = 44 cells here, while the 21-wide grid grows along from 20 rows
    // to 24.
    ASSERT_EQ(h.cells.CellCount(), before + 44);
    EXPECT_EQ(h.cells.m_oHitTargetCellControlPool.size(), 21u * 24u);
    const CellControl& first = h.Cell(before);
    EXPECT_EQ(first.cellNumber, before);
    EXPECT_FLOAT_EQ(first.localPosition.x, -5.0f);
    // Rows of touching circles one unit wide lie sqrt(3) / 2, about 0.866, apart.
    EXPECT_FLOAT_EQ(first.localPosition.y, lastHeight - 0.866f);
    // The old last row (a shifted row) now has lower neighbours in the first new row.
    const CellControl& oldLast0 = h.Cell(before - 11);
    // Slots 2 and 3 are the two lower neighbours: cell 209 gets 220 and 221. Slot 5 is opposite
    // slot 2, so cell 220 must point back to 209 there.
    EXPECT_EQ(oldLast0.aroundCellControl[2], &h.Cell(before));
    EXPECT_EQ(oldLast0.aroundCellControl[3], &h.Cell(before + 1));
    EXPECT_EQ(h.Cell(before).aroundCellControl[5], &oldLast0);
    // The collider's name carries the cell number, so added cells must go on with the numbering,
    // here from CELL_220.
    EXPECT_EQ(h.world.Name(h.Cell(before).colliderId), "CELL_" + std::to_string(before));
}

}  // namespace
}  // namespace orbalune::test
