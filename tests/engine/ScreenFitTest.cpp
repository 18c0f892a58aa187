#include "engine/ScreenFit.h"

#include <gtest/gtest.h>

namespace orbalune::engine {
namespace {

constexpr ScreenShape kPhone{16.0f / 9.0f, 21.0f / 9.0f};

struct FitCase {
    const char* name;
    int width;
    int height;
    ScreenShape shape;
    Rect area;  // x, y from the lower left, width, height
};

TEST(ScreenFitTest, PlacesTheScreenCentredAtTheLargestSizeItsShapeAllows) {
    const FitCase cases[] = {
        // Within 9:16 to 9:21 the screen is the window.
        {"portrait 9:16", 540, 960, kPhone, {0, 0, 540, 960}},
        {"portrait 9:19.5", 540, 1170, kPhone, {0, 0, 540, 1170}},
        {"portrait 9:21", 540, 1260, kPhone, {0, 0, 540, 1260}},
        // Wider: the full height, never wider than 9:16 on whole pixels (700 * 9 / 16 = 393.75).
        {"landscape 1200x700", 1200, 700, kPhone, {403, 0, 393, 700}},
        {"maximised 16:9", 1920, 1080, kPhone, {656, 0, 607, 1080}},
        {"21:9", 2560, 1080, kPhone, {976, 0, 607, 1080}},
        {"4:3", 1024, 768, kPhone, {296, 0, 432, 768}},
        {"square", 800, 800, kPhone, {175, 0, 450, 800}},
        {"tiny", 160, 120, kPhone, {46, 0, 67, 120}},
        // Taller than 9:21: the full width, centred up and down.
        {"very tall", 400, 1200, kPhone, {0, 133, 400, 933}},
        // The editor's test play: exactly the device's shape.
        {"fixed 16:9 in the editor", 1600, 900, ScreenShape::Fixed(1.7777778f), {547, 0, 506, 900}},
        {"fixed 2320/1080", 1600, 900, ScreenShape::Fixed(2.148148f), {591, 0, 418, 900}},
        {"any shape", 1600, 900, ScreenShape::Any(), {0, 0, 1600, 900}},
        {"no window", 0, 0, kPhone, {0, 0, 0, 0}},
        {"one pixel", 1, 1, kPhone, {0, 0, 1, 1}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenFit fit(c.width, c.height, c.shape);
        const Rect& a = fit.area();
        EXPECT_EQ(a.x, c.area.x);
        EXPECT_EQ(a.y, c.area.y);
        EXPECT_EQ(a.width, c.area.width);
        EXPECT_EQ(a.height, c.area.height);
        // Whole, inside the window, and the shape kept where there is room for it.
        EXPECT_GE(a.x, 0.0f);
        EXPECT_GE(a.y, 0.0f);
        EXPECT_LE(a.x + a.width, static_cast<float>(c.width));
        EXPECT_LE(a.y + a.height, static_cast<float>(c.height));
        if (!c.shape.IsAny() && a.width > 1.0f) {
            // The shape kept to the pixel (the side that is not the window's is rounded down).
            EXPECT_GE((a.height + 1.0f) / a.width, c.shape.minTall);
            EXPECT_LE(a.height / (a.width + 1.0f), c.shape.maxTall);
            // One side always meets the window's edge.
            EXPECT_TRUE(a.width == static_cast<float>(c.width) ||
                        a.height == static_cast<float>(c.height));
        }
    }
}

TEST(ScreenFitTest, MapsWindowPointsOntoTheScreenAndBack) {
    const ScreenFit fit(1200, 700, kPhone);
    EXPECT_FALSE(fit.fillsWindow());
    // The screen's lower-left corner is its origin.
    EXPECT_EQ(fit.ToScreen({403.0f, 0.0f}), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(fit.ToScreen({600.0f, 350.0f}), (Vec2{197.0f, 350.0f}));
    EXPECT_EQ(fit.ToWindow(fit.ToScreen({777.0f, 12.0f})), (Vec2{777.0f, 12.0f}));
    // The sky beside the screen is not on it.
    EXPECT_FALSE(fit.Contains({100.0f, 350.0f}));
    EXPECT_FALSE(fit.Contains({1100.0f, 350.0f}));
    EXPECT_TRUE(fit.Contains({403.0f, 350.0f}));
    EXPECT_TRUE(fit.Contains({796.0f, 699.0f}));

    EXPECT_TRUE(ScreenFit(540, 960, kPhone).fillsWindow());
    EXPECT_EQ(ScreenFit(540, 960, kPhone), ScreenFit(540, 960, ScreenShape::Any()));
    EXPECT_FALSE(ScreenFit(1200, 700, kPhone) == ScreenFit(1200, 700, ScreenShape::Any()));
}

}  // namespace
}  // namespace orbalune::engine
