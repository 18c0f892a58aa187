#include "editor/EditorScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorDriver.h"
#include "editor/EditorGridView.h"
#include "editor/EditorManager.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Image.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Toggle.h"
#include "engine/scene/Widget.h"

namespace orbalune {
namespace {

using test::EditorDriver;

constexpr engine::Vec2 kDesktop{1600.0f, 900.0f};

EditorField ValueField(int index) {
    return static_cast<EditorField>(static_cast<int>(EditorField::Value0) + index);
}

// A level of one row with a few bubbles at the top, valid to save.
std::string LevelText(int level, int width, int height) {
    std::string cells;
    for (int i = 0; i < width * height; ++i) {
        cells += (i == 0 ? "" : ";");
        cells += i < width ? "O-1-10x" : "X-1-10x";
    }
    return "LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
           "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE,GRID_X,"
           "GRID_Y,MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT\n" +
           std::to_string(level) + "," + cells + ",30,x,0,100,200,300,400,0,x0000,OOOOO,0,1," +
           std::to_string(width) + "," + std::to_string(height) + ",0,0,0,0\n";
}

// The editor screen over the driver's editor, with a scene manager and an input router on the
// same runtime and no platform: the pointer and keys go in as the window would send them.
class EditorScreenTest : public ::testing::Test {
protected:
    EditorDriver d;
    engine::SceneManager scenes;
    engine::InputRouter router{scenes};
    std::unique_ptr<EditorScreen> screen;

    void Open(engine::Vec2 size = kDesktop, int level = 1) {
        scenes.SetScreenSize(size);
        scenes.AttachTo(d.runtime());
        router.AttachTo(d.runtime());
        d.WriteLevel(level, LevelText(level, 11, 90));
        screen = std::make_unique<EditorScreen>(d.runtime(), scenes, router, *d);
        EditorStatic::testLevel = level;
        d->Start();
        Settle();
    }
    void TearDown() override { screen.reset(); }

    void Settle() {
        for (int frame = 0; frame < EditorDriver::kSettleFrames && d.Pending(); ++frame) {
            d.runtime().Step();
        }
        d.runtime().StepFrames(2);
    }

    [[nodiscard]] engine::Node& Named(const std::string& path) const {
        engine::Node* node = screen->canvasNode().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node != nullptr ? *node : screen->canvasNode();
    }
    // A node's centre in screen pixels.
    [[nodiscard]] static engine::Vec2 Centre(const engine::Node& node) {
        return node.TransformPoint(node.LocalRect().Center());
    }
    void Tap(engine::Vec2 at) {
        router.PointerMove(at);
        router.PointerDown(at);
        d.runtime().Step();
        router.PointerUp(at);
        d.runtime().Step();
    }
    void Tap(const std::string& path) { Tap(Centre(Named(path))); }

