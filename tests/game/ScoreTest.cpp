#include <gtest/gtest.h>

#include "game/GameHarness.h"

namespace orbalune::test {
namespace {

LevelText Quiet() {
    LevelText level;
    level.rows = {CodeRow(11, "O-1-11x"), CodeRow(11, "O-1-12x")};
    return level;
}

// The increments of displayScore, frame by frame, while one counting runs.
std::vector<int> CountingSteps(GameHarness& h, int num) {
    std::vector<int> steps;
    int last = h.gm().displayScore;
    h.gm().DisplayScoreUp(num);
    for (int frame = 0; frame < 100; ++frame) {
        if (h.gm().displayScore != last) {
            steps.push_back(h.gm().displayScore - last);
            last = h.gm().displayScore;
        }
        h.Step();
    }
    return steps;
}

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
    EXPECT_EQ(CountingSteps(h, 1000), Steps({{100, 9}, {10, 9}, {1, 10}}))
        << "1000 is not above 1000";
    EXPECT_EQ(h.gm().displayScore, 3345);
    EXPECT_EQ(h.gm().scoreLabelText, "3345");
    EXPECT_EQ(h.gm().score, 0) << "the display counts on its own";
}

TEST(Score, AThresholdIsReachedOnlyWhenPassedAndOneStarPerCounting) {
    GameHarness h(Quiet());  // stars at 100, 200, 300
    ASSERT_TRUE(h.Start());
    CountingSteps(h, 100);
    EXPECT_EQ(h.gm().starGet, (std::array<bool, 3>{false, false, false}));
    CountingSteps(h, 1);
    EXPECT_EQ(h.gm().starGet, (std::array<bool, 3>{true, false, false}));
    CountingSteps(h, 500);
    EXPECT_EQ(h.gm().starGet, (std::array<bool, 3>{true, false, true})) << "the highest only";
    h.Step(200);
    EXPECT_TRUE(h.gm().topStarFilled[0]);
    EXPECT_TRUE(h.gm().topStarFilled[2]);
    EXPECT_FALSE(h.gm().topStarFilled[1]);
}

TEST(Score, GaugeChargesInHundredthsOneAFrame) {
    GameHarness h(Quiet());
    ASSERT_TRUE(h.Start());
    for (const auto& [charge, steps] : {std::pair{0.1f, 10}, std::pair{0.15f, 15}}) {
        h.gm().itemGaugeValue[0] = 0.0f;
        h.gm().ItemGaugeUp(0, charge);
        int frames = 0;
        float last = -1.0f;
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
    h.gm().comboLabelText = "3COMBO!";
    h.gm().comboCountUp = false;
    h.gm().ComboCountUp();
    h.gm().ComboCountUp();  // one step per shot
    h.Step(20);
    EXPECT_EQ(h.gm().comboCount, 4);
    EXPECT_EQ(h.gm().comboLabelText, "3COMBO!");
    EXPECT_FLOAT_EQ(h.gm().itemGaugeValue[1], 1.0f);

    h.gm().itemGaugeValue[1] = 0.0f;
    h.gm().comboCountUp = false;
    h.gm().ComboCountUp();
    h.Step(20);
    EXPECT_EQ(h.gm().comboLabelText, "5COMBO!");
    EXPECT_NEAR(h.gm().itemGaugeValue[1], 0.15f, 1e-4f);
}

TEST(Score, AShotThatPopsNothingEndsTheCombo) {
    LevelText level;
    level.rows = {CodeRow(11, "O-1-10x", {{3, "O-1-11x"}, {4, "O-1-11x"}}), CodeRow(11, "O-1-12x")};
    level.Set("BUBBLE_COLOR", "x00");
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    h.gm().comboCount = 2;
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    EXPECT_EQ(h.gm().comboCount, 0);
    EXPECT_FLOAT_EQ(h.gm().itemGaugeValue[1], 0.0f);
}

}  // namespace
}  // namespace orbalune::test
