#include "engine/render/DamageTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbalune::engine {
namespace {

constexpr Vec2 kScreen{200.0f, 100.0f};

DrawCommand Box(float x, float y, float size = 10.0f) {
    DrawCommand c;
    c.kind = DrawKind::Rect;
    c.center = {x, y};
    c.size = {size, size};
    return c;
}

bool Covers(const Rect& area, const Rect& inner) {
    return area.x <= inner.x && area.y <= inner.y && area.x + area.width >= inner.x + inner.width &&
           area.y + area.height >= inner.y + inner.height;
}

TEST(DamageTracker, RepaintsOnlyWhatChanged) {
    DamageTracker tracker;
    const std::vector<DrawCommand> still{Box(20, 20), Box(150, 80)};
    std::vector<DrawCommand> moved = still;
    moved[1].center = {160.0f, 80.0f};

    // The first frame, and one asked to be whole, repaint the screen.
    auto area = tracker.Update(still, kScreen, false);
    ASSERT_TRUE(area);
    EXPECT_EQ(*area, (Rect{0, 0, kScreen.x, kScreen.y}));
    EXPECT_FALSE(tracker.Update(still, kScreen, false));  // nothing changed
    area = tracker.Update(still, kScreen, true);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->width, kScreen.x);

    // One box moves: its old and new places, not the still one.
    area = tracker.Update(moved, kScreen, false);
    ASSERT_TRUE(area);
    EXPECT_TRUE(Covers(*area, DamageTracker::PaintBounds(still[1])));
    EXPECT_TRUE(Covers(*area, DamageTracker::PaintBounds(moved[1])));
    EXPECT_FALSE(Overlap(*area, DamageTracker::PaintBounds(still[0])));

    // A command gone or added damages its place; a new screen size repaints it all.
    area = tracker.Update(std::vector{moved[0]}, kScreen, false);
    ASSERT_TRUE(area);
    EXPECT_TRUE(Covers(*area, DamageTracker::PaintBounds(moved[1])));
    area = tracker.Update(std::vector{moved[0]}, {300.0f, 100.0f}, false);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->width, 300.0f);
    // A change wholly off the screen paints nothing.
    tracker.Update(std::vector{Box(-50, -50)}, {300.0f, 100.0f}, false);
    EXPECT_FALSE(tracker.Update(std::vector{Box(-60, -50)}, {300.0f, 100.0f}, false));
}

TEST(DamageTracker, BoundsHoldTurnedBoxesAndTextPastItsBox) {
    DrawCommand turned = Box(50, 50, 20);
    turned.rotation = 45.0f;
    const Rect t = DamageTracker::PaintBounds(turned);
    EXPECT_GE(t.width, 28.0f);  // the diagonal of a 20-pixel square

    DrawCommand text;
    text.kind = DrawKind::Text;
    text.center = {100.0f, 50.0f};
    text.size = {20.0f, 10.0f};
    text.text = "a line much longer than its box";
    text.fontPixels = 10.0f;
    text.alignment = TextAlignment::MiddleLeft;
    const Rect b = DamageTracker::PaintBounds(text);
    // Left aligned, the line runs from the box's left edge up to a font size a byte.
    EXPECT_LE(b.x, 90.0f);
    EXPECT_GE(b.x + b.width, 90.0f + 10.0f * static_cast<float>(text.text.size()));
}

}  // namespace
}  // namespace orbalune::engine
