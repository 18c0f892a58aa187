/*
 * Starts real levels through the harness, changes the game's state by hand or presses HUD buttons,
 * then reads the labels, gauges and active flags of the HUD's nodes. Changes made on the game
 * manager are followed by at least one frame before the HUD is read, while button presses and the
 * shot are checked straight away. The last part runs one test over several screen shapes: it sets
 * the size, calls ResolutionSet and compares the camera, the shooter's scale and the booster row.
 */
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/scene/Canvas.h"

#include "engine/scene/Image.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"
#include "ui/PlayScreenFixture.h"

namespace orbalune::test {
namespace {

TEST(Hud, DrawsLevelScoreShotsAndBoosterStocksFromTheGame) {
    LevelText level = NoPopLevel("7");
    // The letters go by booster index: the X at index 2 locks that booster, the O at index 0
    // leaves it open.
    level.Set("ITEM", "OOXOO");
    GameHarness h(level, 7, [](engine::PreferenceStore& store) {
        store.Set(PrefKeys::SpecialBubbleItemCount(0), 4);
        // An empty stock is drawn as "+" and not as "0", so booster 3 is stored with none.
        store.Set(PrefKeys::SpecialBubbleItemCount(3), 0);
    });
    ASSERT_TRUE(h.Start());
    h.Step();
    InGameHud& hud = *h.ui().hud();
    EXPECT_TRUE(h.ui().gameCanvas()->activeSelf());
    EXPECT_EQ(hud.levelLabel->text->text, "1");
    EXPECT_EQ(hud.shotsLabel->text->text, "7");
    EXPECT_EQ(hud.boosters[0].countLabel->text->text, "4");
    EXPECT_EQ(hud.boosters[3].countLabel->text->text, "+");
    EXPECT_TRUE(hud.boosters[2].lock->activeSelf()) << "the level does not allow lightning";
    EXPECT_FALSE(hud.boosters[0].lock->activeSelf());
    EXPECT_FALSE(hud.boosters[2].button->Press());

    h.gm().displayScore = 150;
    h.gm().DrawScore();
    h.gm().topStarFilled[0] = true;
    h.Step();
    // Compared with the game manager's own text and fill, so the HUD must mirror them whatever
    // format or scale DrawScore uses.
    EXPECT_EQ(hud.scoreLabel->text->text, h.gm().scoreLabelText);
    EXPECT_FLOAT_EQ(hud.scoreGauge->fillAmount, h.gm().scoreGaugeFill);
    EXPECT_GT(hud.scoreGauge->fillAmount, 0.0f);
    EXPECT_EQ(hud.topStars[0]->pictureKey, "star_on");
    EXPECT_EQ(hud.topStars[1]->pictureKey, "star_off");
    // The marks stand at their thresholds' share of the gauge.
    EXPECT_LT(hud.starMarks[0]->rect->anchoredPosition.x,
              hud.starMarks[1]->rect->anchoredPosition.x);
    EXPECT_LT(hud.starMarks[1]->rect->anchoredPosition.x,
              hud.starMarks[2]->rect->anchoredPosition.x);

    ASSERT_TRUE(h.Shoot(-0.3f, 1.0f));
    EXPECT_EQ(hud.shotsLabel->text->text, "6");
}

// Thresholds a few hundred points apart (as in a boss level) would stack the marks; they are
// spread to stay apart, in order and on the gauge.
TEST(Hud, CloseStarThresholdsKeepTheirMarksApart) {
    GameHarness h(NoPopLevel());
    ASSERT_TRUE(h.Start());
    InGameHud& hud = *h.ui().hud();
    // On a gauge running from -180 to 180, the first set falls at 68.4, 90 and 97.2, gaps of only
    // 21.6 and 7.2. The second puts all three marks at 144; pushing them right alone would end at
    // 144 + 52 = 196, past the gauge, so they have to move left as well.
    for (const std::array<float, 3>& shares :
         {std::array<float, 3>{0.69f, 0.75f, 0.77f}, std::array<float, 3>{0.9f, 0.9f, 0.9f}}) {
        h.gm().starMarkPosition = shares;
        h.Step();
        std::array<float, 3> x{};
        for (std::size_t i = 0; i < 3; ++i) {
            x[i] = hud.starMarks[i]->rect->anchoredPosition.x;
        }
        EXPECT_GE(x[1] - x[0], 26.0f - 1e-3f);
        EXPECT_GE(x[2] - x[1], 26.0f - 1e-3f);
        EXPECT_LE(x[2], 180.0f);
    }
    // Far apart they stay where their thresholds put them.
    h.gm().starMarkPosition = {0.25f, 0.5f, 0.75f};
    h.Step();
    // A share maps to (share - 0.5) * 360, so 0.25 gives -90. Neighbours here are 90 apart, well
    // over the minimum of 26, and must not be moved.
    EXPECT_FLOAT_EQ(hud.starMarks[0]->rect->anchoredPosition.x, -90.0f);
    EXPECT_FLOAT_EQ(hud.starMarks[2]->rect->anchoredPosition.x, 90.0f);
}

TEST(Hud, AFullGaugeShowsItsMaskAndHidesTheStock) {
    GameHarness h(NoPopLevel());
    ASSERT_TRUE(h.Start());
    h.Step();
    InGameHud& hud = *h.ui().hud();
    EXPECT_FALSE(hud.boosters[0].fullMask->activeSelf());
    EXPECT_TRUE(hud.boosters[0].countBadge->activeSelf());
    // 0.95 + 0.1 overshoots the top, yet the drawn fill must end at exactly 1. Booster 3 gets
    // nothing and has to keep its mask hidden.
    h.gm().itemGaugeValue[0] = 0.95f;
    h.gm().ItemGaugeUp(0, 0.1f);
    h.Step(30);
    EXPECT_TRUE(hud.boosters[0].fullMask->activeSelf());
    EXPECT_FALSE(hud.boosters[0].countBadge->activeSelf());
    EXPECT_FLOAT_EQ(hud.boosters[0].gaugeFill->fillAmount, 1.0f);
    EXPECT_FALSE(hud.boosters[3].fullMask->activeSelf());
}

TEST(Hud, BoosterButtonReadiesAndTheCancelButtonPutsItBack) {
    GameHarness h(NoPopLevel());
    ASSERT_TRUE(h.Start());
    h.Step(kOpenFrames);
    InGameHud& hud = *h.ui().hud();
    ASSERT_TRUE(hud.boosters[1].button->Press());
    EXPECT_EQ(h.shooter().specialBubbleNumber, 1);
    EXPECT_FALSE(hud.boosterPanel->activeSelf()) << "the booster row leaves while one is ready";
    EXPECT_TRUE(hud.cancelButton->node().activeSelf());
    EXPECT_FALSE(hud.swapButton->node().activeSelf());
    ASSERT_TRUE(hud.cancelButton->Press());
    // -1 means that no booster is ready.
    EXPECT_EQ(h.shooter().specialBubbleNumber, -1);
    EXPECT_TRUE(hud.boosterPanel->activeSelf());
    EXPECT_TRUE(hud.swapButton->node().activeSelf());
    EXPECT_EQ(h.shooter().specialBubbleCount[1], 1) << "nothing was spent";
}

TEST(Hud, ComboPopupShowsFromTheSecondStepAndGoesAway) {
    GameHarness h(NoPopLevel());
    ASSERT_TRUE(h.Start());
    h.Step();
    InGameHud& hud = *h.ui().hud();
    h.gm().ComboCountUp();
    h.Step();
    EXPECT_FALSE(hud.comboPopup->activeSelf()) << "one pop is no combo yet";
    // Lowered by hand between the two calls, so the second ComboCountUp does not start with the
    // flag still raised from the first.
    h.gm().comboCountUp = false;
    h.gm().ComboCountUp();
    h.Step();
    EXPECT_TRUE(hud.comboPopup->activeSelf());
    EXPECT_EQ(hud.comboLabel->text->text, h.gm().comboLabelText);
    // Ninety frames are 1.5 seconds at 60 Hz; the popup has to close by itself within them.
    h.Step(90);
    EXPECT_FALSE(hud.comboPopup->activeSelf());
}

TEST(Hud, TheTargetGroupShowsHitPointsAndRegenerationsOnTargetLevelsOnly) {
    GameHarness h(NoPopLevel());
    ASSERT_TRUE(h.Start());
    h.Step();
    InGameHud& hud = *h.ui().hud();
    EXPECT_FALSE(hud.hitTarget->activeSelf());
    h.gm().m_eMission = EMission::BOSS;
    h.gm().hitTargetUIsShown = true;
    h.gm().m_nLeftHitCount = 3;
    h.gm().m_nMaxLeftHitCount = 5;
    h.gm().m_nLeftRegenCount = 2;
    h.gm().m_nMaxLeftRegenCount = 2;
    // Given the same 3 of 5 as the counts above, so the bar (3 / 5 = 0.6) and the label agree.
    h.gm().hitTargetControl.UpdateTargetHPState(3, 5);
    h.Step();
    EXPECT_TRUE(hud.hitTarget->activeSelf());
    EXPECT_FLOAT_EQ(hud.hpFill->fillAmount, 0.6f);
    EXPECT_EQ(hud.hpLabel->text->text, "3 / 5");
    EXPECT_EQ(hud.regenLabel->text->text, "x2");
    h.gm().m_nLeftHitCount = 1;
    h.gm().hitTargetControl.UpdateTargetHPState(1, 5);
    h.Step();
    EXPECT_LT(hud.hpFill->color.g, 0.5f) << "low health reads red";
}

// A screen size in pixels with the results expected from it; shifted tells whether booster 3 must
// leave its default x.
struct ScreenCase {
    const char* name;
    float width;
    float height;
    // Height over width, but not below 16:9: the 4:3 tablet gives 1.33 and still expects
    // 1.7777778.
    float screenSizeValue;
    // Grows with the ratio at 5.85 per unit: 2.0 gives 11.7, and 16:9 gives 10.4.
    float cameraSize;
    bool shifted;
};

// GoogleTest finds this by argument-dependent lookup and prints the failing case with it, so it
// must stay in the namespace of ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << std::boolalpha << "{name " << c.name << ", width " << c.width << ", height " << c.height
         << ", screenSizeValue " << c.screenSizeValue << ", cameraSize " << c.cameraSize
         << ", shifted " << c.shifted << "}";
}

class ScreenShape : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenShape, CameraAndBoosterRowFollowTheScreen) {
    const ScreenCase& c = GetParam();
    GameHarness h(NoPopLevel());
    ASSERT_TRUE(h.Start());
    // The size has to be in place before ResolutionSet derives the other values from it.
    h.ui().screenSize = {c.width, c.height};
    h.ui().ResolutionSet();
    EXPECT_NEAR(h.ui().screenSizeValue, c.screenSizeValue, 1e-4f);
    EXPECT_NEAR(h.ui().defaultCameraSize, c.cameraSize, 1e-3f);
    // The scale never drops below 1: a camera of 11.7 gives 1.125, one of 10.4 gives exactly 1.
    EXPECT_NEAR(h.ui().shooterScale, std::max(c.cameraSize / 10.4f, 1.0f), 1e-4f);
    const float x = h.ui().hud()->boosters[3].node->rect->anchoredPosition.x;
    EXPECT_EQ(std::abs(x - h.ui().hud()->boosters[3].defaultX) > 0.01f, c.shifted);
    // Every button stays whole on the screen and clear of the shots badge between the pairs.
    const float halfWidth = h.ui().canvas()->GetComponent<engine::Canvas>()->canvasSize().x * 0.5f;
    for (const auto& b : h.ui().hud()->boosters) {
        const float bx = b.node->rect->anchoredPosition.x;
        EXPECT_LE(std::abs(bx) + 70.0f, halfWidth) << bx;
        // Buttons may only move outward from their default, which keeps the middle free.
        EXPECT_GE(std::abs(bx), std::abs(b.defaultX) - 0.01f) << bx;
    }
}

// The last argument turns each name into part of the test's name, where GoogleTest accepts only
// letters, digits and underscores, hence "Phone19_5to9".
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenShape,
    ::testing::Values(ScreenCase{"Phone2to1", 1080, 2160, 2.0f, 11.7f, true},
                      ScreenCase{"Phone19_5to9", 1080, 2340, 2340.0f / 1080.0f,
                                 2340.0f / 1080.0f * 11.7f * 0.5f, true},
                      ScreenCase{"Sixteen9", 1080, 1920, 1.7777778f, 10.4f, false},
                      ScreenCase{"Tablet4to3", 1536, 2048, 1.7777778f, 10.4f, false}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace orbalune::test
