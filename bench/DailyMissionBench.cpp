#include <benchmark/benchmark.h>

#include <filesystem>

#include "../tests/engine/store/TempFolder.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "game/GameManager.h"
#include "level/CSVReader.h"

namespace orbalune::test {
namespace {

// A shot that pops `range(0)` bubbles of a colour two slots count, on the shipped SQLite store:
// counted in memory and stored once at the turn's end (range 1 = 1), or stored at every pop
// (range 1 = 0, one committed write each, as a write-through count would do).
void BM_DailyMissionPops(benchmark::State& state) {
    TempFolder folder;
    TempFolder::WriteFile(folder / "Scriptables/MissionInfoTable.csv",
                          "m_nTarget,m_nNumTargets,m_eDailyMission,m_nNumItems,m_nNumFreeRounds\n"
                          "0,50,1000,1,1\n0,50,1000,1,1\n0,10,3000,1,1\n");
    const std::filesystem::path saved = CSVReader::resourcesFolder;
    CSVReader::resourcesFolder = folder.path();
    {
        engine::SqlitePreferenceStore store(folder / "prefs.sqlite");
        engine::FakeWallClock clock;
        engine::Random random(1);
        GameManager gm;
        gm.preferenceStore = &store;
        gm.wallClock = &clock;
        gm.random = &random;
        gm.SetPlayableDailyMissionInfo(0, {0, 0});
        gm.SetPlayableDailyMissionInfo(1, {1, 0});
        gm.SetPlayableDailyMissionInfo(2, {2, 0});
        const auto pops = static_cast<int>(state.range(0));
        const bool perTurn = state.range(1) == 1;
        for (auto _ : state) {
            for (int i = 0; i < pops; ++i) {
                gm.CountBubbleDailyMission(EDailyMission::BUBBLE_POP, 0, -1);
                if (!perTurn) {
                    gm.FlushDailyMissionCounts();
                }
            }
            gm.FlushDailyMissionCounts();
        }
        state.counters["pops"] = pops;
    }
    CSVReader::resourcesFolder = saved;
}
BENCHMARK(BM_DailyMissionPops)->Args({30, 1})->Args({30, 0})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbalune::test
