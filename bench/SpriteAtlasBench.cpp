#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/SpriteAtlas.h"

namespace {

using orbalune::engine::SpriteAtlas;

// A manifest the size of the game's: 240 keys named the way the art names them.
std::string GameSizedManifest(std::vector<std::string>& keys) {
    std::string text = "orbalune-atlas 1\npage 0 atlas_0.png 2048 2048\n";
    const auto add = [&](const std::string& key) {
        const int i = static_cast<int>(keys.size());
        text += "sprite " + key + " 0 " + std::to_string((i % 15) * 132) + " " +
                std::to_string((i / 15) * 100) + " 128 96 0.5 0.5\n";
        keys.push_back(key);
    };
    for (const char* c : {"red", "yellow", "green", "sky", "blue", "pink"}) {
        add(std::string("bubble_") + c);
        add(std::string("duet_") + c);
        add(std::string("mark_") + c);
    }
    for (int i = 0; i <= 30; ++i) {
        add("special1_" + std::to_string(i));
    }
    for (int i = 0; i <= 5; ++i) {
        add("special0_" + std::to_string(i));
    }
    for (int b = 1; b <= 20; ++b) {
        for (const char* frame : {"_idle", "_attack", "_hit"}) {
            add("boss_" + std::to_string(100 + b).substr(1) + frame);
        }
    }
    while (keys.size() < 240) {
        add("ui_piece_" + std::to_string(keys.size()));
    }
    return text;
}

// What a frame of the play screen costs in lookups: 300 pictures drawn, keys already held as
// strings by the nodes.
void BM_SpriteAtlasFindFrame(benchmark::State& state) {
    std::vector<std::string> keys;
    SpriteAtlas atlas;
    atlas.LoadFromText(GameSizedManifest(keys), "bench");
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            benchmark::DoNotOptimize(
                atlas.Find(keys[static_cast<std::size_t>(i * 7) % keys.size()]));
        }
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_SpriteAtlasFindFrame);

void BM_SpriteAtlasLoad(benchmark::State& state) {
    std::vector<std::string> keys;
    const std::string text = GameSizedManifest(keys);
    for (auto _ : state) {
        SpriteAtlas atlas;
        benchmark::DoNotOptimize(atlas.LoadFromText(text, "bench"));
    }
}
BENCHMARK(BM_SpriteAtlasLoad);

}  // namespace
