#include <gtest/gtest.h>

#include <cmath>

#include "ui/LevelMapTestFixture.h"

namespace orbalune {
namespace {

using testing::LevelMapFixture;

constexpr float kViewport = 1920.0f;
constexpr float kFrame = 1.0f / 60.0f;

TEST(LevelMapScrollTest, PlacementStandsTheNextLevelAtItsHeightInMapUnits) {
    for (const int clear : {5, 40, 120}) {
        LevelMapFixture f(300, clear);
        EXPECT_NEAR(f.screen->ContentPosition(), MainScreen::kMapUnitsStart - clear * 100.0f, 0.5f)
            << clear;
        EXPECT_NEAR(f.OnScreen(clear + 1), kViewport * MainScreen::kCurrentLevelHeight, 0.5f)
            << clear;
        EXPECT_EQ(f.screen->shortcutLabel->text->text, "Lv." + std::to_string(clear + 1));
        f.screen->ScrollViewMovingCheck(kFrame);
        ASSERT_TRUE(f.screen->currentLevelPoint->activeSelf()) << clear;
        // Beside the button at its height, on the side of the screen's middle.
        const engine::Vec2 button = f.screen->mainCanvas->InverseTransformPoint(
            f.Button(clear + 1)->node().WorldPosition());
        const engine::Vec2 marker = f.screen->currentLevelPoint->rect->anchoredPosition;
        EXPECT_NEAR(marker.y, button.y, 1.0f) << clear;
        EXPECT_GT(std::abs(marker.x - button.x), 150.0f) << clear;
        EXPECT_NE(marker.x > button.x, button.x > 0.0f) << clear;
    }
    // A fresh player's map rests on its bottom edge with level 1 in view.
    LevelMapFixture fresh(300, 0);
    EXPECT_FLOAT_EQ(fresh.screen->MapPosition(), 0.0f);
    EXPECT_GT(fresh.OnScreen(1), 0.0f);
}

TEST(LevelMapScrollTest, TheGamesScrollLimitHoldsWithTheCloudInView) {
    LevelMapFixture f(300, 0);
    const auto limit = static_cast<float>(f.gameManager.scrollLimit);
    engine::ScrollView& view = *f.screen->scrollView;

    // Flung far past the last level: set on the limit as it moves, the motion stopped.
    view.SetVelocity({0.0f, -3000.0f});
    view.SetContentPosition(
        f.screen->scrollController.ContentPositionFor(f.screen->ScrollLimit() + 5000.0f));
    EXPECT_NEAR(f.screen->ContentPosition(), limit, 0.5f);
    EXPECT_EQ(view.velocity().y, 0.0f);
    f.screen->ScrollViewMovingCheck(kFrame);
    EXPECT_NEAR(f.screen->ContentPosition(), limit, 0.5f);

    // Resting on the limit, a fling back down keeps its motion.
    view.SetVelocity({0.0f, 3000.0f});
    EXPECT_FALSE(f.screen->HoldScrollLimit());
    EXPECT_EQ(view.velocity().y, 3000.0f);

    // Short of the limit nothing is touched.
    const float before = f.screen->ScrollLimit() - 800.0f;
    view.SetContentPosition(f.screen->scrollController.ContentPositionFor(before));
    view.SetVelocity({0.0f, -900.0f});
    f.screen->ScrollViewMovingCheck(kFrame);
    EXPECT_FLOAT_EQ(f.screen->MapPosition(), before);
    EXPECT_EQ(view.velocity().y, -900.0f);
}

TEST(LevelMapScrollTest, EveryLevelClearedStopsAtTheLimitWithTheLastLevelAndTheCloudShown) {
    LevelMapFixture f(60, 60);
    // The placement (CLEAR_LEVEL = 60) lies past the limit; the map is held on it at once.
    EXPECT_NEAR(f.screen->ContentPosition(), static_cast<float>(f.gameManager.scrollLimit), 0.5f);
    const float last = f.OnScreen(60);
    EXPECT_GT(last, 0.0f);
    EXPECT_LT(last, kViewport);
    const float cloud =
        f.screen->comingSoonCloud->rect->anchoredPosition.y - f.screen->MapPosition();
    EXPECT_GT(cloud, last) << "the cloud stands above the last level";
    EXPECT_LT(cloud, kViewport - 300.0f) << "and well inside the screen";
    ASSERT_NE(f.Button(60), nullptr);
    EXPECT_TRUE(f.Button(60)->currentLevelEffect->activeSelf());
    // No level button beyond the last.
    const LevelButtonManager* beyond = f.Button(61);
    EXPECT_TRUE(beyond == nullptr || !beyond->node().activeSelf());
}

}  // namespace
}  // namespace orbalune
