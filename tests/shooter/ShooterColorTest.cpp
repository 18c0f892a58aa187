/*
 * Checks which two colours wait in the launcher as shots are recorded and turns end. ShootReady
 * moves the waiting colour up and picks a new one, from the level's fixed sequence while it lasts
 * and then from the colours on the board; the end of the swap animation replaces colours the board
 * no longer holds. Shots are only recorded here, not flown, so Shot must come before Ready for the
 * queue to advance. Random picks are repeated over many seeds, or drawn many times, so that a rule
 * is not met by luck.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/CellManager.h"
#include "common/CodeManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "shooter/BubbleShooter.h"

using orbalune::BubbleShooter;
using orbalune::engine::LogLevel;

namespace {

// A launcher without a board: the colour queue only reads the census and the game's flags.
struct ColorRig {
    orbalune::engine::Runtime runtime;
    orbalune::engine::CollisionWorld world;
    orbalune::engine::Node root{"Scene"};
    orbalune::GameManager gameManager;
    orbalune::CellManager cellManager;
    // Declared last and so destroyed first, while the runtime, world, nodes and managers it was
    // given still exist.
    BubbleShooter shooter;

    explicit ColorRig(std::uint64_t seed, std::vector<int> pool, std::vector<int> sequence = {}) {
        // A fixed seed makes each draw repeatable, so a failure can be run again from the seed it
        // prints.
        runtime.random().Seed(seed);
        shooter.gameManager = &gameManager;
        shooter.cellManager = &cellManager;
        shooter.Setup(runtime, world, root);
        shooter.bubbleOnColorNumberPool = std::move(pool);
        shooter.levelBubbleColorNum = std::move(sequence);
        // Only a sequence of two or more can fill both places. With a shorter one the test sets
        // the pair itself.
        if (shooter.levelBubbleColorNum.size() >= 2) {
            shooter.bubbleColorNum = {shooter.levelBubbleColorNum[0],
                                      shooter.levelBubbleColorNum[1]};
        }
    }

    // The turn's end: ready the next shot and let the swap animation finish.
    void Ready() {
        shooter.ShootReady();
        // 30 frames are enough for the swap to finish, including the colour repair at its end.
        // Tests that need the state before that repair call ShootReady themselves.
        runtime.StepFrames(30);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_FALSE(shooter.bubbleColorChanging);
    }

    // A shot of the current colour, as firing records it.
    void Shot() {
        shooter.shootBubbleColor = shooter.bubbleColorNum[0];
        // The count also sets the place in the fixed sequence: after one shot of {3, 1, 4} the
        // pair is {1, 4}.
        ++shooter.shootCount;
        shooter.shootAble = false;
    }

    [[nodiscard]] bool InPool(int color) const {
        const auto& p = shooter.bubbleOnColorNumberPool;
        return std::find(p.begin(), p.end(), color) != p.end();
    }
};

struct Lines : orbalune::engine::ILogSink {
    std::vector<std::string> lines;
    // Keeps lines of every level, so an unexpected message would change the counted total.
    void Write(LogLevel, std::string_view line) override { lines.emplace_back(line); }
};

}  // namespace

TEST(ShooterColor, FixedSequenceThenColoursOfTheBoard) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        ColorRig rig(seed, {1, 2, 3, 4}, {3, 1, 4});
        rig.Ready();
        // No shot has been recorded yet, so the first turn keeps the opening pair instead of
        // moving on.
        EXPECT_EQ(rig.shooter.bubbleColorNum, (std::array<int, 2>{3, 1})) << seed;
        rig.Shot();
        rig.Ready();
        EXPECT_EQ(rig.shooter.bubbleColorNum, (std::array<int, 2>{1, 4})) << seed;
        rig.Shot();
        rig.Ready();
        // k = 2 of 3: the 4 moves up, the next comes from the board.
        EXPECT_EQ(rig.shooter.bubbleColorNum[0], 4) << seed;
        EXPECT_TRUE(rig.InPool(rig.shooter.bubbleColorNum[1])) << seed;
    }
}

TEST(ShooterColor, SequenceColoursMissingFromTheBoardAreRepaired) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // The board holds only 4 and 2, so both opening colours, 3 and 1, are missing from it.
        ColorRig rig(seed, {4, 2}, {3, 1, 4});
        rig.shooter.ShootReady();
        EXPECT_EQ(rig.shooter.bubbleColorNum, (std::array<int, 2>{3, 1}));
        // The end of the swap repaints from the board.
        rig.runtime.StepFrames(30);
        EXPECT_TRUE(rig.InPool(rig.shooter.bubbleColorNum[0])) << seed;
        EXPECT_TRUE(rig.InPool(rig.shooter.bubbleColorNum[1])) << seed;
    }
}

TEST(ShooterColor, OneEntrySequenceStartsWithItsColour) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        ColorRig rig(seed, {0, 2}, {5});
        // -1 is not a board colour, so finding the second entry in the pool later proves that it
        // was drawn.
        rig.shooter.bubbleColorNum = {5, -1};
        rig.shooter.ShootReady();
        EXPECT_EQ(rig.shooter.bubbleColorNum[0], 5);
        EXPECT_TRUE(rig.InPool(rig.shooter.bubbleColorNum[1]));
        // The swap's repair then replaces the 5, which the board does not hold.
        rig.runtime.StepFrames(30);
        EXPECT_TRUE(rig.InPool(rig.shooter.bubbleColorNum[0]));
    }
}

TEST(ShooterColor, EmptyPoolCopiesTheCurrentColour) {
    ColorRig rig(5, {});
    rig.shooter.bubbleColorNum = {2, 3};
    rig.Shot();
    rig.Ready();
    // The swap brought 3 up; nothing is replaced and the next copies it.
    EXPECT_EQ(rig.shooter.bubbleColorNum, (std::array<int, 2>{3, 3}));
    // With nothing to draw from, the result is 0 whether or not a colour is excluded.
    EXPECT_EQ(rig.shooter.GetRandomBubbleColor(-1), 0);
    EXPECT_EQ(rig.shooter.GetRandomBubbleColor(2), 0);
}

TEST(ShooterColor, ThreeInARowOnlyWhenNoOtherColourExists) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The board's only colour is 2, so a third 2 has to be allowed; excluding it would leave
        // nothing to draw.
        ColorRig one(seed, {2});
        one.shooter.bubbleColorNum = {2, 2};
        one.Shot();
        one.Ready();
        EXPECT_EQ(one.shooter.bubbleColorNum, (std::array<int, 2>{2, 2}));

        // Here 1 is the only other choice, so the result is certain for every seed. A plain draw
        // would give a third 0 for about half of them.
        ColorRig two(seed, {0, 1});
        two.shooter.bubbleColorNum = {0, 0};
        two.Shot();
        two.Ready();
        // Current 0 after a 0 was shot: the next may not be a third 0.
        EXPECT_EQ(two.shooter.bubbleColorNum, (std::array<int, 2>{0, 1})) << seed;
    }
}

TEST(ShooterColor, RandomDrawsCoverThePoolAndHonourTheException) {
    ColorRig rig(11, {0, 3, 5});
    std::set<int> seen;
    std::set<int> seenExcept;
    // 200 draws from three colours make a missing one practically impossible. -1 excludes nothing,
    // so that set must be the whole pool.
    for (int i = 0; i < 200; ++i) {
        seen.insert(rig.shooter.GetRandomBubbleColor(-1));
        seenExcept.insert(rig.shooter.GetRandomBubbleColor(3));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 3, 5}));
    EXPECT_EQ(seenExcept, (std::set<int>{0, 5}));
}

TEST(ShooterColor, ColoursThatLeftTheBoardAreReplacedUnlessItScrolls) {
    ColorRig rig(9, {1, 4});
    rig.shooter.bubbleColorNum = {0, 4};
    // While the board scrolls even the stale 0 has to stay; the same call after the scroll
    // replaces it.
    rig.cellManager.cellMove = true;
    rig.shooter.ColorSet();
    EXPECT_EQ(rig.shooter.bubbleColorNum, (std::array<int, 2>{0, 4}));
    EXPECT_FALSE(rig.shooter.colorDoesNotMatch);
    rig.cellManager.cellMove = false;
    rig.shooter.ColorSet();
    EXPECT_TRUE(rig.InPool(rig.shooter.bubbleColorNum[0]));
    // 4 is still on the board, so only the stale entry may change.
    EXPECT_EQ(rig.shooter.bubbleColorNum[1], 4);
    EXPECT_TRUE(rig.shooter.colorDoesNotMatch);
}

TEST(ShooterColor, AfterABoosterTheWaitingBubbleStays) {
    ColorRig rig(4, {1, 2, 3});
    rig.shooter.bubbleColorNum = {2, 3};
    rig.shooter.specialBubbleShooted = true;
    // The booster's shot has no colour of its own and did not use up the current bubble. The shot
    // count still rises, but the pair must not move.
    rig.shooter.shootBubbleColor = -1;
    ++rig.shooter.shootCount;
    rig.shooter.ShootReady();
    EXPECT_FALSE(rig.shooter.bubbleColorChanging);  // no swap
    EXPECT_FALSE(rig.shooter.specialBubbleShooted);
    EXPECT_EQ(rig.shooter.bubbleColorNum, (std::array<int, 2>{2, 3}));
    EXPECT_TRUE(rig.shooter.bubbleSpriteAnimator[0]->activeSelf());
}

TEST(ShooterColor, SwapBlocksAimingUntilItEnds) {
    ColorRig rig(2, {0, 1, 2});
    rig.shooter.bubbleColorNum = {0, 1};
    rig.shooter.BubbleChangeStart();  // not ready to shoot: refused
    EXPECT_EQ(rig.shooter.bubbleColorNum, (std::array<int, 2>{0, 1}));

    rig.shooter.shootAble = true;
    // The node is remembered to show that the sprites change places along with the numbers.
    orbalune::engine::Node* current = rig.shooter.bubbleSprite[0];
    rig.shooter.BubbleChangeStart();
    EXPECT_TRUE(rig.shooter.bubbleColorChanging);
    EXPECT_EQ(rig.shooter.animator, "Rotate");
    EXPECT_EQ(rig.shooter.bubbleColorNum, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(rig.shooter.bubbleSprite[1], current);
    rig.shooter.BubbleChangeStart();  // a second swap waits for the first
    EXPECT_EQ(rig.shooter.bubbleColorNum, (std::array<int, 2>{1, 0}));
    rig.runtime.StepFrames(30);
    EXPECT_FALSE(rig.shooter.bubbleColorChanging);
    EXPECT_TRUE(rig.shooter.shootAble);

    // A level reset in the middle of a swap puts the launcher at rest without blocking it.
    rig.shooter.BubbleChangeStart();
    // The pair was exchanged when this swap began. Going idle does not undo that, so {0, 1} has to
    // survive the following frames as well.
    rig.shooter.SetIdle();
    EXPECT_EQ(rig.shooter.animator, "Idle");
    EXPECT_FALSE(rig.shooter.bubbleColorChanging);
    rig.runtime.StepFrames(30);
    EXPECT_EQ(rig.shooter.bubbleColorNum, (std::array<int, 2>{0, 1}));
}

TEST(ShooterColor, ComboResetsWhenNothingPopped) {
    ColorRig rig(1, {0, 1});
    rig.gameManager.comboCount = 4;
    rig.gameManager.itemGaugeValue[1] = 0.6f;
    rig.gameManager.comboCountUp = false;
    rig.Ready();
    EXPECT_EQ(rig.gameManager.comboCount, 0);
    EXPECT_FLOAT_EQ(rig.gameManager.itemGaugeValue[1], 0.0f);
    // A full gauge stays full until the laser is used.
    rig.gameManager.comboCount = 4;
    // comboCountUp is still false, so only the full gauge can be what saves the combo count this
    // time.
    rig.gameManager.itemGaugeValue[1] = 1.0f;
    rig.Ready();
    EXPECT_EQ(rig.gameManager.comboCount, 4);
    EXPECT_FLOAT_EQ(rig.gameManager.itemGaugeValue[1], 1.0f);
}

TEST(ShooterColor, LogTexts) {
    EXPECT_EQ(BubbleShooter::ConvertColorNumToName(0), "<color=#EC1515>Red</color>");
    EXPECT_EQ(BubbleShooter::ConvertColorNumToName(5), "<color=#EC46EB>Pink</color>");
    // A number without a name is printed as it is, on both sides of the range.
    EXPECT_EQ(BubbleShooter::ConvertColorNumToName(-1), "-1");
    EXPECT_EQ(BubbleShooter::ConvertColorNumToName(9), "9");
    Lines lines;
    orbalune::engine::ScopedLogSink sink(lines);
    ColorRig rig(1, {}, {3, 1});
    rig.shooter.PrintStartColor();
    rig.shooter.levelBubbleColorNum.clear();
    rig.shooter.PrintStartColor();
    // Stops the test before the indexing below if a line is missing.
    ASSERT_EQ(lines.lines.size(), 2u);
    EXPECT_EQ(lines.lines[0],
              "[BubbleShooter.PrintStartColor] <color=#0BECEE>Sky</color> - "
              "<color=#FFFF00>Yellow</color>");
    EXPECT_EQ(lines.lines[1], "[BubbleShooter.PrintStartColor] <color=#FFFFFF>Random</color>");
    // The sequence has been cleared by now, but the text still names colours 3 and 1 from the
    // start.
    EXPECT_EQ(rig.shooter.GetShotBubbleColors(),
              "<color=#0BECEE>Sky</color> - <color=#FFFF00>Yellow</color>");
}

TEST(ShooterColor, BothLauncherBubblesShowAgainAfterAShot) {
    ColorRig rig(4, {0, 1, 2});
    rig.shooter.bubbleColorNum = {0, 1};
    rig.Ready();
    // Firing hides the current bubble; the turn's end brings the next one up and a new next one
    // in behind it, both drawn.
    rig.Shot();
    rig.shooter.bubbleSpriteAnimator[0]->SetActive(false);
    rig.Ready();
    // The swap may exchange the holders, so both are checked rather than the one that was hidden.
    for (orbalune::engine::Node* holder : rig.shooter.bubbleSpriteAnimator) {
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->activeSelf());
    }
}
