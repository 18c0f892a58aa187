/*
 * Lays out UI nodes under a canvas for several screen sizes and compares their world rectangles,
 * in pixels, with values worked out by hand. SetScreenSize on the SceneManager gives the canvas
 * its scale factor and its size in canvas units; the children are then placed by anchors, pivot
 * and size against their parent, and WorldRect turns the result into pixels with y growing
 * upwards. Most tests share the tree that Screen builds and differ in the screen size and in
 * whether width or height sets the scale.
 */
#include <gtest/gtest.h>

#include "engine/scene/Canvas.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace orbalune::engine {
namespace {

// A canvas with a top bar stretched across the top, a button anchored to the lower right and
// a centred fixed-size window.
struct Screen {
    // Owns the nodes; the pointers below lead into its persistent scene and are good as long as it
    // lives.
    SceneManager scenes;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
    Node* topBar = nullptr;
    Node* corner = nullptr;
    Node* window = nullptr;

    // A match of 0 scales by the screen's width, 1 by its height, and values between blend the
    // two.
    explicit Screen(float match) {
        Scene& s = scenes.persistentScene();
        canvasNode = &s.AddRoot("Canvas");
        canvas = &canvasNode->AddComponent<Canvas>();
        canvas->matchWidthOrHeight = match;

        topBar = &canvasNode->AddChild("TopBar");
        topBar->rect.emplace();
        // The anchors span the full width, so a sizeDelta x of 0 means as wide as the canvas.
        // Vertically they meet at the top edge, where y is the plain height, and the pivot there
        // makes the bar hang down.
        topBar->rect->anchorMin = {0.0f, 1.0f};
        topBar->rect->anchorMax = {1.0f, 1.0f};
        topBar->rect->pivot = {0.5f, 1.0f};
        topBar->rect->sizeDelta = {0.0f, 200.0f};

        corner = &canvasNode->AddChild("Corner");
        corner->rect.emplace();
        // Anchor and pivot are both the lower right corner, so anchoredPosition is simply the
        // margin: 20 in from the right and 20 up.
        corner->rect->anchorMin = corner->rect->anchorMax = {1.0f, 0.0f};
        corner->rect->pivot = {1.0f, 0.0f};
        corner->rect->anchoredPosition = {-20.0f, 20.0f};
        corner->rect->sizeDelta = {100.0f, 100.0f};

        window = &canvasNode->AddChild("Window");
        window->rect.emplace();
        window->rect->sizeDelta = {800.0f, 600.0f};
    }
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST(Layout, ScaleFactorBlendsWidthAndHeightOnALogScale) {
    const Vec2 ref{1080.0f, 1920.0f};
    // The width ratio is 540 / 1080 = 0.5 and the height ratio 1200 / 1920 = 0.625. In the blended
    // case further down the ratios are 1 and 2, whose geometric mean is the square root of 2.
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({540.0f, 1200.0f}, ref, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({540.0f, 1200.0f}, ref, 1.0f), 0.625f);
    // Halfway in log space: the geometric mean.
    EXPECT_NEAR(Canvas::ScaleFactorFor({1080.0f, 3840.0f}, ref, 0.5f), 1.41421f, 1e-4f);
    // A screen without width has no usable ratio; the factor falls back to 1 instead of becoming
    // 0.
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({0.0f, 100.0f}, ref, 0.0f), 1.0f);
}

TEST(Layout, TallPhoneMatchedOnWidthGainsHeight) {
    Screen s(0.0f);
    s.scenes.SetScreenSize({1080.0f, 2340.0f});  // 19.5:9
    EXPECT_FLOAT_EQ(s.canvas->scaleFactor(), 1.0f);
    EXPECT_NEAR(s.canvas->canvasSize().y, 2340.0f, 0.01f);
    // The extra height moves things without resizing them: the bar starts at 2340 - 200, the
    // corner button at 1080 - 20 - 100, and the window at (1080 - 800) / 2 and (2340 - 600) / 2.
    ExpectRect(WorldRect(*s.topBar), 0.0f, 2140.0f, 1080.0f, 200.0f);
    ExpectRect(WorldRect(*s.corner), 960.0f, 20.0f, 100.0f, 100.0f);
    ExpectRect(WorldRect(*s.window), 140.0f, 870.0f, 800.0f, 600.0f);

    // Same shape at a lower resolution: everything scales with it.
    s.scenes.SetScreenSize({540.0f, 1170.0f});
    ExpectRect(WorldRect(*s.topBar), 0.0f, 1070.0f, 540.0f, 100.0f);
    ExpectRect(WorldRect(*s.corner), 480.0f, 10.0f, 50.0f, 50.0f);
}

TEST(Layout, WideScreenMatchedOnHeightGainsWidth) {
    Screen s(1.0f);
    s.scenes.SetScreenSize({1920.0f, 1080.0f});
    // k is 0.5625, so the 200-unit bar is 112.5 pixels tall. The 120 used for the corner is its
    // 100 width plus the margin of 20.
    const float k = 1080.0f / 1920.0f;
    EXPECT_FLOAT_EQ(s.canvas->scaleFactor(), k);
    // The canvas is 1920 units tall and 3413 wide.
    EXPECT_NEAR(s.canvas->canvasSize().x, 1920.0f / k, 0.1f);
    ExpectRect(WorldRect(*s.topBar), 0.0f, 1080.0f - 200.0f * k, 1920.0f, 200.0f * k);
    ExpectRect(WorldRect(*s.corner), 1920.0f - 120.0f * k, 20.0f * k, 100.0f * k, 100.0f * k);
    ExpectRect(WorldRect(*s.window), 960.0f - 400.0f * k, 540.0f - 300.0f * k, 800.0f * k,
               600.0f * k);
}

TEST(Layout, NestedStretchWithMarginsScaleAndTurn) {
    Screen s(0.0f);
    s.scenes.SetScreenSize({1080.0f, 1920.0f});
    Node& inner = s.window->AddChild("Inner");
    inner.rect.emplace();
    // The first pair is the left and bottom margin, the second the right and top one. The window
    // starts at (140, 660), so the inner box starts at (150, 680) and measures 800 - 10 - 30 by
    // 600 - 20 - 40.
    inner.rect->Stretch({10.0f, 20.0f}, {30.0f, 40.0f});
    ExpectRect(WorldRect(inner), 150.0f, 680.0f, 760.0f, 540.0f);
    EXPECT_NEAR(inner.rect->OffsetMin().x, 10.0f, 1e-4f);
    // OffsetMax is measured from the parent's upper right corner, so a top margin comes out
    // negative.
    EXPECT_NEAR(inner.rect->OffsetMax().y, -40.0f, 1e-4f);

    // A scale pop grows the window about its pivot, and its children with it.
    s.window->localScale = {2.0f, 2.0f};
    ExpectRect(WorldRect(*s.window), -260.0f, 360.0f, 1600.0f, 1200.0f);
    // The window began at x 140 before the scale, so this hit shows that the test uses the scaled
    // box.
    EXPECT_TRUE(ContainsWorldPoint(*s.window, {-250.0f, 400.0f}));

    // A quarter turn swaps the box's sides.
    s.window->localScale = {1.0f, 1.0f};
    s.window->localRotation = 90.0f;
    ExpectRect(WorldRect(*s.window), 240.0f, 560.0f, 600.0f, 800.0f);
    // 340 above the centre at (540, 960): inside the turned box, which reaches 400 up, but outside
    // the upright one, which reaches 300. The next point, 360 to the right, is the reverse.
    EXPECT_TRUE(ContainsWorldPoint(*s.window, {540.0f, 1300.0f}));
    EXPECT_FALSE(ContainsWorldPoint(*s.window, {900.0f, 960.0f}));
}

TEST(Layout, CanvasInsideACanvasIsLaidOutLikeAnyNode) {
    Screen s(0.0f);
    s.scenes.SetScreenSize({540.0f, 960.0f});
    Node& inner = s.window->AddChild("Inner");
    inner.rect.emplace();
    inner.rect->Stretch();
    inner.AddComponent<Canvas>().sortingOrder = 3;
    // Sets the size again, now that the inner canvas exists, so that the layout runs with both in
    // place.
    s.scenes.SetScreenSize({540.0f, 960.0f});
    // A canvas at the root would fill the 540 x 960 screen. This one keeps to its window, 800 x
    // 600 at scale 0.5.
    ExpectRect(WorldRect(inner), WorldRect(*s.window).x, WorldRect(*s.window).y, 400.0f, 300.0f);
}

TEST(Layout, CanvasMadeAfterTheScreenSizeTakesIt) {
    SceneManager scenes;
    scenes.SetScreenSize({720.0f, 1280.0f});
    Node& n = scenes.persistentScene().AddRoot("Late");
    const Canvas& c = n.AddComponent<Canvas>();
    // The size was set before the canvas existed and isn't set again. Width and height both give 2
    // / 3 here, so the match setting has no influence.
    EXPECT_FLOAT_EQ(c.scaleFactor(), 720.0f / 1080.0f);
    ExpectRect(WorldRect(n), 0.0f, 0.0f, 720.0f, 1280.0f);
}

}  // namespace
}  // namespace orbalune::engine
