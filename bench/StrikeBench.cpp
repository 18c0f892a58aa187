#include <benchmark/benchmark.h>

#include "../tests/board/BoardHarness.h"
#include "board/BombControl.h"

namespace orbalune::test {
namespace {

// A boss board full of plain bubbles in six colours, with the whole grid as the visible field:
// the largest candidate list a selection can meet.
void FillBoard(BoardHarness& board) {
    board.Level(21, EMission::BOSS);
    board.game.m_nLeftHitCount = 10;
    for (int i = 0; i < board.cells.CellCount(); ++i) {
        board.Cell(i).SetContent(true, -1, -1, (i / 3) % 6, -1);
    }
    board.cells.topCellIndex = 0;
    board.cells.bottomCellIndex = board.cells.CellCount() - 1;
}

// One glue or colour bomb's selection: six picks among 2100 (or 1750) candidates.
void BM_SelectRandomNormalBubbles(benchmark::State& state) {
    BoardHarness board;
    FillBoard(board);
    CellControl& bomb = board.Cell(0);
    const int except = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const std::span<CellControl* const> picks = bomb.SelectRandomNormalBubbles(6, except);
        for (CellControl* c : picks) {
            c->selected = false;
        }
        benchmark::DoNotOptimize(picks.data());
    }
    state.counters["candidates"] = static_cast<double>(board.cells.strikeTargetCells.size() + 6);
}
BENCHMARK(BM_SelectRandomNormalBubbles)->Arg(-1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Sixty strikes (every flying effect) sent from the target and stepped frame by frame until the
// last one has arrived: the board's frame tick with the flights in it.
void BM_SixtyStrikesFlyAndArrive(benchmark::State& state) {
    BoardHarness board;
    FillBoard(board);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillBoard(board);
        state.ResumeTiming();
        for (CellControl* c : BombControl::PickAttackBubbles(board.cells, 60)) {
            BombControl::StrikeMystery(*c, {0.0f, 6.0f});
        }
        frames = 0;
        while (board.cells.strikeFlights.Running() > 0 && frames < 600) {
            board.Step();
            ++frames;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_SixtyStrikesFlyAndArrive)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbalune::test
