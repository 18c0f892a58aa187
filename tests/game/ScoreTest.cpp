/*
 * Checks how points reach the screen and how the gauges and the combo charge. DisplayScoreUp
 * starts a count that runs on with the harness's frames; it moves displayScore and the label, and
 * takes stars as it passes their thresholds, while score is a separate value. Most tests set the
 * game manager's fields directly, call one method and step frames until the effect has settled.
 * Two tests shoot instead, and the display test compares score, display and stars after a whole
 * level.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "board/DropBubbleControl.h"
#include "board/ScoreLabel.h"
#include "game/GameHarness.h"

namespace orbalune::test {
namespace {

// The tests on this level never shoot, so what the display and gauges show comes from the calls
// they make themselves.
LevelText Quiet() {
    LevelText level;
    level.rows = {CodeRow(11, "O-1-11x"), CodeRow(11, "O-1-12x")};
    return level;
}

// The increments of displayScore, frame by frame, while one counting runs.
std::vector<int> CountingSteps(GameHarness& h, int num) {
    std::vector<int> steps;
    // Read before DisplayScoreUp, so that an increment made inside the call itself is recorded
    // too.
    int last = h.gm().displayScore;
    h.gm().DisplayScoreUp(num);
    // Frames without a change are skipped, and two increments within one frame would show as a
    // single larger one. A count of more than 100 frames would be cut short.
    for (int frame = 0; frame < 100; ++frame) {
        if (h.gm().displayScore != last) {
            steps.push_back(h.gm().displayScore - last);
            last = h.gm().displayScore;
        }
        h.Step();
    }
    return steps;
}

// Spells out pairs of value and count: {1000, 2}, {100, 3} becomes 1000, 1000, 100, 100, 100.
std::vector<int> Steps(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (const auto& [value, count] : runs) {
        out.insert(out.end(), static_cast<std::size_t>(count), value);
    }
    return out;
}

TEST(Score, CountingGoesByThousandsHundredsTensAndOnesOneStepAFrame) {
    GameHarness h(Quiet());
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(CountingSteps(h, 2345), Steps({{1000, 2}, {100, 3}, {10, 4}, {1, 5}}));
    // A step is taken only while more than its size is left. From 1000, nine hundreds leave 100,
    // nine tens leave 10, and ten ones finish: 900 + 90 + 10.
    EXPECT_EQ(CountingSteps(h, 1000), Steps({{100, 9}, {10, 9}, {1, 10}}))
        << "1000 is not above 1000";
    EXPECT_EQ(h.gm().displayScore, 3345);
    EXPECT_EQ(h.gm().scoreLabelText, "3345");
    EXPECT_EQ(h.gm().score, 0) << "the display counts on its own";
}

TEST(Score, AThresholdIsReachedOnlyWhenPassedAndEveryPassedStarIsTaken) {
    GameHarness h(Quiet());  // stars at 100, 200, 300
    ASSERT_TRUE(h.Start());
    // Called only to run the count to its end. The display stands at 100 here, then at 101, then
    // at 601, past both remaining thresholds.
    CountingSteps(h, 100);
    EXPECT_EQ(h.gm().starGet, (std::array<bool, 3>{false, false, false}));
    CountingSteps(h, 1);
    EXPECT_EQ(h.gm().starGet, (std::array<bool, 3>{true, false, false}));
    CountingSteps(h, 500);
    EXPECT_EQ(h.gm().starGet, (std::array<bool, 3>{true, true, true}))
        << "one counting past two thresholds takes both: the top bar never lags the score";
    h.Step(200);
    EXPECT_EQ(h.gm().topStarFilled, (std::array<bool, 3>{true, true, true}));
}

TEST(Score, GaugeChargesInHundredthsOneAFrame) {
    GameHarness h(Quiet());
    ASSERT_TRUE(h.Start());
    for (const auto& [charge, steps] : {std::pair{0.1f, 10}, std::pair{0.15f, 15}}) {
        h.gm().itemGaugeValue[0] = 0.0f;
        h.gm().ItemGaugeUp(0, charge);
        int frames = 0;
        float last = -1.0f;
        // The loop ends after the first frame that changes nothing. ItemGaugeUp adds the first
        // hundredth itself, so a charge of 0.1 takes nine more frames plus the idle one, which
        // makes frames 10.
        while (h.gm().itemGaugeValue[0] != last && frames < 100) {
            last = h.gm().itemGaugeValue[0];
            h.Step();
            ++frames;
        }
        EXPECT_EQ(frames - 1, steps - 1) << charge;
        EXPECT_NEAR(h.gm().itemGaugeValue[0], charge, 1e-4f);
    }
    // Close to full becomes full, with its mask.
    h.gm().itemGaugeValue[1] = 0.9f;
    // Ten float additions of a hundredth need not give exactly 1, yet the gauge has to end full
    // for its mask and hand to show.
    h.gm().ItemGaugeUp(1, 0.1f);
    h.Step(20);
    EXPECT_FLOAT_EQ(h.gm().itemGaugeValue[1], 1.0f);
    EXPECT_TRUE(h.gm().itemGaugeFullMask[1]);
    EXPECT_TRUE(h.gm().itemGaugeHand[1]);
}

TEST(Score, AFullLaserGaugeStopsTheComboChargeButNotTheCount) {
    GameHarness h(Quiet());
    ASSERT_TRUE(h.Start());
    h.gm().itemGaugeValue[1] = 1.0f;
    h.gm().comboCount = 3;
    h.gm().comboLabelText = "3 COMBO!";
    // comboCountUp marks that this shot has already been counted. Clearing it stands for a new
    // shot: the first call takes the combo from 3 to 4, the second finds the mark set and does
    // nothing.
    h.gm().comboCountUp = false;
    h.gm().ComboCountUp();
    h.gm().ComboCountUp();  // one step per shot
    h.Step(20);
    EXPECT_EQ(h.gm().comboCount, 4);
    EXPECT_EQ(h.gm().comboLabelText, "3 COMBO!");
    EXPECT_FLOAT_EQ(h.gm().itemGaugeValue[1], 1.0f);

    h.gm().itemGaugeValue[1] = 0.0f;
    h.gm().comboCountUp = false;
    h.gm().ComboCountUp();
    h.Step(20);
    // The label jumps from 3 to 5, because the count went on while the full gauge held the label
    // back.
    EXPECT_EQ(h.gm().comboLabelText, "5 COMBO!");
    EXPECT_NEAR(h.gm().itemGaugeValue[1], 0.15f, 1e-4f);
}

TEST(Score, AShotThatPopsNothingEndsTheCombo) {
    LevelText level;
    level.rows = {CodeRow(11, "O-1-10x", {{3, "O-1-11x"}, {4, "O-1-11x"}}), CodeRow(11, "O-1-12x")};
    level.Set("BUBBLE_COLOR", "x00");
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    h.gm().comboCount = 2;
    // The lower row is unbroken green, so the red shot lands there without reaching the reds above
    // it.
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    EXPECT_EQ(h.gm().comboCount, 0);
    EXPECT_FLOAT_EQ(h.gm().itemGaugeValue[1], 0.0f);
}

// A red row over a yellow row with a gap: one red shot up the gap pops the reds, the yellows
// fall (200 each), and the two shots left fly off for 500 each.
LevelText DropLevel() {
    LevelText level;
    level.rows = {CodeRow(11, "O-1-10x"),
                  CodeRow(11, "O-1-11x", {{4, "X-1-10x"}, {5, "X-1-10x"}, {6, "X-1-10x"}})};
    level.Set("BUBBLE_COUNT", "3").Set("BUBBLE_COLOR", "x01");
    level.Set("STAR_SCORE_0", "500").Set("STAR_SCORE_1", "1500").Set("STAR_SCORE_2", "3000");
    level.Set("STAR_MAX", "4000");
    return level;
}

// Whatever the pools have free, once the count settles the score on screen is the score and
// the top bar holds the stars the score has earned.
TEST(Score, TheDisplayReachesTheScoreAndTheTopBarItsStars) {
    struct Case {
        const char* name;
        bool noLabels;
        bool noFallingCopies;
    };
    for (const Case& c : {Case{"pools free", false, false}, Case{"every label shown", true, false},
                          Case{"every falling copy in use", false, true}}) {
        SCOPED_TRACE(c.name);
        GameHarness h(DropLevel());
        ASSERT_TRUE(h.Start());
        if (c.noLabels) {
            // The pool holds the free labels, so emptying it has the effect of all of them being
            // shown. Points must count without a label to carry them.
            h.gm().plusScorePool.clear();
        }
        if (c.noFallingCopies) {
            h.cells().dropBubblePool.clear();
        }
        ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
        h.Step(600);
        ASSERT_TRUE(h.gm().clear);
        // The lower row has 11 cells less the gap of three, which leaves 8 yellows.
        EXPECT_GE(h.gm().score, 8 * 200) << "the fallen yellows count";
        EXPECT_EQ(h.gm().displayScore, h.gm().score);
        EXPECT_EQ(h.gm().scoreLabelText, std::to_string(h.gm().score));
        const int earned =
            static_cast<int>(std::count(h.gm().starGet.begin(), h.gm().starGet.end(), true));
        EXPECT_EQ(earned, h.gm().starCount);
        for (int i = 0; i < 3; ++i) {
            // Stars fill from the left: with two earned, the first two are filled and the third is
            // not.
            EXPECT_EQ(h.gm().topStarFilled[static_cast<std::size_t>(i)], i < h.gm().starCount) << i;
        }
    }
}

// A retry in the middle of a count starts the new level's display at 0.
TEST(Score, ALevelStartEndsTheCountOfTheLastOne) {
    GameHarness h(Quiet());
    ASSERT_TRUE(h.Start());
    // Counting 5000 takes 32 frames, so the reset after two falls in the middle, and the 100
    // frames after it would show a count that had survived.
    h.gm().DisplayScoreUp(5000);
    h.Step(2);
    h.gm().Reset();
    h.Step(100);
    EXPECT_EQ(h.gm().displayScore, 0);
}

// The combo label reads "3 COMBO!" or the language's own form from the string table.
TEST(Score, TheComboLabelTakesTheLanguagesForm) {
    HeadlessGameOptions options;
    options.dataDir = std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data";
    HeadlessGame game(options);
    ASSERT_TRUE(game.Boot());
    GameManager& gm = game.scene->gameManager;
    struct Case {
        int language;
        const char* text;
    };
    for (const Case& c :
         {Case{1, "3 COMBO!"}, Case{3, "3コンボ！"}, Case{15, "3 COMBO !"}, Case{10, "คอมโบ 3!"}}) {
        // The number does not always come first, so the text cannot be made by adding a fixed word
        // behind it.
        game.scene->languageManager->LanguageSet(c.language);
        EXPECT_EQ(gm.ComboText(3), c.text) << c.language;
    }
}

}  // namespace
}  // namespace orbalune::test
