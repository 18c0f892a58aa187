#include <gtest/gtest.h>

#include <cmath>

#include "shooter/GuideGeometry.h"

using orbalune::GuideGeometry;
using orbalune::engine::Vec2;

TEST(GuideGeometry, UpwardComponentCarriesTheCameraDepth) {
    const Vec2 launcher{0.0f, -8.0f};
    // Straight above: 0.5 units up stays under the limit, 1 unit passes it.
    const Vec2 low = GuideGeometry::PointerAngle({0.0f, -7.5f}, launcher);
    EXPECT_NEAR(low.y, 0.5f / std::sqrt(100.25f), 1e-6f);
    EXPECT_FALSE(GuideGeometry::AboveLimit(low));
    const Vec2 high = GuideGeometry::PointerAngle({0.0f, -7.0f}, launcher);
    EXPECT_NEAR(high.y, 1.0f / std::sqrt(101.0f), 1e-6f);
    EXPECT_TRUE(GuideGeometry::AboveLimit(high));
    // The threshold sits near 0.601 units above the launcher.
    EXPECT_FALSE(GuideGeometry::AboveLimit(GuideGeometry::PointerAngle({0.0f, -7.4f}, launcher)));
    EXPECT_TRUE(GuideGeometry::AboveLimit(GuideGeometry::PointerAngle({0.0f, -7.39f}, launcher)));
    // Level with or below the launcher never aims.
    EXPECT_FALSE(GuideGeometry::AboveLimit(GuideGeometry::PointerAngle({4.0f, -8.0f}, launcher)));
    EXPECT_FALSE(GuideGeometry::AboveLimit(GuideGeometry::PointerAngle({-3.0f, -9.0f}, launcher)));
}

TEST(GuideGeometry, ZeroDepthAndZeroOffsetGiveNoDirection) {
    EXPECT_EQ(GuideGeometry::PointerAngle({1.0f, 2.0f}, {1.0f, 2.0f}, 0.0f), Vec2{});
    // With the depth the vector still exists but points nowhere up.
    EXPECT_EQ(GuideGeometry::PointerAngle({1.0f, 2.0f}, {1.0f, 2.0f}), Vec2{});
}

TEST(GuideGeometry, OddSegmentsMirrorTheShot) {
    const Vec2 shot = Vec2{0.6f, 0.8f};
    EXPECT_EQ(GuideGeometry::SegmentDirection(shot, 0), shot);
    EXPECT_EQ(GuideGeometry::SegmentDirection(shot, 1), (Vec2{-0.6f, 0.8f}));
    EXPECT_EQ(GuideGeometry::SegmentDirection(shot, 2), shot);
}

TEST(GuideGeometry, DotCountTruncatesAndCaps) {
    struct Case {
        float distance, dotDistance, adjust;
        int expected;
    };
    const Case cases[] = {
        {0.5f, 0.6f, 1.0f, 0},     // 0.83: no dot
        {1.0f, 0.6f, 1.0f, 1},     // 1.66
        {10.0f, 0.6f, 1.0f, 16},   // 16.6
        {18.0f, 0.6f, 1.0f, 29},   // 29.88
        {18.68f, 0.6f, 1.0f, 31},  // just over 31
        {500.0f, 0.6f, 1.0f, 31},  // far target shows the whole row only
        {10.0f, 0.6f, 1.75f, 29},  // boss boards: 29.05
        {10.0f, 1.0f, 1.0f, 9},    // 31-wide boards space the dots by 1: 9.96
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuideGeometry::DotCount(c.distance, c.dotDistance, c.adjust), c.expected)
            << c.distance << " " << c.dotDistance << " " << c.adjust;
    }
}

TEST(GuideGeometry, WideBoardsStretchTheDots) {
    EXPECT_FLOAT_EQ(GuideGeometry::DotDistanceFor(11), 0.6f);
    EXPECT_FLOAT_EQ(GuideGeometry::DotDistanceFor(20), 0.6f);
    EXPECT_FLOAT_EQ(GuideGeometry::DotDistanceFor(21), 21.0f / 31.0f);
    EXPECT_FLOAT_EQ(GuideGeometry::DotDistanceFor(31), 1.0f);
}
