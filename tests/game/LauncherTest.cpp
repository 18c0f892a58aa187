// Where the launcher stands and what it shows, for the screen shapes and board widths it must
// serve: the level start puts it below the bottom row, the first scroll hangs it on the camera.

#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "board/CellManager.h"
#include "game/GameHarness.h"
#include "game/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/UIManager.h"

namespace orbalune::test {
namespace {

LevelText Board(int width, const char* mission, int rows) {
    LevelText level;
    for (int r = 0; r < rows; ++r) {
        level.rows.push_back(CodeRow(width, r % 2 == 0 ? "O-1-10x" : "O-1-11x"));
    }
    level.Set("GRID_X", std::to_string(width)).Set("GRID_Y", std::to_string(rows + 10));
    level.Set("MISSION", mission);
    if (std::string(mission) != "0") {
        level.rows[2] = CodeRow(width, "O-1-12x", {{width / 2, "O05-10x"}});
        level.Set("HIT_COUNT", "500");
    }
    return level;
}

void ExpectShowsBubble(const engine::Node* picture, const char* which) {
    ASSERT_NE(picture, nullptr) << which;
    EXPECT_TRUE(picture->activeInHierarchy()) << which;
    ASSERT_TRUE(picture->sprite.has_value()) << which;
    EXPECT_TRUE(picture->sprite->enabled) << which;
    EXPECT_FALSE(picture->sprite->pictureKey.empty()) << which;
    EXPECT_GT(picture->localScale.x, 0.0f) << which;
}

struct LauncherCase {
    int width;
    const char* mission;
    int rows;  // 6 rows never scroll; 40 rows sweep the camera down at the start
};

void PrintTo(const LauncherCase& c, std::ostream* out) {
    *out << "{width " << c.width << ", mission " << c.mission << ", rows " << c.rows << "}";
}

class LauncherPlacement : public ::testing::TestWithParam<LauncherCase> {};

TEST_P(LauncherPlacement, FollowsTheScreenShapeOfTheBoard) {
    const LauncherCase c = GetParam();
    GameHarness h(Board(c.width, c.mission, c.rows));
    ASSERT_TRUE(h.Start());
    h.Step(120);

    const UIManager& ui = h.ui();
    const float m = std::max(ui.defaultCameraSize / 10.4f, 1.0f);
    EXPECT_FLOAT_EQ(h.shooter().shooterScale, m);
    ASSERT_NE(h.shooter().bubbleShooterTransform, nullptr);
    EXPECT_FLOAT_EQ(h.shooter().bubbleShooterTransform->localScale.x, m);
    EXPECT_FLOAT_EQ(h.shooter().adjustPortraitShooter, ui.adjustPortraitShooter);

    ExpectShowsBubble(h.shooter().bubbleSprite[0], "current bubble");
    ExpectShowsBubble(h.shooter().bubbleSprite[1], "next bubble");

    // On screen: inside the camera's view, below the lowest row.
    const engine::Node* camera = h.cells().cameraTransform;
    ASSERT_NE(camera, nullptr);
    const float below = camera->WorldPosition().y - h.shooter().ShooterPosition().y;
    EXPECT_GT(below, 0.0f);
    EXPECT_LT(below, ui.defaultCameraSize);
    ASSERT_NE(h.cells().bottomBubbleTransform, nullptr);
    EXPECT_LT(h.shooter().ShooterPosition().y,
              h.cells().bottomBubbleTransform->Position().y - 2.0f);
    // The wide board's camera has one resting place for the launcher, clear of the booster
    // row; a wide normal level's launcher sits no lower.
    const float rest = h.shooter().bubbleShooterTransform->localPosition.y;
    if (std::string(c.mission) != "0") {
        EXPECT_NEAR(rest, m * -5.478516f, 1e-4);
    } else if (c.width == 21) {
        EXPECT_GE(rest, m * -5.478516f - 1e-4f);
    }

    // A second start of the level (a retry) puts it in the same place: the camera sweeps
    // down from its start again and the launcher must not ride along.
    h.gm().Reset();
    for (int frame = 0; frame < 600 && h.gm().isGameStarting; ++frame) {
        h.Step();
    }
    EXPECT_NEAR(camera->WorldPosition().y - h.shooter().ShooterPosition().y, below, 0.31f);

    // Both bubbles are back once a shot has ended.
    ASSERT_TRUE(h.Shoot(0.3f, 1.0f));
    h.Step(60);
    ExpectShowsBubble(h.shooter().bubbleSprite[0], "current bubble after a shot");
    ExpectShowsBubble(h.shooter().bubbleSprite[1], "next bubble after a shot");
}

INSTANTIATE_TEST_SUITE_P(Boards, LauncherPlacement,
                         ::testing::Values(LauncherCase{11, "0", 6}, LauncherCase{11, "0", 40},
                                           LauncherCase{21, "0", 40}, LauncherCase{21, "1", 6},
                                           LauncherCase{21, "1", 40}, LauncherCase{21, "2", 40},
                                           LauncherCase{11, "2", 6}),
                         [](const ::testing::TestParamInfo<LauncherCase>& tested) {
                             const LauncherCase& c = tested.param;
                             return "Width" + std::to_string(c.width) + "Mission" + c.mission +
                                    "Rows" + std::to_string(c.rows);
                         });

}  // namespace
}  // namespace orbalune::test

namespace orbalune::test {
namespace {

// The booster button pressed as a player presses it: the stock's one bomb is readied; with none
// left and the gauge not full, the press opens the buy window and readies nothing.
TEST(LauncherParts, ABoosterWithoutStockOpensTheBuyWindow) {
    GameHarness h(Board(11, "0", 6));
    ASSERT_TRUE(h.Start());
    h.Step(60);
    ASSERT_EQ(h.shooter().specialBubbleCount[0], 1);
    ASSERT_TRUE(h.game().Booster(0));
    ASSERT_TRUE(h.Shoot(0.2f, 1.0f));
    h.Step(60);
    ASSERT_EQ(h.shooter().specialBubbleCount[0], 0);
    EXPECT_FALSE(h.game().Booster(0));
    EXPECT_EQ(h.shooter().specialBubbleNumber, -1);
    EXPECT_TRUE(h.game().scene->uiManager.moreSpecialBubbleWindowShown);
    EXPECT_EQ(h.game().scene->uiManager.FrontWindow(), "more_special_bubble");
}

TEST(LauncherParts, ABoosterHidesTheNextBubbleItsRingAndTheAimUntilItIsFired) {
    GameHarness h(Board(11, "0", 6));
    ASSERT_TRUE(h.Start());
    h.Step(60);
    BubbleShooter& s = h.shooter();
    ASSERT_NE(s.nextRing, nullptr);
    ASSERT_NE(s.shooterRotatePart, nullptr);
    const auto shown = [&s] {
        return s.bubbleSprite[1]->activeInHierarchy() && s.nextRing->activeInHierarchy() &&
               s.shooterRotatePart->activeInHierarchy();
    };
    EXPECT_TRUE(shown());
    ASSERT_TRUE(h.game().Booster(0));
    EXPECT_FALSE(s.bubbleSprite[1]->activeInHierarchy());
    EXPECT_FALSE(s.nextRing->activeInHierarchy());
    EXPECT_FALSE(s.shooterRotatePart->activeInHierarchy());
    ASSERT_TRUE(h.Shoot(0.2f, 1.0f));
    h.Step(60);
    EXPECT_TRUE(shown()) << "back once the bomb has flown";
}

}  // namespace
}  // namespace orbalune::test
