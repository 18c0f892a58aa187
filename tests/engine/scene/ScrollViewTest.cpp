#include "engine/scene/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace orbalune::engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A 1000-unit tall viewport at the canvas origin with 2000 units of content hung from its top:
// content y 0 shows the top end, 1000 the bottom end. The canvas scale is 1, so screen pixels
// and canvas units agree.
class Scroll : public ::testing::Test {
protected:
    SceneManager scenes;
    Node* view = nullptr;
    Node* content = nullptr;
    ScrollView* scroll = nullptr;

    void SetUp() override {
        scenes.SetScreenSize({1080.0f, 1920.0f});
        Node& canvas = scenes.persistentScene().AddRoot("Canvas");
        canvas.AddComponent<Canvas>();
        view = &canvas.AddChild("View");
        view->rect.emplace();
        view->rect->anchorMin = view->rect->anchorMax = view->rect->pivot = {0.0f, 0.0f};
        view->rect->sizeDelta = {1080.0f, 1000.0f};
        content = &view->AddChild("Content");
        content->rect.emplace();
        content->rect->anchorMin = {0.0f, 1.0f};
        content->rect->anchorMax = {1.0f, 1.0f};
        content->rect->pivot = {0.5f, 1.0f};
        content->rect->sizeDelta = {0.0f, 2000.0f};
        scroll = &view->AddComponent<ScrollView>();
        scroll->content = content;
    }
    [[nodiscard]] float Y() const { return content->rect->anchoredPosition.y; }
    void Drag(float fromY, float toY) {
        scroll->OnBeginDrag({0, {500.0f, fromY}, {}, {500.0f, fromY}});
        scroll->OnDrag({0, {500.0f, toY}, {}, {500.0f, fromY}});
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            scroll->Step(kDt);
        }
    }
};

TEST_F(Scroll, ClampedNeverLeavesTheEnds) {
    scroll->movementType = ScrollView::MovementType::Clamped;
    Drag(500.0f, 200.0f);  // pull the top end down
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    Drag(200.0f, 1700.0f);  // push far past the bottom end
    EXPECT_FLOAT_EQ(Y(), 1000.0f);
    scroll->OnEndDrag({});

    scroll->scrollSensitivity = 300.0f;
    scroll->OnScroll({{}, {0.0f, 1.0f}});  // wheel up: toward the top end
    EXPECT_FLOAT_EQ(Y(), 700.0f);
    for (int i = 0; i < 5; ++i) {
        scroll->OnScroll({{}, {0.0f, 1.0f}});
    }
    EXPECT_FLOAT_EQ(Y(), 0.0f);

    // A fling into the end stops there, its speed gone.
    content->rect->anchoredPosition.y = 900.0f;
    scroll->SetVelocity({0.0f, 3000.0f});
    Run(10);
    EXPECT_FLOAT_EQ(Y(), 1000.0f);
    EXPECT_EQ(scroll->velocity(), Vec2{});
}

TEST_F(Scroll, ElasticGivesLessThanThePullAndSpringsBack) {
    Drag(500.0f, 200.0f);
    // 300 past the end shows as 300 * 0.55 / 1000 of rubber: about 142.
    EXPECT_NEAR(Y(), -141.6f, 0.1f);
    scroll->OnEndDrag({});
    Run(60);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    Run(60);
    // Settled, not creeping: no more moves are reported.
    EXPECT_NEAR(Y(), 0.0f, 1e-4f);
    int moves = 0;
    scroll->onValueChanged.AddListener([&moves](Vec2) { ++moves; });
    Run(10);
    EXPECT_EQ(moves, 0);
}

TEST_F(Scroll, FlingSlowsDownAndStops) {
    content->rect->anchoredPosition.y = 100.0f;
    scroll->SetVelocity({0.0f, 600.0f});
    Run(1);
    const float early = scroll->velocity().y;
    EXPECT_GT(Y(), 100.0f);
    EXPECT_LT(early, 600.0f);
    Run(59);
    // After a second the speed is the deceleration rate's share of what it was.
    EXPECT_NEAR(scroll->velocity().y, 600.0f * 0.135f, 1.0f);
    Run(600);
    EXPECT_EQ(scroll->velocity(), Vec2{});
    const float rest = Y();
    Run(10);
    EXPECT_FLOAT_EQ(Y(), rest);
    EXPECT_LT(rest, 1000.0f);
}

TEST_F(Scroll, DragBuildsSpeedThatCarriesOnAfterRelease) {
    scroll->OnBeginDrag({0, {500.0f, 500.0f}, {}, {500.0f, 500.0f}});
    for (int i = 1; i <= 20; ++i) {
        scroll->OnDrag({0, {500.0f, 500.0f + 10.0f * static_cast<float>(i)}, {}, {}});
        scroll->Step(kDt);
    }
    scroll->OnEndDrag({});
    EXPECT_GT(scroll->velocity().y, 400.0f);  // towards 600 units per second
    const float released = Y();
    Run(5);
    EXPECT_GT(Y(), released);
}

TEST_F(Scroll, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-5f);
    Vec2 reported{-1.0f, -1.0f};
    scroll->onValueChanged.AddListener([&reported](Vec2 p) { reported = p; });
    scroll->SetNormalizedPosition({0.0f, 0.25f});
    EXPECT_NEAR(Y(), 750.0f, 1e-3f);
    EXPECT_NEAR(reported.y, 0.25f, 1e-5f);
    scroll->SetContentPosition({0.0f, 1000.0f});
    EXPECT_NEAR(reported.y, 0.0f, 1e-5f);
}

TEST_F(Scroll, ContentShorterThanTheViewStaysAtItsTop) {
    scroll->movementType = ScrollView::MovementType::Clamped;
    content->rect->sizeDelta.y = 400.0f;
    Drag(500.0f, 800.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    Drag(500.0f, 100.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

}  // namespace
}  // namespace orbalune::engine
