#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "../tests/board/BoardHarness.h"

namespace {

// Bytes in use on the heap (glibc), to report what the board holds.
long long HeapInUse() {
    return static_cast<long long>(mallinfo2().uordblks);
}

}  // namespace

namespace orbalune::test {
namespace {

// Start-up: both grids (1100 + 2100 cells with their nodes and colliders), the walls, the
// ceiling and every pool, as the game build spreads it over its loading frames.
void BM_StartUpBuild(benchmark::State& state) {
    long long held = 0;
    for (auto _ : state) {
        const long long before = HeapInUse();
        auto board = std::make_unique<BoardHarness>(90, /*editorBuild=*/false);
        held = HeapInUse() - before;
        benchmark::DoNotOptimize(board->cells.CellCount());
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    state.counters["boardBytes"] = static_cast<double>(held);
    state.counters["cells"] = 3200;
}
BENCHMARK(BM_StartUpBuild)->Unit(benchmark::kMillisecond);

// One group collection from a seed cell plus the floating check, on a full 21 x 100 board.
// Range 0: the whole board is one colour (a 2100-cell group); range 1: six colours in stripes.
void BM_GroupCollectAndFloatingCheck(benchmark::State& state) {
    BoardHarness board;
    board.Level(21, EMission::BOSS);
    const bool oneColor = state.range(0) == 0;
    for (int i = 0; i < board.cells.CellCount(); ++i) {
        board.Cell(i).SetContent(true, -1, -1, oneColor ? 2 : (i / 3) % 6, -1);
    }
    CellControl& seed = board.Cell(board.cells.CellCount() / 2);
    board.shooter.color = seed.colorNumber[0];
    for (auto _ : state) {
        seed.CollectGroup();
        board.cells.UnconnectedCellCheck();
        benchmark::DoNotOptimize(board.cells.colorPopCellPool.CellCount());
    }
    state.counters["group"] = board.cells.colorPopCellPool.CellCount();
}
BENCHMARK(BM_GroupCollectAndFloatingCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbalune::test
