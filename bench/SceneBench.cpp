#include <benchmark/benchmark.h>

#include <string>

#include "engine/Time.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/Button.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScrollView.h"

namespace {

using namespace orbalune::engine;

// A game-sized UI: 40 windows of 25 buttons with a label each, the top window hidden except
// the first, over a full-screen backdrop.
struct BigUi {
    SceneManager scenes;
    InputRouter router{scenes};
    int clicks = 0;

    BigUi() {
        scenes.SetScreenSize({1080.0f, 2340.0f});
        Node& canvas = scenes.persistentScene().AddRoot("Canvas");
        canvas.AddComponent<Canvas>();
        Node& back = canvas.AddChild("Backdrop");
        back.rect.emplace();
        back.rect->Stretch();
        back.AddComponent<Image>();
        for (int w = 0; w < 40; ++w) {
            Node& window = canvas.AddChild("Window" + std::to_string(w));
            window.rect.emplace();
            window.rect->Stretch({40.0f, 200.0f}, {40.0f, 200.0f});
            window.SetActive(w == 0 || w % 4 == 1);
            for (int b = 0; b < 25; ++b) {
                Node& n = window.AddChild("Button" + std::to_string(b));
                n.rect.emplace();
                n.rect->anchorMin = n.rect->anchorMax = {0.1f + 0.2f * static_cast<float>(b % 5),
                                                         0.1f + 0.2f * static_cast<float>(b / 5)};
                n.rect->sizeDelta = {150.0f, 150.0f};
                Button& button = n.AddComponent<Button>();
                if (w == 0) {
                    button.onClick.AddListener([this] { ++clicks; });
                }
                Node& label = n.AddChild("Label");
                label.rect.emplace();
                label.rect->Stretch();
                label.text.emplace();
            }
        }
        // Window 0 on top, so taps land on its buttons.
        canvas.FindChild("Window0")->SetAsLastSibling();
    }
};

void BM_RaycastBigUi(benchmark::State& state) {
    BigUi ui;
    const Vec2 p{1080.0f * 0.1f + 30.0f, 200.0f + 1940.0f * 0.1f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui.router.RaycastTarget(p));
    }
}
BENCHMARK(BM_RaycastBigUi);

void BM_TapBigUi(benchmark::State& state) {
    BigUi ui;
    const Vec2 p{1080.0f * 0.1f + 30.0f, 200.0f + 1940.0f * 0.1f};
    for (auto _ : state) {
        ui.router.PointerDown(p);
        ui.router.PointerUp(p);
    }
    if (ui.clicks == 0) {
        state.SkipWithError("taps did not reach the button");
    }
}
BENCHMARK(BM_TapBigUi);

// Pools as the board builds them: 5000 nodes, most hidden, a few scroll views that update.
void BM_FrameWalkPools(benchmark::State& state) {
    SceneManager scenes;
    Scene& s = scenes.persistentScene();
    Node& effects = s.AddRoot("effectBox");
    for (int i = 0; i < 5000; ++i) {
        Node& n = effects.AddChild("fx");
        n.sprite.emplace();
        n.SetActive(i % 5 == 0);
    }
    for (int i = 0; i < 8; ++i) {
        s.AddRoot("list").AddComponent<ScrollView>();
    }
    Time time;
    for (auto _ : state) {
        time.Advance();
        scenes.Update(time);
        scenes.LateUpdate(time);
    }
}
BENCHMARK(BM_FrameWalkPools);

// Taking a pooled effect: show it, hide it again.
void BM_ShowHidePooledNode(benchmark::State& state) {
    Node root("pool");
    Node& fx = root.AddChild("fx");
    fx.AddChild("particles").particles.emplace();
    fx.AddComponent<Image>();
    for (auto _ : state) {
        fx.SetActive(false);
        fx.SetActive(true);
    }
}
BENCHMARK(BM_ShowHidePooledNode);

// One frame's draw list: the large UI over a board of 2100 cells with two sprites each.
void BM_DrawListBoardAndUi(benchmark::State& state) {
    BigUi ui;
    Scene& s = ui.scenes.persistentScene();
    s.AddRoot("Main Camera").AddComponent<Camera>();
    Node& grid = s.AddRoot("grid");
    for (int i = 0; i < 2100; ++i) {
        Node& cell = grid.AddChild("CELL");
        cell.localPosition = {static_cast<float>(i % 21), -0.866f * static_cast<float>(i / 21)};
        cell.AddChild("ball").sprite.emplace();
        cell.AddChild("special").sprite.emplace().sortingOrder = 1;
    }
    DrawList list;
    for (auto _ : state) {
        list.Collect(ui.scenes, {1080.0f, 2340.0f});
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_DrawListBoardAndUi);

void BM_WorldPositionDepth6(benchmark::State& state) {
    Node root("root");
    Node* n = &root;
    for (int i = 0; i < 6; ++i) {
        n = &n->AddChild("level");
        n->localPosition = {1.0f, 0.5f};
        n->localRotation = 10.0f;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(n->WorldPosition());
    }
}
BENCHMARK(BM_WorldPositionDepth6);

}  // namespace