    [[nodiscard]] engine::Vec2 OnScreen(int cell) {
        return screen->gridView().camera().WorldToScreen(d->cellMaker.CellWorld(cell),
                                                         scenes.screenSize());
    }
};

TEST_F(EditorScreenTest, ToolAndPaletteTapsThenAPressPaintsTheCellUnderThePointer) {
    Open();
    ASSERT_TRUE(d->started);
    ASSERT_EQ(d->cellControlPool.size(), 11u * 90u);

    Tap("Left/Palette/Tool_Bucket");
    EXPECT_EQ(d->currentTool, DrawingTool::BUCKET);
    Tap("Left/Palette/Tool_Pen");
    EXPECT_EQ(d->currentTool, DrawingTool::PEN);
    Tap("Left/Palette/Color0_3");
    EXPECT_EQ(d->colorToggle0, 3);
    EXPECT_EQ(d->colorNumber_0, 3);
    // The toggles show the editor's state, not their own.
    auto* sky = Named("Left/Palette/Color0_3").GetComponent<engine::Toggle>();
    auto* red = Named("Left/Palette/Color0_0").GetComponent<engine::Toggle>();
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(sky->isOn());
    EXPECT_FALSE(red->isOn());

    // Row 3, column 6: empty in the file, on screen inside the grid area.
    const int cell = 2 * 11 + 5;
    const engine::Vec2 at = OnScreen(cell);
    ASSERT_TRUE(screen->GridArea().Contains(at));
    EXPECT_EQ(router.RaycastTarget(at), nullptr);
    EXPECT_EQ(d->cellData[cell], "X-1-10x");
    Tap(at);
    EXPECT_EQ(d->cellData[cell], "O-1-13x");
    EXPECT_TRUE(d->cellControlPool[cell].BubbleOn);
    EXPECT_TRUE(d->levelEdit);

    // The right button erases; a press over a panel never paints.
    router.PointerMove(at);
    router.SecondaryButton(at, true);
    d.runtime().Step();
    router.SecondaryButton(at, false);
    d.runtime().Step();
    EXPECT_EQ(d->cellData[cell], "X-1-10x");
    const engine::Vec2 panel = Centre(Named("Left/Palette/Below/CountLabel_0"));
    EXPECT_NE(router.RaycastTarget(panel), nullptr);
    Tap(panel);
    EXPECT_EQ(d->cellData[cell], "X-1-10x");
}

// A click quicker than a frame (down and up between two frames) still paints, and so does a
// quick right click erase.
TEST_F(EditorScreenTest, ClicksQuickerThanAFramePaintAndErase) {
    Open();
    const int cell = 4 * 11 + 3;
    const engine::Vec2 at = OnScreen(cell);
    router.PointerMove(at);
    d.runtime().Step();
    router.PointerDown(at);
    router.PointerUp(at);
    d.runtime().StepFrames(2);
    EXPECT_EQ(d->cellData[cell], "O-1-10x");
    router.SecondaryButton(at, true);
    router.SecondaryButton(at, false);
    d.runtime().StepFrames(2);
    EXPECT_EQ(d->cellData[cell], "X-1-10x");
}

// A press on a panel whose drag reaches the grid before the next frame looks is still a press
// on the panel: nothing is painted, then or later in the drag.
TEST_F(EditorScreenTest, APressOnAPanelDraggedOntoTheGridWithinAFramePaintsNothing) {
    Open();
    const int cell = 6 * 11 + 4;
    const engine::Vec2 panel = Centre(Named("Left/Palette/Below/CountLabel_0"));
    const engine::Vec2 at = OnScreen(cell);
    router.PointerMove(panel);
    d.runtime().Step();
    router.PointerDown(panel);
    router.PointerMove(at);
    d.runtime().Step();
    router.PointerMove(OnScreen(cell + 1));
    d.runtime().Step();
    router.PointerUp(OnScreen(cell + 1));
    d.runtime().StepFrames(2);
    EXPECT_EQ(d->cellData[cell], "X-1-10x");
    EXPECT_EQ(d->cellData[cell + 1], "X-1-10x");
    EXPECT_FALSE(d->levelEdit);
    // a press on the grid itself still paints
    Tap(at);
    EXPECT_EQ(d->cellData[cell], "O-1-10x");
}

// A drag faster than the frames (the pointer jumps several cells between two of them) paints,
// and erases, every cell on its way.
TEST_F(EditorScreenTest, AFastDragLeavesNoGaps) {
    Open();
    const int row = 5 * 11;
    router.PointerMove(OnScreen(row + 1));
    d.runtime().Step();
    router.PointerDown(OnScreen(row + 1));
    d.runtime().Step();
    router.PointerMove(OnScreen(row + 9));
    d.runtime().Step();
    router.PointerUp(OnScreen(row + 9));
    d.runtime().StepFrames(2);
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(d->cellData[static_cast<std::size_t>(row + c)], "O-1-10x") << c;
    }
    EXPECT_EQ(d->cellData[static_cast<std::size_t>(row)], "X-1-10x");
    EXPECT_EQ(d->cellData[static_cast<std::size_t>(row + 10)], "X-1-10x");

    router.PointerMove(OnScreen(row + 2));
    d.runtime().Step();
    router.SecondaryButton(OnScreen(row + 2), true);
    d.runtime().Step();
    router.PointerMove(OnScreen(row + 8));
    d.runtime().Step();
    router.SecondaryButton(OnScreen(row + 8), false);
    d.runtime().StepFrames(2);
    for (int c = 2; c <= 8; ++c) {
        EXPECT_EQ(d->cellData[static_cast<std::size_t>(row + c)], "X-1-10x") << c;
    }
    EXPECT_EQ(d->cellData[static_cast<std::size_t>(row + 9)], "O-1-10x");
}

TEST_F(EditorScreenTest, TypingIntoAFieldKeepsTheKeysFromTheToolsAndEnterLoads) {
    Open();
    d.WriteLevel(7, LevelText(7, 11, 90));
    Tap("TopBar/TargetLevel");
    auto* field = Named("TopBar/TargetLevel").GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(d->focused, EditorField::TargetLevel);
    while (!field->text().empty()) {
        router.KeyDown(engine::Key::Backspace);
        router.KeyUp(engine::Key::Backspace);
    }
    // W in a field is a letter the field refuses, not the bucket.
    router.KeyDown(engine::Key::W);
    router.TextInput("w7");
    router.KeyUp(engine::Key::W);
    d.runtime().Step();
    EXPECT_EQ(d->currentTool, DrawingTool::PEN);
    EXPECT_EQ(field->text(), "7");
    EXPECT_EQ(d->targetLevelField, "7");

    router.KeyDown(engine::Key::Enter);
    router.KeyUp(engine::Key::Enter);
    Settle();
    EXPECT_EQ(d->level, 7);
    EXPECT_EQ(d->focused, EditorField::None);
    EXPECT_FALSE(field->isFocused());

    // Out of the field the same key picks the tool.
    router.KeyDown(engine::Key::W);
    router.KeyUp(engine::Key::W);
    d.runtime().Step();
    EXPECT_EQ(d->currentTool, DrawingTool::BUCKET);
}

TEST_F(EditorScreenTest, TabWalksTheValueFieldsThroughTheEditor) {
    Open();
    Tap("Right/Values/Value_1");
    EXPECT_EQ(d->focused, ValueField(1));
    router.TextInput("5");
    router.KeyDown(engine::Key::Tab);
    router.KeyUp(engine::Key::Tab);
    d.runtime().Step();
    auto* next = Named("Right/Values/Value_2").GetComponent<engine::InputField>();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isFocused());
    EXPECT_EQ(d->focused, ValueField(2));
    // The field left behind handed its text to the editor.
    EXPECT_EQ(d->values.dataInputField[1], "305");
}

