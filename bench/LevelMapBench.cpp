// One scroll step of the level map with 1000 levels: the map moves by a frame's worth of a fast
// fling (60 canvas units), recycling the rows that leave the screen.

#include <benchmark/benchmark.h>

#include <functional>
#include <set>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "ui/MainScreen.h"
#include "ui/UIManager.h"

namespace {

using namespace orbalune;

void BM_LevelMapScrollStep(benchmark::State& state) {
    engine::MemoryPreferenceStore store;
    GameManager gameManager;
    UIManager uiManager;
    gameManager.preferenceStore = &store;
    gameManager.levelCount = 1000;
    for (int level = 1; level <= 1000; ++level) {
        gameManager.levelSummaries.emplace_back(level, level % 4, level % 7 == 0 ? 50 : 0, "x0000",
                                                level % 10 == 0 ? 1 : 0, std::set<int>{});
        store.Set(PrefKeys::ClearStarCount(level), level % 4);
    }
    store.Set(PrefKeys::kClearLevel, 400);
    engine::Node root("MainRoot");
    root.rect.emplace();
    root.rect->Stretch();
    auto& screen = root.AddComponent<MainScreen>();
    screen.gameManager = &gameManager;
    screen.uiManager = &uiManager;
    screen.Build({1080.0f, 1920.0f});

    const float step = static_cast<float>(state.range(0));
    const float limit = screen.ScrollLimit();
    float along = 0.0f;
    float dir = 1.0f;
    for (auto _ : state) {
        along += dir * step;
        if (along > limit || along < 0.0f) {
            dir = -dir;
            along += 2.0f * dir * step;
        }
        screen.scrollView->SetContentPosition(screen.scrollController.ContentPositionFor(along));
        screen.ScrollViewMovingCheck(1.0f / 60.0f);
        benchmark::DoNotOptimize(screen.scrollController.cells.front().dataIndex);
    }
    state.counters["rows"] = static_cast<double>(screen.scrollController.cells.size());
}
BENCHMARK(BM_LevelMapScrollStep)->Arg(60)->Arg(340)->Unit(benchmark::kMicrosecond);

}  // namespace
