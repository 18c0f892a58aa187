#include <benchmark/benchmark.h>

#include <optional>
#include <string_view>

#include "engine/render/RenderList.h"
#include "engine/render/ShowcaseScene.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace orbalune::engine;

std::optional<PictureInfo> Bubbles(std::string_view /*key*/) {
    return PictureInfo{{128.0f, 128.0f}, {0.5f, 0.5f}};
}

// The busiest play screen: the full 11 x 100 board (most of it off screen and culled), 200
// falling bubbles, 400 score labels and four bursts, collected and resolved into commands.
void BM_RenderListBusyPlayScreen(benchmark::State& state) {
    SceneManager scenes;
    scenes.SetScreenSize({1080.0f, 1920.0f});
    ShowcaseScene showcase(scenes.persistentScene(), ShowcaseOptions{});
    RenderList list;
    const PictureLookup lookup = Bubbles;
    double t = 0.0;
    for (auto _ : state) {
        t += 1.0 / 60.0;
        showcase.Animate(t);
        list.Build(scenes, {1080.0f, 1920.0f}, t, lookup);
        benchmark::DoNotOptimize(list.commands().data());
    }
    state.counters["commands"] = static_cast<double>(list.stats().commands);
    state.counters["culled"] = static_cast<double>(list.stats().culled);
    state.counters["items"] = static_cast<double>(list.stats().items);
}
BENCHMARK(BM_RenderListBusyPlayScreen)->Unit(benchmark::kMicrosecond);

// The walk alone, nothing moving: what a still frame of the play screen costs to list.
void BM_RenderListStillFrame(benchmark::State& state) {
    SceneManager scenes;
    ShowcaseScene showcase(scenes.persistentScene(), ShowcaseOptions{});
    RenderList list;
    const PictureLookup lookup = Bubbles;
    for (auto _ : state) {
        list.Build(scenes, {1080.0f, 1920.0f}, 0.5, lookup);
        benchmark::DoNotOptimize(list.commands().data());
    }
}
BENCHMARK(BM_RenderListStillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