// Every picture, text and control lies inside the canvas, whatever the window's shape.
class EditorScreenLayout : public EditorScreenTest,
                           public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(EditorScreenLayout, NoWidgetLiesOutsideTheCanvas) {
    Open(GetParam());
    const engine::Vec2 size = GetParam();
    const engine::Node& tooltip = Named("Tooltip");
    std::vector<std::string> outside;
    screen->canvasNode().VisitWhile(
        [&](const engine::Node& n) {
            // The hover text goes where the pointer is; it is kept inside when shown.
            for (const engine::Node* up = &n; up != nullptr; up = up->parent()) {
                if (up == &tooltip) {
                    return true;
                }
            }
            const bool drawn = n.text.has_value() || n.GetComponent<engine::Image>() != nullptr ||
                               n.GetComponent<engine::Widget>() != nullptr;
            if (!drawn || !n.rect) {
                return true;
            }
            const engine::Rect r = n.LocalRect();
            for (const engine::Vec2 corner : {r.Min(), r.Max()}) {
                const engine::Vec2 p = n.TransformPoint(corner);
                if (p.x < -0.5f || p.y < -0.5f || p.x > size.x + 0.5f || p.y > size.y + 0.5f) {
                    outside.push_back(n.name + " at " + std::to_string(p.x) + ", " +
                                      std::to_string(p.y));
                    return true;
                }
            }
            return true;
        },
        true);
    EXPECT_TRUE(outside.empty()) << outside.size() << " outside, first: " << outside.front();
    const engine::Rect area = screen->GridArea();
    EXPECT_GT(area.width, 200.0f);
    EXPECT_GT(area.height, 200.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, EditorScreenLayout,
                         ::testing::Values(engine::Vec2{1600.0f, 900.0f},
                                           engine::Vec2{1280.0f, 720.0f},
                                           engine::Vec2{1920.0f, 1080.0f},
                                           engine::Vec2{900.0f, 1600.0f}),
                         [](const auto& window) {
                             return std::to_string(static_cast<int>(window.param.x)) + "x" +
                                    std::to_string(static_cast<int>(window.param.y));
                         });

// The grid view gives nodes only to what the camera shows, and past a few pixels a cell the
// bubble alone.
TEST_F(EditorScreenTest, GridViewMakesNodesForTheVisibleCellsOnly) {
    Open();
    const std::size_t small = screen->gridView().shownCells();
    EXPECT_GT(small, 0u);
    EXPECT_LT(small, d->cellControlPool.size());
    EXPECT_GE(screen->gridView().cellPixels(), EditorGridView::kDetailPixels);

    d.Resize(256, 256);
    Settle();
    ASSERT_EQ(d->cellControlPool.size(), 256u * 256u);
    EXPECT_LT(screen->gridView().cellPixels(), EditorGridView::kDetailPixels);
    // Empty cells draw nothing that small, painted ones their bubble: ten rows of thirty
    // beside the top row the level brought, all in view as the whole width shows.
    for (int row = 0; row < 10; ++row) {
        for (int column = 113; column < 143; ++column) {
            d->SetCell(row * 256 + column, "O-1-12x");
        }
    }
    d.runtime().StepFrames(2);
    std::size_t filled = 0;
    for (const CellControl_Editor& c : d->cellControlPool) {
        filled += c.BubbleOn ? 1 : 0;
    }
    EXPECT_EQ(filled, 311u);
    EXPECT_EQ(screen->gridView().shownCells(), filled);
    EXPECT_LT(screen->gridView().nodeCount(), 2000u);
}

}  // namespace
}  // namespace orbalune
