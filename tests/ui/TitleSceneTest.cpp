#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/GameHarness.h"
#include "ui/BackgroundFill.h"
#include "ui/ObjectRotate.h"
#include "ui/TitleScene.h"
#include "ui/UIManager.h"

namespace orbalune {
namespace {

// The splash lasts 1.5 s plus 0.5 s whatever the build does; the title panel stays until the
// build reports done, however long that takes, then goes away for good.
TEST(TitleSceneTest, SplashThenGameSceneThenPanelUntilTheBuildIsDone) {
    engine::Runtime runtime;
    engine::Node root("Title");
    root.rect.emplace();
    auto& title = root.AddComponent<TitleScene>();
    title.runtime = &runtime;
    int loads = 0;
    bool built = false;
    float progress = 0.0f;
    bool finished = false;
    title.loadGameScene = [&] { ++loads; };
    title.loadingProgress = [&] { return progress; };
    title.loadingDone = [&] { return built; };
    title.onFinished = [&] { finished = true; };
    title.Build({1080.0f, 1920.0f});
    title.Begin();
    title.Begin();  // once only

    runtime.StepFrames(60);
    // Under the opaque splash the panel is not drawn at all; it shows once the splash moves.
    EXPECT_FALSE(title.titlePanel->activeSelf());
    runtime.StepFrames(59);  // just short of 2 s
    EXPECT_TRUE(title.titlePanel->activeSelf());
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(title.splash->activeSelf());
    runtime.StepFrames(2);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(title.splash->activeSelf());

    progress = 0.5f;
    runtime.StepFrames(600);  // a slow build
    ASSERT_NE(title.titlePanel, nullptr);
    EXPECT_TRUE(title.titlePanel->activeSelf());
    EXPECT_GT(title.gauge(), 0.3f);
    EXPECT_FALSE(finished);

    built = true;
    runtime.StepFrames(4);
    EXPECT_TRUE(finished);
    EXPECT_EQ(title.titlePanel, nullptr);
    EXPECT_EQ(root.FindChild("TitlePanel"), nullptr);
    EXPECT_EQ(loads, 1);
}

// The game scene's boot: the map placed, half a second, the board built behind the title
// panel, then the main window with the panel hidden, and a frame later the panel gone.
TEST(BootTest, TheMapIsPlacedThenHalfASecondThenTheBoardThenTheMainWindow) {
    test::LevelText level;
    level.rows = {test::CodeRow(11, "O-1-10x")};
    test::GameHarness h(level);
    HeadlessGame& game = h.game();
    UIManager& ui = game.scene->uiManager;
    engine::Node panel("TitlePanel");
    ui.titlePanel = &panel;
    const auto frame = [&game] { return game.runtime.time().frameCount(); };
    std::optional<std::int64_t> placed;
    std::optional<std::int64_t> destroyed;
    std::optional<std::int64_t> mainOpened;
    ui.levelScrollPosSet = [&] { placed = frame(); };
    ui.destroyTitlePanel = [&] {
        destroyed = frame();
        EXPECT_FALSE(panel.activeSelf()) << "hidden as the main window opens";
    };
    struct BuildStart final : engine::ILogSink {
        std::function<void()> seen;
        void Write(engine::LogLevel /*level*/, std::string_view line) override {
            if (line.find("Loading Start") != std::string_view::npos) {
                seen();
            }
        }
    } sink;
    std::optional<std::int64_t> built;
    sink.seen = [&] { built = frame(); };
    const engine::ScopedLogSink scoped(sink);
    game.scene->Start();
    EXPECT_TRUE(panel.activeSelf());
    for (int f = 0; f < 600 && !destroyed; ++f) {
        if (!mainOpened && !ui.windowHistory.empty()) {
            mainOpened = frame();
            EXPECT_EQ(ui.windowHistory.front(), "main");
            EXPECT_FALSE(game.scene->cellMaker.isLoading) << "the board first";
        }
        game.Step();
    }
    ASSERT_TRUE(placed && built && mainOpened && destroyed);
    EXPECT_NEAR(static_cast<double>(*built - *placed), 30.0, 1.0) << "half a second";
    EXPECT_GT(*mainOpened, *built);
    EXPECT_GE(*destroyed, *mainOpened);
    EXPECT_EQ(ui.titlePanel, nullptr);
    EXPECT_FALSE(ui.booting());
}

struct FillCase {
    const char* name;
    engine::Vec2 pixels;
    engine::Vec2 canvas;
    float resolutionScale;
    engine::Vec2 reference;  // the area covered, in reference units
    engine::Vec2 drawn;      // the picture, in canvas units
};

class BackgroundFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(BackgroundFillTest, CoversTheScreenInThePicturesOwnShape) {
    const FillCase& c = GetParam();
    engine::Node picture("Background");
    picture.rect.emplace();
    BackgroundFill fill;
    fill.backgroundImage = &picture;
    fill.SetResolution(c.pixels, c.canvas);
    EXPECT_FLOAT_EQ(fill.respectedRatio, 0.5625f);
    EXPECT_FLOAT_EQ(fill.deviceRatio, c.pixels.x / c.pixels.y);
    EXPECT_NEAR(fill.resolutionScale, c.resolutionScale, 1e-4);
    EXPECT_NEAR(fill.pictureSize.x, c.reference.x, 0.01);
    EXPECT_NEAR(fill.pictureSize.y, c.reference.y, 0.01);
    EXPECT_NEAR(picture.rect->sizeDelta.x, c.drawn.x, 0.5);
    EXPECT_NEAR(picture.rect->sizeDelta.y, c.drawn.y, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BackgroundFillTest,
    ::testing::Values(
        // 9:16 keeps the picture's own 720 x 1600, taller than the screen.
        FillCase{"NineBySixteen", {1080, 1920}, {1080, 1920}, 1.5f, {720, 1600}, {1080, 2400}},
        // 20:9 is exactly the picture's shape.
        FillCase{"TwentyByNine", {1080, 2400}, {1080, 2400}, 1.5f, {720, 1600}, {1080, 2400}},
        // A 3:4 tablet covers 960 x 1280; the picture keeps its shape across that width.
        FillCase{"Tablet", {1536, 2048}, {1080, 1440}, 1.6f, {960, 1280}, {1080, 2400}},
        // Taller than the picture: it grows until no edge is bare.
        FillCase{"VeryTall", {1080, 2700}, {1080, 2700}, 1.5f, {720, 1600}, {1215, 2700}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(BackgroundFillTest, AScreenWithoutASizeLeavesThePictureAlone) {
    engine::Node picture("Background");
    picture.rect.emplace();
    picture.rect->sizeDelta = {10.0f, 20.0f};
    BackgroundFill fill;
    fill.backgroundImage = &picture;
    fill.SetResolution({0.0f, 1920.0f}, {1080.0f, 1920.0f});
    EXPECT_EQ(picture.rect->sizeDelta, (engine::Vec2{10.0f, 20.0f}));
}

// Turns at its speed whatever the frame rate, stays within one turn, and starts over from the
// rotation it was made with each time it is shown.
TEST(ObjectRotateTest, TurnsWrapsAndStartsOverWhenShownAgain) {
    engine::Runtime runtime;
    engine::SceneManager scenes;
    scenes.AttachTo(runtime);
    engine::Node& root = scenes.persistentScene().AddRoot("Root");
    engine::Node& orbs = root.AddChild("Orbs");
    orbs.localRotation = 15.0f;
    auto& rotate = orbs.AddComponent<ObjectRotate>();
    EXPECT_FLOAT_EQ(rotate.iniRotation, 15.0f);
    runtime.StepFrames(60);
    EXPECT_NEAR(rotate.rotationEuler[2], -30.0f, 0.01);
    EXPECT_NEAR(orbs.localRotation, -30.0f, 0.01);
    runtime.StepFrames(60 * 12 - 60);  // 12 s: -360, then past it
    runtime.StepFrames(30);
    EXPECT_GE(rotate.rotationEuler[2], -360.0f);
    EXPECT_NEAR(rotate.rotationEuler[2], -15.0f, 0.05);

    orbs.SetActive(false);
    orbs.SetActive(true);
    EXPECT_FLOAT_EQ(rotate.rotationEuler[2], 0.0f);
    EXPECT_FLOAT_EQ(orbs.localRotation, 15.0f);
}

}  // namespace
}  // namespace orbalune
