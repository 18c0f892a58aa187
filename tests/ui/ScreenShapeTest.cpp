// Every screen of the game in windows of every shape: the phone-shaped screen the window shows
// (centred at the window's height, or width) holds every button and window whole, and the
// board is as large as on a portrait window of the same height.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ScreenFit.h"
#include "engine/scene/Button.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"
#include "game/GameHarness.h"
#include "ui/GameScreenShape.h"
#include "ui/MainScreen.h"
#include "ui/PlayScreenFixture.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace orbalune::test {
namespace {

struct WindowShape {
    const char* name;
    int width;
    int height;
};

constexpr WindowShape kShapes[] = {
    {"portrait 540x960", 540, 960},      {"landscape 1200x700", 1200, 700},
    {"maximised 1920x1080", 1920, 1080}, {"21:9 2560x1080", 2560, 1080},
    {"4:3 1024x768", 1024, 768},         {"square 800x800", 800, 800},
    {"tiny 160x120", 160, 120},          {"tall 400x1200", 400, 1200},
};

std::string PathOf(const engine::Node& node) {
    std::string path = node.name;
    for (const engine::Node* p = node.parent(); p != nullptr; p = p->parent()) {
        path = p->name + "/" + path;
    }
    return path;
}

bool UnderLevelMap(const engine::Node& node) {
    for (const engine::Node* p = &node; p != nullptr; p = p->parent()) {
        if (p->name == "LevelMap") {
            return true;  // the map scrolls its buttons past the edges by design
        }
    }
    return false;
}

// Every shown button under root lies whole on the screen (half a pixel of rounding allowed).
void ExpectButtonsOnScreen(const engine::Node& root, engine::Vec2 screen, const std::string& what) {
    std::vector<engine::Button*> buttons;
    root.GetComponentsInChildren(buttons);
    for (const engine::Button* b : buttons) {
        const engine::Node& n = b->node();
        if (!n.activeInHierarchy() || !n.rect || UnderLevelMap(n)) {
            continue;
        }
        const engine::Rect r = engine::WorldRect(n);
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.x + 0.5f &&
                    r.y + r.height <= screen.y + 0.5f && r.width > 0.0f && r.height > 0.0f)
            << what << ": " << PathOf(n) << " at (" << r.x << ", " << r.y << ") " << r.width
            << " x " << r.height << " on a screen of " << screen.x << " x " << screen.y;
    }
}

// Screen pixels of one world unit of the board at this screen size.
float BoardScale(GameHarness& h, engine::Vec2 screen) {
    h.ui().screenSize = screen;
    h.ui().ResolutionSet();
    return screen.y / (2.0f * h.ui().defaultCameraSize);
}

class ScreenShapeTest : public ::testing::TestWithParam<WindowShape> {};

TEST_P(ScreenShapeTest, EveryButtonAndWindowLiesOnTheScreenAndTheBoardKeepsItsSize) {
    const WindowShape& shape = GetParam();
    const engine::ScreenFit fit(shape.width, shape.height, GameScreenShape::kShape);
    const engine::Vec2 screen = fit.area().Size();
    ASSERT_GT(screen.x, 0.0f);

    GameHarness h(OneShotClearLevel());
    h.ui().screenSize = screen;
    ASSERT_TRUE(h.Start());
    h.Step(kOpenFrames);  // the start popup has slid away
    UIManager& ui = h.ui();
    ui.ResolutionSet();

    // The main screen on a canvas of its own, as the window has it.
    engine::Node mainRoot("MainScreenCanvas");
    auto& canvas = mainRoot.AddComponent<engine::Canvas>();
    canvas.SetScreenSize(screen);
    engine::Node& mainNode = mainRoot.AddChild("MainScreen");
    mainNode.rect.emplace();
    mainNode.rect->Stretch();
    auto& main = mainNode.AddComponent<MainScreen>();
    main.gameManager = &h.gm();
    main.uiManager = &ui;
    main.canvas = &canvas;
    main.Build(canvas.canvasSize());
    ExpectButtonsOnScreen(mainRoot, screen, "main screen");
    h.gm().levelCount = std::max(h.gm().levelCount, 1);  // no summary in the harness's folder
    main.missionWindow.MissionWindowOpen(1);
    ASSERT_TRUE(main.missionWindow.shown());
    ExpectButtonsOnScreen(*main.missionWindow.root, screen, "level start window");

    // The play screen, then every window over it, one at a time.
    ExpectButtonsOnScreen(*ui.canvas(), screen, "play screen");
    for (const auto& window : ui.windows()) {
        const bool was = window->shown();
        window->Snap(true);
        const engine::Rect panel = engine::WorldRect(*window->panel);
        EXPECT_TRUE(panel.x >= -0.5f && panel.y >= -0.5f &&
                    panel.x + panel.width <= screen.x + 0.5f &&
                    panel.y + panel.height <= screen.y + 0.5f)
            << "window " << window->name << " at (" << panel.x << ", " << panel.y << ") "
            << panel.width << " x " << panel.height;
        ExpectButtonsOnScreen(*window->root, screen, "window " + window->name);
        window->Snap(was);
    }

    // The launcher stands inside the camera's view.
    const float half = ui.defaultCameraSize;
    const float eye = h.game().scene->camera->WorldPosition().y;
    const float launcherY = h.shooter().ShooterPosition().y;
    EXPECT_LT(std::abs(launcherY - eye), half) << "launcher off the screen";

    // The board spans the screen's width, as large as on a 9:16 window of the window's height
    // (or width, for a window narrower than that).
    const float scale = BoardScale(h, screen);
    const auto gridWidth = static_cast<float>(h.gm().gridSizeX) + 0.7f;
    EXPECT_GE(gridWidth * scale, 0.99f * screen.x);
    const float portraitW = std::floor(
        std::min(static_cast<float>(shape.width), static_cast<float>(shape.height) * 9.0f / 16.0f));
    const engine::Vec2 portrait{portraitW, std::floor(portraitW * 16.0f / 9.0f)};
    EXPECT_GE(scale, 0.999f * BoardScale(h, portrait))
        << "the board is smaller than on a 9:16 window of the same height (or width)";
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<WindowShape>& param) {
                             std::string name = param.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return std::isalnum(static_cast<unsigned char>(c)) == 0;
                                 },
                                 '_');
                             return name;
                         });

}  // namespace
}  // namespace orbalune::test
