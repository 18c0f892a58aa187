/*
 * Fires one shot through the whole game harness with the colour-blind marks switched on, and
 * checks that the bubble in flight carries the mark of its own colour and loses it as soon as the
 * switch is turned off.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "game/GameHarness.h"
#include "shooter/BubbleControl.h"

namespace orbalune::test {
namespace {

TEST(ShotBubbleMark, TheFlyingBubbleCarriesItsColourBlindMark) {
    LevelText level;
    level.rows = {CodeRow(11, "O-1-11x"), CodeRow(11, "O-1-11x")};
    level.Set("BUBBLE_COLOR", "x0");
    GameHarness h(level);
    ASSERT_TRUE(h.Start());
    h.ui().BlindOnOff();
    ASSERT_TRUE(h.ui().blindOn);
    h.game().Aim({0.0f, 1.0f});
    ASSERT_TRUE(h.game().Release());
    const BubbleControl* flying = h.shooter().FlyingBubble();
    ASSERT_NE(flying, nullptr);
    ASSERT_GT(flying->node->childCount(), 0U);
    const engine::Node& mark = *flying->node->child(0);
    EXPECT_TRUE(mark.activeSelf());
    ASSERT_TRUE(mark.sprite.has_value());
    EXPECT_TRUE(mark.sprite->enabled);
    // "bubble_<colour>" flies with "mark_<colour>".
    const std::string& ball = flying->node->sprite->pictureKey;
    ASSERT_TRUE(ball.starts_with("bubble_"));
    // The prefix is seven characters long, so substr(7) leaves the colour name alone; the
    // assertion above guards that cut.
    EXPECT_EQ(mark.sprite->pictureKey, "mark_" + ball.substr(7));

    // Switched off in flight, the mark goes with every other.
    h.ui().BlindOnOff();
    EXPECT_FALSE(mark.activeSelf());
}

}  // namespace
}  // namespace orbalune::test
