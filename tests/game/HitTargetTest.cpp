/*
 * Tests the boss or treasure target from its panel up to whole levels. The panel tests drive a
 * lone HitTargetControl and read its pictures and bar. The damage tests write small boards through
 * BoardFixture, fire one shot and compare the hit points left, while the game tests play inline
 * levels through GameHarness to see boosters, the regular attack and the victory. In all of them a
 * turn's damage comes off m_nLeftHitCount, the panel shows it as a share of the maximum, and a
 * turn that deals damage triggers one hit, however many points it costs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/BoardFixture.h"
#include "board/BoardSpecials.h"
#include "game/GameHarness.h"
#include "game/HitTargetControl.h"

namespace orbalune::test {
namespace {

namespace S = BoardSpecials;

constexpr const char* kRed = "O-1-10x";
constexpr const char* kYellow = "O-1-11x";
constexpr const char* kGreen = "O-1-12x";
constexpr const char* kTarget = "O05-10x";

// --- The panel ------------------------------------------------------------------------------

TEST(HitTargetPanel, BarAndTargetBubblesFollowTheShareOfHitPointsLeft) {
    struct Case {
        int left;
        int max;
        bool red;
        int sprite;
        bool shown;
    };
    // The cases sit on both sides of each change: the target bubbles are hidden at 0.8 and shown
    // at 0.7, the second sprite is in use from 0.5 down to 0.3, and the third comes with the red
    // bar at 0.25. The case of 1 of 4 shows that the share decides, not the number of points.
    const Case cases[] = {
        {10, 10, false, 0, false}, {8, 10, false, 0, false}, {7, 10, false, 0, true},
        {6, 10, false, 0, true},   {5, 10, false, 1, true},  {3, 10, false, 1, true},
        {1, 4, true, 2, true},     {1, 10, true, 2, true},   {0, 10, true, 2, true},
    };
    HitTargetControl panel;
    engine::Node root{"Canvas"};
    panel.Build(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " of " + std::to_string(c.max));
        panel.UpdateTargetHPState(c.left, c.max);
        EXPECT_FLOAT_EQ(panel.hpSliderValue,
                        static_cast<float>(c.left) / static_cast<float>(c.max));
        EXPECT_EQ(panel.hpColor.g == 0.0f && panel.hpColor.r == 1.0f, c.red);
        EXPECT_EQ(panel.targetBubbleSprite, c.sprite);
        EXPECT_EQ(panel.targetBubbleShown, c.shown);
        // Both target bubbles are kept in step, whichever of the two targets the mission shows.
        for (const engine::Node* bubble : {panel.bossTargetBubble, panel.treasureTargetBubble}) {
            EXPECT_EQ(bubble->activeSelf(), c.shown);
            EXPECT_EQ(bubble->sprite->pictureKey,
                      panel.hitStateBubbleSprites[static_cast<std::size_t>(c.sprite)]);
        }
    }
}

TEST(HitTargetPanel, PicturesAreChosenByLevelNumber) {
    struct Case {
        int level;
        int boss;
        int treasure;
    };
    // A picture serves thirty levels, then the numbers wrap after 20 bosses or 5 treasures. Level
    // 181 is in the seventh block of thirty: boss 7, but treasure 2, as the treasures started over
    // at the sixth block. Level 601 begins block 21, where both are back at 1.
    for (const Case& c : {Case{1, 1, 1}, Case{30, 1, 1}, Case{31, 2, 2}, Case{181, 7, 2},
                          Case{600, 20, 5}, Case{601, 1, 1}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(HitTargetControl::BossPictureNumber(c.level), c.boss);
        EXPECT_EQ(HitTargetControl::TreasurePictureNumber(c.level), c.treasure);
    }
    HitTargetControl panel;
    engine::Node root{"Canvas"};
    panel.Build(root);
    panel.LevelStart(181, EMission::BOSS);
    EXPECT_EQ(panel.bossPicture, "01.Images/11.ETC/Char_07");
    EXPECT_EQ(panel.treasurePicture, "01.Images/11.ETC/UI_Treasure_02");
    EXPECT_EQ(panel.bossImage->sprite->pictureKey, "boss_07_idle");
    EXPECT_TRUE(panel.bossImage->activeSelf());
    EXPECT_FALSE(panel.treasureImage->activeSelf());
    // The pictures follow the animation triggers.
    panel.SetTrigger("Boss.Attack");
    EXPECT_EQ(panel.bossImage->sprite->pictureKey, "boss_07_attack");
    // The treasure follows the Boss triggers too, even while it is hidden.
    EXPECT_EQ(panel.treasureImage->sprite->pictureKey, "treasure_02_attack");
    panel.SetTrigger("Boss.Hit");
    EXPECT_EQ(panel.bossImage->sprite->pictureKey, "boss_07_hit");
    // A hit clip plays out and the target is at rest again; the last trigger is kept.
    for (float t = 0.0f; t < HitTargetControl::kHitClip + 0.05f; t += 1.0f / 60.0f) {
        panel.LateUpdate({}, true, 1.0f / 60.0f);
    }
    EXPECT_EQ(panel.bossImage->sprite->pictureKey, "boss_07_idle");
    EXPECT_EQ(panel.trigger, "Boss.Hit");
    EXPECT_NEAR(panel.bossImage->localPosition.x, 0.0f, 1e-6f) << "the shake has ended";
    // Puts the panel back into a hit, so that the level start below has a picture to reset as well
    // as the bar, the outlines and the target bubbles.
    panel.SetTrigger("Boss.Hit");
    // A new level starts full, white, idle, outlines off, target bubbles hidden.
    panel.UpdateTargetHPState(1, 10);
    panel.SetOutlines(true);
    panel.LevelStart(31, EMission::TREASURE);
    EXPECT_FLOAT_EQ(panel.hpSliderValue, 1.0f);
    EXPECT_EQ(panel.hpColor.g, 1.0f);
    EXPECT_FALSE(panel.bossTargetBubble->activeSelf());
    EXPECT_FALSE(panel.bossOutline->activeSelf());
    EXPECT_EQ(panel.treasureImage->sprite->pictureKey, "treasure_02_idle");
    EXPECT_TRUE(panel.treasureImage->activeSelf());
    EXPECT_FALSE(panel.bossImage->activeSelf());
    panel.LevelStart(5, EMission::NORMAL);
    EXPECT_FALSE(panel.m_oHitTargetUIs->activeSelf());
}

// --- Damage on the board ---------------------------------------------------------------------

class HitTargetDamage : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        BoardHarness& h = H();
        h.Level(21, EMission::BOSS);
        h.game.m_nLeftHitCount = 10;
        h.game.m_nMaxLeftHitCount = 10;
        // Taken after the level is set up, so Hits counts only the triggers of the test's own
        // shots.
        hits_ = h.game.bossHitTriggerCount;
    }
    [[nodiscard]] int Hits() const { return H().game.bossHitTriggerCount - hits_; }

private:
    int hits_ = 0;
};

TEST_F(HitTargetDamage, AMatchWithATargetCostsOnePointPerOtherPoppedBubble) {
    BoardHarness& h = H();
    // Six reds between the shot and the target: the shot makes seven reds and the target.
    h.Write({Row(21, {{4, kRed},
                      {5, kRed},
                      {6, kRed},
                      {7, kRed},
                      {8, kRed},
                      {9, kRed},
                      {10, kTarget},
                      {14, kYellow}})});
    h.Shoot(3, 0);
    h.StepUntilTurn();
    // Eight bubbles match, and the target itself doesn't count: 10 - 7 = 3. The bar then stands at
    // 0.3, which is still in the range of the second sprite.
    EXPECT_EQ(h.game.m_nLeftHitCount, 3);
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(h.cells.ReadCellCode(10), kTarget) << "the target keeps its bubble";
    EXPECT_FLOAT_EQ(h.game.hitTargetControl.hpSliderValue, 0.3f);
    EXPECT_EQ(h.game.hitTargetControl.targetBubbleSprite, 1);

    // Seven reds popped far from the target deal nothing.
    h.Write({Row(21, {{0, kRed}, {1, kRed}, {2, kRed}, {3, kRed}, {4, kRed}, {5, kRed}})});
    h.Shoot(6, 0);
    h.StepUntilTurn();
    EXPECT_EQ(h.game.m_nLeftHitCount, 3);
    EXPECT_EQ(Hits(), 1);
}

TEST_F(HitTargetDamage, HitPointsNeverGoBelowZero) {
    BoardHarness& h = H();
    // Four reds and the shot would cost five points with only two left, so the count has to stop
    // at 0 instead of reaching -3.
    h.game.m_nLeftHitCount = 2;
    h.Write({Row(21, {{5, kRed}, {6, kRed}, {7, kRed}, {8, kRed}, {9, kTarget}})});
    h.Shoot(4, 0);
    h.StepUntilTurn();
    EXPECT_EQ(h.game.m_nLeftHitCount, 0);
    EXPECT_TRUE(h.game.hitTargetControl.hpColor.g == 0.0f);
}

TEST_F(HitTargetDamage, ALightningBubbleCostsOnePointPerTargetInItsRow) {
    BoardHarness& h = H();
    // The lightning bubble pops with its group; its blast takes its whole row, two targets in it.
    h.Write({Row(21, {{0, kGreen}}),
             Row(21, {{0, "O-1140x"}, {1, kRed}, {5, kYellow}, {12, kTarget}, {18, kTarget}})});
    // Cell 23 is column 2 of the second row, beside the red in column 1, so the shot completes a
    // group of three with the lightning bubble. The two targets hit by the blast cost 10 - 2 = 8,
    // and the other bubbles in the row add nothing.
    h.Shoot(23, 0);
    h.StepUntilTurn();
    EXPECT_EQ(h.game.m_nLeftHitCount, 8);
    EXPECT_EQ(Hits(), 1);
    // The yellow is no part of the red group, so only the blast can have emptied its cell.
    EXPECT_EQ(h.cells.ReadCellCode(21 + 5), "X-1-10x") << "the row is blasted";
}

// --- Victory and the attack in the game --------------------------------------------------------

LevelText TargetLevel(const char* mission, const char* hits, const char* regen) {
    LevelText level;
    level.rows = {CodeRow(21, kYellow, {{0, kRed}, {10, kTarget}}), CodeRow(21, kGreen)};
    level.Set("GRID_X", "21")
        .Set("MISSION", mission)
        .Set("HIT_COUNT", hits)
        .Set("REGEN_COUNT", regen)
        .Set("ATK_COUNT", "3")
        .Set("BUBBLE_COLOR", "x0000000000");
    return level;
}

// Cells that hold something else than the level wrote (the plain red shots carry nothing).
int Struck(GameHarness& h) {
    int changed = 0;
    for (int i = 0; i < h.cells().CellCount(); ++i) {
        const CellControl& c = *h.cells().Cell(i);
        if (c.BubbleOn && c.specialBubbleNumber[0] == S::kOrdinary &&
            c.specialBubbleNumber[1] != S::kNone) {
            ++changed;
        }
    }
    return changed;
}

TEST(HitTargetGame, AMissionLevelShowsItsTargetAndTheAttackStrikesEveryRegenerationShots) {
    GameHarness h(TargetLevel("2", "50", "3"));
    ASSERT_TRUE(h.Start());
    const HitTargetControl& panel = h.gm().hitTargetControl;
    EXPECT_TRUE(panel.m_oHitTargetUIs->activeSelf());
    EXPECT_TRUE(panel.treasureImage->activeSelf());
    EXPECT_FALSE(panel.bossImage->activeSelf());
    EXPECT_EQ(panel.treasureImage->sprite->pictureKey, "treasure_01_idle");
    EXPECT_NEAR(panel.m_oHitTargetUIs->WorldPosition().x, h.gm().hitTargetPosition.x, 1e-4f);
    EXPECT_EQ(h.gm().m_nLeftRegenCount, 3);

    // Red shots into the yellow and green field pop nothing; every third turn three bubbles
    // become mystery bubbles (a chain, as the level lists no specials).
    const float aims[] = {-0.6f, 0.6f, -0.3f, 0.3f, -0.8f, 0.8f};
    int attacks = 0;
    for (int shot = 0; shot < 6; ++shot) {
        ASSERT_TRUE(h.Shoot(aims[shot], 1.0f));
        h.Step(120);  // the flights arrive
        const int struck = Struck(h);
        if ((shot + 1) % 3 == 0) {
            ++attacks;
        }
        // ATK_COUNT is 3, so the count reads 0, 0, 3, 3, 3, 6 over the six shots. The countdown
        // reads 2, 1, 3: it is already refilled when the attack's turn is over, so 0 is never seen
        // here.
        EXPECT_EQ(struck, 3 * attacks) << "after shot " << shot + 1;
        const int sinceAttack = (shot + 1) % 3;
        EXPECT_EQ(h.gm().m_nLeftRegenCount, sinceAttack == 0 ? 3 : 3 - sinceAttack);
    }
}

TEST(HitTargetGame, ABombBoosterCostsOnePointPerTargetInItsBlast) {
    LevelText level;
    // The targets lie on either side of column 10, where the straight shot arrives, so one blast
    // reaches both: 10 - 2 = 8. The yellows it takes along cost nothing, unlike the other bubbles
    // of a colour match.
    level.rows = {CodeRow(21, kYellow), CodeRow(21, kYellow, {{9, kTarget}, {11, kTarget}})};
    level.Set("GRID_X", "21")
        .Set("MISSION", "1")
        .Set("HIT_COUNT", "10")
        .Set("REGEN_COUNT", "9")
        .Set("BUBBLE_COLOR", "x0000");
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    const int hits = h.gm().bossHitTriggerCount;
    ASSERT_TRUE(h.game().Booster(0));
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    EXPECT_EQ(h.gm().m_nLeftHitCount, 8);
    EXPECT_EQ(h.gm().bossHitTriggerCount - hits, 1);
    EXPECT_FLOAT_EQ(h.gm().hitTargetControl.hpSliderValue, 0.8f);
}

TEST(HitTargetGame, TheLastHitPointClearsTheLevelAndHidesThePanel) {
    LevelText level;
    // Each bubble popped along with the target costs a point, so with HIT_COUNT at 2 a single
    // match of the shot and the reds beside the target is enough to win.
    level.rows = {CodeRow(21, "X-1-10x", {{9, kRed}, {10, kTarget}, {11, kRed}}),
                  CodeRow(21, "X-1-10x", {{10, kYellow}})};
    level.Set("GRID_X", "21")
        .Set("MISSION", "1")
        .Set("HIT_COUNT", "2")
        .Set("REGEN_COUNT", "5")
        .Set("BUBBLE_COLOR", "x0000");
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(-0.05f, 1.0f));
    h.Step(240);
    EXPECT_TRUE(h.gm().clear);
    EXPECT_EQ(h.gm().m_nLeftHitCount, 0);
    EXPECT_FALSE(h.gm().hitTargetUIsShown);
    EXPECT_FALSE(h.gm().hitTargetControl.m_oHitTargetUIs->activeSelf());
}

}  // namespace
}  // namespace orbalune::test
