#include <benchmark/benchmark.h>

#include "../tests/board/BoardHarness.h"

namespace orbalune::test {
namespace {

void ClearWebGroups(BoardHarness& board) {
    for (auto& group : board.game.webCellControlPool) {
        group.clear();
    }
    for (int i = 0; i < board.cells.CellCount(); ++i) {
        board.Cell(i).webGroupChecked = false;
    }
}

// Web grouping at the start of a turn on a full 21 x 100 board. Range 0: every cell a web (one
// 2100-cell group, the deepest walk); range 1: two of every three cells a web.
void BM_WebGrouping(benchmark::State& state) {
    BoardHarness board;
    board.Level(21, EMission::BOSS);
    const bool all = state.range(0) == 0;
    for (int i = 0; i < board.cells.CellCount(); ++i) {
        const bool web = all || i % 3 != 0;
        board.Cell(i).SetContent(true, -1, web ? 3 : -1, i % 6, -1);
    }
    int groups = 0;
    for (auto _ : state) {
        ClearWebGroups(board);
        groups = 0;
        for (int i = 0; i < board.cells.CellCount() && groups < GlobalDefine::webGroupCount; ++i) {
            CellControl& c = board.Cell(i);
            if (c.BubbleOn && c.specialBubbleNumber[1] == 3 && !c.webGroupChecked) {
                c.WebGroupCheck(groups++);
            }
        }
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = groups;
}
BENCHMARK(BM_WebGrouping)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A lightning bubble's row blast on the 21-wide grid: the box query, the pops of the 20 other
// bubbles of the row and the bubble's own pop. The row is written again between iterations.
void BM_LightningRowBlast(benchmark::State& state) {
    BoardHarness board;
    board.Level(21, EMission::BOSS);
    const int row = 10 * 21;
    for (auto _ : state) {
        state.PauseTiming();
        for (int c = 0; c < 21; ++c) {
            board.Cell(row + c).SetContent(true, -1, c == 10 ? 14 : -1, c % 6, -1);
        }
        board.cells.cellPopCount = 1;
        board.Step(120);  // lets the labels and effects of the last blast run out
        state.ResumeTiming();
        board.Cell(row + 10).Pop();
        benchmark::DoNotOptimize(board.cells.cellPopCount);
    }
    state.counters["pops"] = board.cells.cellPopCount;
}
BENCHMARK(BM_LightningRowBlast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbalune::test
