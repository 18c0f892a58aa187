#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/TitleScene.h"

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

}  // namespace
}  // namespace orbalune
