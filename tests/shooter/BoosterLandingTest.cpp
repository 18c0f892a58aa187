/*
 * Boosters are fired on small hand-written boards, and the tests check which cells pop, whether
 * the turn moves on, and what is counted and played. Most tests write a board through BoosterRig,
 * place the launcher under a chosen cell, shoot straight up and then compare the cells with the
 * expected picture; a few call SpecialBubblePop directly to leave the flight out. Cells are
 * numbered row by row, so row r and column c on a board of width w is r * w + c. Bomb, lightning
 * and rainbow have to fly and land first, while the laser strikes as it is fired and hands the
 * turn on after a wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BoosterRig.h"

using orbalune::CellControl;
using orbalune::EMission;
using orbalune::engine::Vec2;
using orbalune::testing::BoosterRig;

namespace {

constexpr const char* kEmpty = "X-1-10x";
constexpr const char* kRed = "O-1-10x";
constexpr const char* kBlue = "O-1-14x";
constexpr const char* kHardBlocker = "O01-10x";
constexpr const char* kMaskedRed = "O-1240x";
constexpr const char* kClosedCurtain = "O-1232x";
constexpr const char* kBlackHole = "O03-10x";
constexpr const char* kHitTarget = "O05-10x";

// A row of width codes: `fill` everywhere but the given columns.
std::string Row(int width, const char* fill,
                std::initializer_list<std::pair<int, const char*>> at) {
    std::string row;
    for (int c = 0; c < width; ++c) {
        const char* code = fill;
        for (const auto& [column, given] : at) {
            if (column == c) {
                code = given;
            }
        }
        row += std::string(c > 0 ? ";" : "") + code;
    }
    return row;
}

// A cell counts as inside when its own circle overlaps the blast, not only when its centre is in
// it. The small margin leaves out cells that merely touch the edge, where rounding could decide
// either way.
bool Within(BoosterRig& rig, const CellControl& c, Vec2 centre, float radius) {
    return orbalune::engine::Distance(c.Position(), centre) <
           radius + rig.world.Radius(c.colliderId) - 1e-3f;
}

// Aims straight up at the cell below `above` and fires the booster there; returns the landing
// cell once the shot has landed.
CellControl* FireUpUnder(BoosterRig& rig, int booster, int aboveCell) {
    // With the launcher at the cell's own x, a 90 degree shot passes through that cell's centre.
    rig.shooter.bubbleShooterTransform->localPosition.x = rig.Cell(aboveCell)->Position().x;
    rig.FireBooster(booster, 90.0f);
    // The landing cell is settled when the shot is fired, so it is read here while the bubble is
    // still in flight.
    CellControl* target = rig.shooter.targetCellControl;
    EXPECT_TRUE(rig.Fly());
    return target;
}

}  // namespace

TEST(BoosterLanding, BombPopsItsCircleButSparesMasksBlockersAndCurtains) {
    BoosterRig rig(11, {}, {{0, 1}});
    // Row 3 ends at column 5; the bomb lands right under it, in row 4.
    rig.Write({Row(11, kBlue, {}), Row(11, kRed, {{4, kHardBlocker}, {5, kClosedCurtain}}),
               Row(11, kRed, {{4, kMaskedRed}}),
               Row(11, kRed, {{6, kEmpty}, {7, kEmpty}, {8, kEmpty}, {9, kEmpty}, {10, kEmpty}})});
    const int turns = rig.gameManager.nextTurnCount;
    // 3 * 11 + 5 is cell 38, the last filled cell of row 3.
    CellControl* land = FireUpUnder(rig, 0, 3 * 11 + 5);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->row, 4);
    EXPECT_FALSE(land->BubbleOn);
    const Vec2 at = land->Position();
    int popped = 0;
    // The four written rows hold 44 cells. The expectation comes from the geometry and works both
    // ways: what lies inside the blast must be gone, and what lies outside must still be there.
    for (int i = 0; i < 44; ++i) {
        CellControl& c = *rig.Cell(i);
        const std::string code = rig.cellManager.ReadCellCode(i);
        // Cells 39 to 43 are columns 6 to 10 of row 3, which were written empty and so say nothing
        // about the blast.
        const bool initiallyOn = !(i >= 3 * 11 + 6);
        if (!initiallyOn) {
            continue;
        }
        const bool spared =
            code == kHardBlocker || code == kClosedCurtain || c.specialBubbleNumber[1] == 24;
        if (Within(rig, c, at, 1.8f) && !spared) {
            EXPECT_FALSE(c.BubbleOn) << i;
            ++popped;
        } else {
            EXPECT_TRUE(c.BubbleOn) << i << " " << code;
        }
    }
    // Guards against a loop that passes because hardly any cell was in reach.
    EXPECT_GT(popped, 4);
    // The bomb's landing cell is in row 4, outside the loop, so equality also shows that the bomb
    // itself is not counted as a pop.
    EXPECT_EQ(rig.cellManager.cellPopCount, popped);
    // The mask in the blast lost one layer and stays.
    const CellControl& masked = *rig.Cell(2 * 11 + 4);
    ASSERT_TRUE(Within(rig, masked, at, 1.8f));
    EXPECT_EQ(masked.specialCount, 1);
    EXPECT_EQ(rig.gameManager.nextTurnCount, turns + 1);
    EXPECT_TRUE(rig.gameManager.lastNextTurnFlag);
    EXPECT_EQ(rig.gameManager.itemUseMissionCounts[0], 1);
    EXPECT_EQ(rig.sounds.boosterSounds, std::vector<int>{0});
    EXPECT_EQ(rig.store.Get(orbalune::PrefKeys::kBoostBomb), 1);
}

TEST(BoosterLanding, ASecondBombOnTheSameCellPopsOnlyWhatIsAroundItNow) {
    BoosterRig rig(11, {"00000000000", "11111111111", "22222222222"});
    // The cell under the three filled rows, still empty; the blast is set off there without a
    // flight.
    CellControl& land = *rig.Cell(3 * 11 + 5);
    rig.cellManager.cellPopCount = 0;
    rig.shooter.SpecialBubblePop(land, 0);
    const int first = rig.cellManager.cellPopCount;
    EXPECT_GT(first, 1);
    // One new bubble beside the hole; everything else the first blast took is gone.
    CellControl& lone = *rig.Cell(2 * 11 + 5);
    ASSERT_FALSE(lone.BubbleOn);
    rig.SetBubble(lone.cellNumber, true, 3);
    // The counter runs on from blast to blast, so it is reset to measure the second one alone.
    rig.cellManager.cellPopCount = 0;
    const int score = rig.gameManager.score;
    rig.shooter.SpecialBubblePop(land, 0);
    // Cells emptied by the first blast are still within reach but must not be counted again.
    EXPECT_EQ(rig.cellManager.cellPopCount, 1);
    EXPECT_FALSE(lone.BubbleOn);
    EXPECT_GT(rig.gameManager.score, score);
}

TEST(BoosterLanding, LightningClearsTheWholeRowItLandsIn) {
    BoosterRig rig(11, {}, {{2, 1}});
    rig.Write({Row(11, kRed, {}), Row(11, kBlue, {}),
               Row(11, kRed,
                   {{6, kEmpty},
                    {7, kEmpty},
                    {8, kEmpty},
                    {9, kEmpty},
                    {10, kEmpty},
                    {1, kHardBlocker}})});
    // Aimed up under row 1's column 7: the shot lands in row 2, beside the row's red half.
    CellControl* land = FireUpUnder(rig, 2, 1 * 11 + 7);
    ASSERT_NE(land, nullptr);
    ASSERT_EQ(land->row, 2);
    for (int c = 0; c < 11; ++c) {
        // The landing cell is off as well: the lightning bubble does not stay in the row.
        EXPECT_EQ(rig.Cell(2 * 11 + c)->BubbleOn, c == 1) << c;  // the hard blocker stays
        EXPECT_TRUE(rig.Cell(0 * 11 + c)->BubbleOn) << c;
        EXPECT_TRUE(rig.Cell(1 * 11 + c)->BubbleOn) << c;
    }
    // Columns 0 and 2 to 5 pop. The blocker in column 1 and the cell the shot landed in are not
    // counted.
    EXPECT_EQ(rig.cellManager.cellPopCount, 5);
    EXPECT_TRUE(rig.gameManager.lastNextTurnFlag);
    // Lightning adds nothing to the item-use count here, whereas the bomb and laser tests expect 1
    // for theirs.
    EXPECT_EQ(rig.gameManager.itemUseMissionCounts[2], 0);
}

TEST(BoosterLanding, RainbowPopsTheGroupOfEveryColourRingByRing) {
    // The gap in row 2 touches the groups 2, 3, 4 and 5, which fill rows 1 and 2. Groups 0 and 1
    // lie in row 0, out of its reach, so cells 0 to 10 must stay.
    BoosterRig rig(11, {"00000111111", "22222333333", "44444.55555"}, {{1, 1}});
    const int gap = 2 * 11 + 5;
    const int turns = rig.gameManager.nextTurnCount;
    // gap - 11 is the cell of the same column one row up, and the shot stops in the only free
    // place beneath it.
    CellControl* land = FireUpUnder(rig, 1, gap - 11);
    ASSERT_EQ(land, rig.Cell(gap));
    // The rings pop 0.04 s apart; the sequence hands the turn on when it ends.
    EXPECT_TRUE(rig.cellManager.ColorPopRunning());
    EXPECT_EQ(rig.gameManager.nextTurnCount, turns);
    // The limit of 120 steps turns a sequence that never ends into a failed turn check instead of
    // a hanging test.
    for (int f = 0; f < 120 && rig.cellManager.ColorPopRunning(); ++f) {
        rig.runtime.Step();
    }
    EXPECT_EQ(rig.gameManager.nextTurnCount, turns + 1);
    EXPECT_FALSE(rig.gameManager.lastNextTurnFlag);
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(rig.Cell(i)->BubbleOn, i < 11) << i;
    }
    EXPECT_EQ(rig.sounds.boosterSounds, std::vector<int>{1});
}

TEST(BoosterLanding, LaserThroughABossHitsEveryTargetCellOnItsLine) {
    // The launcher stands under column 10 of the odd rows; a 1-wide line up from it meets
    // columns 10 and 11 of the even rows (half a cell either side) and column 10 of the odd ones.
    const int w = 21;
    BoosterRig rig(w, {}, {{3, 1}});
    // On the line are columns 10 and 11 of rows 0 and 2 and column 10 of row 1, five targets in
    // all. Column 9 or 12 in the even rows and column 8 in the odd ones stand just beside it, to
    // show that the laser is no wider than it should be.
    rig.Write({Row(w, kEmpty, {{9, kHitTarget}, {10, kHitTarget}, {11, kHitTarget}}),
               Row(w, kEmpty, {{8, kHitTarget}, {10, kHitTarget}}),
               Row(w, kEmpty, {{10, kHitTarget}, {11, kHitTarget}, {12, kHitTarget}}),
               Row(w, kEmpty, {{8, kRed}, {10, kBlue}}),
               Row(w, kEmpty, {{10, kMaskedRed}, {12, kRed}})});
    ASSERT_EQ(rig.gameManager.m_eMission, EMission::BOSS);
    rig.gameManager.m_nLeftHitCount = 20;
    const int turns = rig.gameManager.nextTurnCount;
    // The x is taken from an odd row because the even rows are shifted by half a cell, which would
    // move the line.
    rig.shooter.bubbleShooterTransform->localPosition.x = rig.Cell(3 * w + 10)->Position().x;
    rig.FireBooster(3, 90.0f);
    // The laser sends no bubble up, so its hits can be checked at once without Fly().
    EXPECT_EQ(rig.shooter.FlyingBubble(), nullptr);
    EXPECT_TRUE(rig.laser->activeSelf());

    // Five target cells on the line: each is hit once and stays.
    EXPECT_EQ(rig.gameManager.m_nLeftHitCount, 15);
    EXPECT_EQ(rig.gameManager.bossHitTriggerCount, 5);
    // The first three rows hold only targets and empty cells, so each cell is on exactly when it
    // was written as a target.
    for (int i = 0; i < 3 * w; ++i) {
        EXPECT_EQ(rig.Cell(i)->BubbleOn, rig.cellManager.ReadCellCode(i) != kEmpty) << i;
    }
    EXPECT_TRUE(rig.Cell(3 * w + 8)->BubbleOn);
    // An ordinary bubble on the line pops, while its neighbours in columns 8 and 12 stay.
    EXPECT_FALSE(rig.Cell(3 * w + 10)->BubbleOn);
    EXPECT_TRUE(rig.Cell(4 * w + 12)->BubbleOn);
    // The mask on the line loses a layer and stays.
    const CellControl& masked = *rig.Cell(4 * w + 10);
    EXPECT_TRUE(masked.BubbleOn);
    EXPECT_EQ(masked.specialCount, 1);

    // The turn goes on half a second later.
    rig.runtime.StepFrames(25);
    EXPECT_EQ(rig.gameManager.nextTurnCount, turns);
    EXPECT_TRUE(rig.shooter.LaserWaiting());
    rig.runtime.StepFrames(10);
    EXPECT_EQ(rig.gameManager.nextTurnCount, turns + 1);
    EXPECT_FALSE(rig.gameManager.lastNextTurnFlag);
    EXPECT_FALSE(rig.laser->activeSelf());
    EXPECT_EQ(rig.sounds.boosterSounds, std::vector<int>{3});
    EXPECT_EQ(rig.gameManager.itemUseMissionCounts[3], 1);
}

TEST(BoosterLanding, LaserHitsOfTheLastTargetStopAtZero) {
    const int w = 21;
    BoosterRig rig(w, {}, {{3, 1}});
    // Column 10 of both rows is on the line, so two hits meet a count of 1, which would go to -1
    // if it were not held at zero. Column 9 of row 1 lies to the side.
    rig.Write(
        {Row(w, kEmpty, {{10, kHitTarget}}), Row(w, kEmpty, {{9, kHitTarget}, {10, kHitTarget}})});
    rig.gameManager.m_nLeftHitCount = 1;
    rig.shooter.bubbleShooterTransform->localPosition.x = rig.Cell(w + 10)->Position().x;
    rig.FireBooster(3, 90.0f);
    EXPECT_EQ(rig.gameManager.m_nLeftHitCount, 0);
}

TEST(BoosterLanding, ABoosterBesideABlackHoleIsSwallowed) {
    // Two of each booster are in stock, so one shot leaves exactly one.
    BoosterRig rig(11, {}, {{0, 2}, {1, 2}, {2, 2}});
    for (int booster : {0, 1, 2}) {
        rig.Write({Row(11, kRed, {}), Row(11, kRed, {}),
                   Row(11, kRed,
                       {{5, kBlackHole},
                        {6, kEmpty},
                        {7, kEmpty},
                        {8, kEmpty},
                        {9, kEmpty},
                        {10, kEmpty}})});
        // One rig serves all three boosters, so the shooter is made ready and the previous
        // booster's number cleared before each shot.
        rig.ReadyToShoot();
        rig.shooter.specialBubbleNumber = -1;
        // Turns and score carry over from one booster to the next, so each pass compares with its
        // own starting values.
        const int turns = rig.gameManager.nextTurnCount;
        const int score = rig.gameManager.score;
        // Under row 1's column 6: the shot lands in row 2 beside the black hole.
        CellControl* land = FireUpUnder(rig, booster, 1 * 11 + 6);
        ASSERT_NE(land, nullptr);
        ASSERT_EQ(land->row, 2);
        EXPECT_EQ(rig.gameManager.nextTurnCount, turns + 1) << booster;
        EXPECT_FALSE(rig.gameManager.lastNextTurnFlag) << booster;
        EXPECT_FALSE(rig.cellManager.ColorPopRunning()) << booster;
        EXPECT_EQ(rig.gameManager.score, score) << booster;
        // 27 cells are rows 0 and 1 plus columns 0 to 4 of row 2; the loop stops just before the
        // black hole in cell 27.
        for (int i = 0; i < 27; ++i) {
            EXPECT_TRUE(rig.Cell(i)->BubbleOn) << booster << " " << i;
        }
        EXPECT_FALSE(land->BubbleOn);
        // Fired, so paid for, but it had no effect.
        EXPECT_EQ(rig.Stored(booster), 1);
        // The list is never cleared, so a sound from any earlier pass would show up here too.
        EXPECT_TRUE(rig.sounds.boosterSounds.empty());
    }
    EXPECT_EQ(rig.gameManager.itemUseMissionCounts[0], 0);
}

TEST(BoosterLanding, ExplosionAndLightningShowWhereTheyLandThenGo) {
    BoosterRig rig(11, {"00000000000", "11111111111"});
    CellControl& land = *rig.Cell(2 * 11 + 5);
    for (orbalune::engine::Node* effect : {rig.shooter.boomEffect, rig.shooter.lazerEffect}) {
        // The effect decides which booster is set off: the explosion belongs to 0, the lightning
        // flash to 2.
        const int booster = effect == rig.shooter.boomEffect ? 0 : 2;
        rig.shooter.SpecialBubblePop(land, booster);
        ASSERT_TRUE(effect->activeSelf());
        EXPECT_EQ(effect->WorldPosition(), land.Position());
        // The first picture is remembered so that a different one 20 frames later proves the
        // effect is animated; after 50 frames in all it must have switched itself off.
        const std::string first = effect->sprite->pictureKey;
        rig.runtime.StepFrames(20);
        EXPECT_TRUE(effect->activeSelf());
        EXPECT_NE(effect->sprite->pictureKey, first);
        rig.runtime.StepFrames(30);
        EXPECT_FALSE(effect->activeSelf());
    }
    // A lightning bubble's blast shows the same flash, and it goes the same way.
    rig.shooter.RestartLightningEffect(land.Position());
    EXPECT_TRUE(rig.shooter.lazerEffect->activeSelf());
    rig.runtime.StepFrames(50);
    EXPECT_FALSE(rig.shooter.lazerEffect->activeSelf());
}

TEST(BoosterLanding, ALevelStartDropsTheLaserWaitOfTheLastLevel) {
    BoosterRig rig(11, {"00000000000", "11111111111"}, {{3, 1}});
    rig.FireBooster(3, 90.0f);
    // Makes sure a wait is really pending, since otherwise the checks after Initialize would pass
    // without proving anything.
    ASSERT_TRUE(rig.shooter.LaserWaiting());
    const int turns = rig.gameManager.nextTurnCount;
    rig.shooter.Initialize();
    // 60 frames is well past the 35 by which the other laser test sees the turn move on, so a wait
    // that had survived would have changed the count.
    rig.runtime.StepFrames(60);
    EXPECT_FALSE(rig.shooter.LaserWaiting());
    EXPECT_EQ(rig.gameManager.nextTurnCount, turns);
    EXPECT_FALSE(rig.laser->activeSelf());
}
