#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using orbalune::engine::MemoryPreferenceStore;
using orbalune::engine::SqlitePreferenceStore;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "orbalune-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    BenchFolder(BenchFolder&&) = delete;
    BenchFolder& operator=(BenchFolder&&) = delete;
    [[nodiscard]] fs::path File() const { return path_ / SqlitePreferenceStore::kFileName; }

private:
    fs::path path_;
};

// One durable write: a changed value, committed and synced before the call returns.
void BM_SqliteWrite(benchmark::State& state) {
    const BenchFolder folder;
    SqlitePreferenceStore store(folder.File());
    std::int32_t coins = 0;
    for (auto _ : state) {
        store.SetInt("COIN", ++coins);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Writing the value already stored costs no storage work.
void BM_SqliteRewriteSameValue(benchmark::State& state) {
    const BenchFolder folder;
    SqlitePreferenceStore store(folder.File());
    store.SetInt("COIN", 3);
    for (auto _ : state) {
        store.SetInt("COIN", 3);
    }
}
BENCHMARK(BM_SqliteRewriteSameValue);

void BM_SqliteRead(benchmark::State& state) {
    const BenchFolder folder;
    SqlitePreferenceStore store(folder.File());
    for (int level = 1; level <= 1200; ++level) {
        store.SetInt("CLEAR_STAR_COUNT_" + std::to_string(level), level % 4);
    }
    std::int64_t sum = 0;
    for (auto _ : state) {
        sum += store.GetInt("CLEAR_STAR_COUNT_777", 0);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SqliteRead);

// Opening a store of 1200 levels' keys: the integrity check and the load at start-up.
void BM_SqliteOpen(benchmark::State& state) {
    const BenchFolder folder;
    {
        SqlitePreferenceStore store(folder.File());
        for (int level = 1; level <= 1200; ++level) {
            store.SetInt("CLEAR_STAR_COUNT_" + std::to_string(level), level % 4);
        }
    }
    for (auto _ : state) {
        const SqlitePreferenceStore store(folder.File());
        benchmark::DoNotOptimize(store.GetInt("CLEAR_STAR_COUNT_1", 0));
    }
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMillisecond);

void BM_MemoryWrite(benchmark::State& state) {
    MemoryPreferenceStore store;
    std::int32_t coins = 0;
    for (auto _ : state) {
        store.SetInt("COIN", ++coins);
    }
}
BENCHMARK(BM_MemoryWrite);

}  // namespace
