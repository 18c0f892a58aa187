/*
 * Drives the analytics manager with a long run of play events and reports how large the on-disk
 * journal ends up. Each pass makes a fresh temporary folder, links the manager to a fake clock, an
 * in-memory store and a fixed source, then sends events in rotation. Once those objects are gone
 * it measures the folder, reads the journal back to count events, and deletes the folder.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/WallClock.h"
#include "engine/store/EventJournal.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "services/IAnalyticsSource.h"
#include "services/SDKManager.h"

namespace {

namespace fs = std::filesystem;
using namespace orbalune;

// Answers with constants, so the game state behind the events is the same from the first call to
// the last.
class SoakSource final : public IAnalyticsSource {
public:
    [[nodiscard]] int Level() const override { return 123; }
    [[nodiscard]] int MaxBubbleCount() const override { return 30; }
    [[nodiscard]] int LeftBubbleCount() const override { return 4; }
    [[nodiscard]] int Score() const override { return 98765; }
    [[nodiscard]] int StarCount() const override { return 3; }
    [[nodiscard]] int LevelDifficulty() const override { return 2; }
    [[nodiscard]] int PlayTime() const override { return 4321; }
    [[nodiscard]] std::string AbTestGroup() const override { return "A"; }
    [[nodiscard]] std::string CurrentWindowReport() const override { return "in_game"; }
};

std::uintmax_t FilesSize(const fs::path& folder) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        total += entry.is_regular_file() ? entry.file_size() : 0;
    }
    return total;
}

// The soak: N play events (N / 4 calls to the four adapters) into the journal on disk; 100,000
// and, to show the bound holds the size, 200,000. The counters give the files' size at the end
// (journal, WAL and index) and the events kept.
void BM_JournalSoak(benchmark::State& state) {
    // Each call counts as four events, one per adapter: an argument of 100000 makes 25000 calls.
    const auto calls = static_cast<int>(state.range(0) / 4);
    std::uintmax_t bytes = 0;
    std::int64_t kept = 0;
    for (auto _ : state) {
        std::string pattern = (fs::temp_directory_path() / "orbalune-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so the pattern must be a mutable
        // string.
        const fs::path folder = ::mkdtemp(pattern.data());
        {
            // The manager is declared last because it is given pointers to the others: destruction
            // runs in reverse, so it goes first and the journal next, before the folder is
            // measured.
            engine::FakeWallClock clock;
            engine::MemoryPreferenceStore store;
            const SoakSource source;
            engine::EventJournal journal(folder / engine::EventJournal::kFileName);
            SDKManager sdk;
            sdk.wallClock = &clock;
            sdk.Link(source, store, &journal);
            sdk.SetInstallDate("20240301");
            sdk.Initialize();
            sdk.ConsentSettled();
            for (int i = 0; i < calls; ++i) {
                switch (i % 4) {
                    case 0:
                        sdk.SendAnalytics_I_Scene_Play();
                        break;
                    case 1:
                        sdk.SendAnalytics_I_Scene("in_game");
                        break;
                    case 2:
                        sdk.SendAnalytics_C_Item_Use("SpecialBubble", "2", 1);
                        break;
                    default:
                        sdk.SendAnalytics_I_Scene_Clear();
                        break;
                }
                // One fake second per call spreads 25000 calls over nearly seven hours of clock
                // time without waiting.
                clock.AdvanceSeconds(1.0);
            }
        }
        // Taken before the read-back below opens the journal again, so the size is what the run
        // itself left.
        bytes = FilesSize(folder);
        kept = 0;
        engine::EventJournal::ReadEach(folder / engine::EventJournal::kFileName, {},
                                       [&kept](const engine::JournalEvent&) { ++kept; });
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    state.counters["journal_bytes"] = static_cast<double>(bytes);
    state.counters["events_kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JournalSoak)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
