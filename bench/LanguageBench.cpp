#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "level/CSVReader.h"
#include "ui/LanguageManager.h"

namespace orbalune {
namespace {

// The shipped table behind a manager with 215 fixed text slots, as the game scene holds.
struct LanguageBench {
    LanguageBench() {
        engine::Log::SetConsoleEnabled(false);
        CSVReader::resourcesFolder = std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data";
        manager = &holder.AddComponent<LanguageManager>();
        manager->preferenceStore = &store;
        for (int i = 0; i < 215; ++i) {
            slots.push_back(std::make_unique<engine::Node>("Text"));
            slots.back()->text.emplace();
            manager->gameText.push_back(slots.back().get());
        }
    }
    ~LanguageBench() { engine::Log::SetConsoleEnabled(true); }
    LanguageBench(const LanguageBench&) = delete;
    LanguageBench& operator=(const LanguageBench&) = delete;
    LanguageBench(LanguageBench&&) = delete;
    LanguageBench& operator=(LanguageBench&&) = delete;

    engine::MemoryPreferenceStore store;
    engine::Node holder{"LanguageManager"};
    LanguageManager* manager = nullptr;
    std::vector<std::unique_ptr<engine::Node>> slots;
};

// Start-up: read and check the 215-row, 19-column table and select a language.
void BM_LanguageInitialize(benchmark::State& state) {
    LanguageBench bench;
    for (auto _ : state) {
        bench.manager->Initialize();
        benchmark::DoNotOptimize(bench.manager->gameString.data());
    }
}
BENCHMARK(BM_LanguageInitialize)->Unit(benchmark::kMicrosecond);

// A press on a language button: every row and slot refilled, fonts switched.
void BM_LanguageSet(benchmark::State& state) {
    LanguageBench bench;
    bench.manager->Initialize();
    int num = 0;
    for (auto _ : state) {
        bench.manager->LanguageSet(num);
        num = (num + 1) % LanguageManager::kLanguageCount;
        benchmark::DoNotOptimize(bench.manager->gameString.data());
    }
}
BENCHMARK(BM_LanguageSet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbalune
