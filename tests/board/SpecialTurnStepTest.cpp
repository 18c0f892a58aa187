/*
 * Calls the turn steps of the special bubbles directly on cells: curtain, mask, morph, counter and
 * cloud. A test writes a field as cell codes, runs the step on one cell and compares that cell's
 * numbers, its pictures or the codes read back. Where a shot is fired, StepUntilTurn runs the
 * board on before the next shot or the next field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/DropBubbleControl.h"
#include "engine/scene/Node.h"

namespace orbalune::test {
namespace {

constexpr const char* kRed = "O-1-10x";

using SpecialTurnSteps = BoardFixture;

// A null node and a node without a sprite both give an empty key, the same as a picture that was
// cleared.
std::string Picture(const engine::Node* n) {
    return n != nullptr && n->sprite ? n->sprite->pictureKey : std::string();
}

TEST_F(SpecialTurnSteps, CurtainOpensAfterATurnAndThenJoinsItsGroup) {
    BoardHarness& h = H();
    h.Write({Row(11, {{1, kRed}, {2, "O-1230x"}, {3, kRed}})});
    CellControl& curtain = h.Cell(2);
    EXPECT_EQ(curtain.specialCount, 0);
    curtain.ChangeCurtain();
    EXPECT_EQ(curtain.specialCount, 1);
    EXPECT_EQ(Picture(curtain.specialCellSpriteRenderer_1), "curtain_open");
    h.Shoot(0, 0);
    // The run is the shot at 0, the red at 1, the curtain at 2 and the red at 3, which makes 4; a
    // curtain that stayed out would cut off the red at 3.
    EXPECT_EQ(h.cells.cellPopCount, 4) << "the open curtain carries the group on to 3";
    h.StepUntilTurn();

    h.Write({Row(11, {{2, "O-1230x"}})});
    h.Cell(2).ChangeCurtain();
    h.Cell(2).ChangeCurtain();
    EXPECT_EQ(h.Cell(2).specialCount, 0);
    EXPECT_EQ(Picture(h.Cell(2).specialCellSpriteRenderer_1), "curtain_closed");
}

TEST_F(SpecialTurnSteps, MaskTakesThreeHitsThenComesOffLeavingItsBubble) {
    BoardHarness& h = H();
    h.Write({Row(11, {{1, "O022442"}})});
    CellControl& mask = h.Cell(1);
    const std::vector<std::string> pictures = {"mask_0", "mask_1", "mask_1"};
    std::vector<int> scores;
    for (int hit = 0; hit < 3; ++hit) {
        // The score runs on from hit to hit, so the gain of one hit is the difference around it.
        const int before = h.Score();
        h.Shoot(0, 4);  // the mask's own colour: a mask never joins
        EXPECT_FALSE(h.Cell(0).BubbleOn) << "the shot is spent on the mask";
        h.StepUntilTurn();
        scores.push_back(h.Score() - before);
    }
    EXPECT_EQ(scores, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(mask.specialCount, 9);
    // Three hits bring the count to 9. This call then clears overlay 24, its count and its
    // picture, so "O022442" reads "O02-142".
    mask.ChangeToNormal();
    EXPECT_EQ(h.Read(1)[0], Row(11, {{1, "O02-142"}})) << "the duet below stays";
    EXPECT_EQ(mask.specialCount, -1);
    EXPECT_EQ(Picture(mask.specialCellSpriteRenderer_1), "");
}

TEST_F(SpecialTurnSteps, MorphNeverKeepsItsColour) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, "O-1253x"}, {1, "O022523"}})});
    CellControl& morph = h.Cell(0);
    CellControl& duet = h.Cell(1);
    // With true as first argument ChangeColor chooses the colours itself. If it took the 0 passed
    // here, the morph would go from 3 to 0 on the first turn and stay at 0 on the second, failing
    // the check.
    for (int turn = 0; turn < 60; ++turn) {
        const int before = morph.colorNumber[0];
        morph.ChangeColor(true, morph.colorNumber[1] >= 0, 0, -1);
        EXPECT_NE(morph.colorNumber[0], before);
        EXPECT_EQ(morph.colorNumber[1], -1);
        EXPECT_EQ(morph.specialBubbleNumber[0], -1);
        EXPECT_EQ(Picture(morph.cellSpriteRenderer_0), h.resources.Ball(morph.colorNumber[0]));

        const int duetBefore = duet.colorNumber[0];
        duet.ChangeColor(true, duet.colorNumber[1] >= 0, 0, -1);
        EXPECT_NE(duet.colorNumber[0], duetBefore);
        EXPECT_NE(duet.colorNumber[1], duet.colorNumber[0]);
        EXPECT_GE(duet.colorNumber[1], 0);
        EXPECT_EQ(duet.specialBubbleNumber[0], 2);
    }
    // A given recolouring takes the colours as they are.
    morph.ChangeColor(false, true, 1, 4);
    EXPECT_EQ(morph.specialBubbleNumber[0], 2);
    // A code is seven characters long, so this cuts out cell 0: the single-colour morph has become
    // a duet (02) with overlay 25 and colours 1 and 4.
    EXPECT_EQ(h.Read(1)[0].substr(0, 7), "O022514");
}

TEST_F(SpecialTurnSteps, CounterCountsDownToAHardBlocker) {
    BoardHarness& h = H();
    // Overlay 6 has two counts to go and overlay 5 has one: 6 becomes 5 with the label 1, and 5
    // becomes base kind 1 without an overlay.
    h.Write({Row(11, {{0, "O-1063x"}, {1, "O020523"}})});
    CellControl& counter = h.Cell(0);
    counter.CounterCountDown();
    EXPECT_EQ(h.Read(1)[0].substr(0, 7), "O-1053x");
    EXPECT_EQ(counter.countBubbleLabel->text->text, "1");
    counter.CounterCountDown();
    h.Cell(1).CounterCountDown();
    // The code shows 0 as first colour of a hard blocker although colorNumber holds -1, so the
    // colours are checked on the cells as well.
    EXPECT_EQ(h.Read(1)[0], Row(11, {{0, "O01-10x"}, {1, "O01-10x"}}));
    EXPECT_EQ(counter.colorNumber[0], -1);
    EXPECT_EQ(h.Cell(1).colorNumber[1], -1) << "a hard blocker has no colours";
    EXPECT_EQ(counter.countBubbleLabel->text->text, "");
    counter.CounterCountDown();
    EXPECT_EQ(counter.specialBubbleNumber[0], 1) << "a hard blocker stays one";
}

TEST_F(SpecialTurnSteps, CloudFallsOnlyWhenNothingTouchesIt) {
    BoardHarness& h = H();
    // Cloud 49 holds the blue at 50; nothing hangs them from the top row.
    h.Write({Row(11, {}), Row(11, {}), Row(11, {}), Row(11, {}),
             Row(11, {{5, "O04-10x"}, {6, "O-1-14x"}})});
    CellControl& cloud = h.Cell(49);
    cloud.CloudAloneCheck();
    h.cells.UnconnectedCellCheck();
    EXPECT_TRUE(cloud.BubbleOn);
    EXPECT_TRUE(h.Cell(50).BubbleOn) << "held by the cloud";

    // Emptying cell 50 takes away the cloud's last neighbour, and the same check that left it
    // alone above now lets it go.
    h.Cell(50).SetContent(false, -1, -1, 0, -1);
    cloud.CloudAloneCheck();
    EXPECT_FALSE(cloud.BubbleOn);
    bool falling = false;
    for (const auto& d : h.cells.dropBubblePool) {
        // The cell itself is already empty, so the cloud is looked for among the drop bubbles in
        // use, by its base kind 4.
        falling = falling || (!d->IsFree() && d->specialBubbleNumber[0] == 4);
    }
    EXPECT_TRUE(falling) << "the cloud falls as a copy";
}

TEST_F(SpecialTurnSteps, AFormerCloudCellHoldingAShotIsNoCloud) {
    BoardHarness& h = H();
    // The cloud list still names cell 3, which now holds a plain bubble on the top row.
    h.Write({Row(11, {{3, kRed}})});
    // Cell 3 has no neighbour, as the cloud that fell in the test above, so being on the list must
    // not be enough to drop it.
    h.game.cloudCellControlPool = {&h.Cell(3)};
    h.Cell(3).CloudAloneCheck();
    EXPECT_TRUE(h.Cell(3).BubbleOn);
}

}  // namespace
}  // namespace orbalune::test
