#include <benchmark/benchmark.h>

#include <string>

#include "level/CSVReader.h"
#include "level/LevelData.h"
#include "level/LevelSummaryReader.h"
#include "level/LevelValidator.h"

namespace {

using orbalune::CSVReader;
using orbalune::LevelData;
using orbalune::LevelSummaryReader;
using orbalune::LevelValidator;

// A level file of an 11 x rows board: the top third full of bubbles of every kind, the rest
// empty, the way the editor writes it.
std::string LevelText(int rows) {
    static const char* const kCodes[] = {"O-1-10x", "O-1-11x", "O02-114", "O-1053x",
                                         "O04-13x", "O-1233x", "O-1-15x", "O00-10x"};
    std::string text =
        "LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
        "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE,GRID_X,GRID_Y,"
        "MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT\r\n1,";
    const int cells = 11 * rows;
    for (int i = 0; i < cells; ++i) {
        if (i != 0) {
            text += ';';
        }
        text += i < cells / 3 ? kCodes[i % 8] : "X-1-10x";
    }
    text += ",30,x0512,0,1000,2000,3000,4000,0,x0000,OOOOO,0,1,11," + std::to_string(rows) +
            ",0,0,0,0\r\n";
    return text;
}

std::string SummaryText(int levels) {
    std::string text =
        "LEVEL,LEVEL_DIFFICULTY,REWARD_COIN,REWARD_ITEM,MISSION,USED_SPECIAL_BUBBLES\n";
    for (int n = 1; n <= levels; ++n) {
        text += std::to_string(n) + "," + std::to_string(n % 4) + ",10,x0000," +
                std::to_string(n % 30 == 0 ? 1 : 0) + ",x-10523" + (n % 3 == 0 ? "2729" : "") +
                "\n";
    }
    return text;
}

// One 11 x 90 level: read the text into rows and type it, cells decoded.
void BM_ReadLevel11x90(benchmark::State& state) {
    const std::string text = LevelText(90);
    for (auto _ : state) {
        auto level = LevelData::FromRows(CSVReader::Parse(text).rows);
        benchmark::DoNotOptimize(level);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLevel11x90)->Unit(benchmark::kMicrosecond);

// The 1200-level summary: read the table and build its records.
void BM_ReadSummary1200(benchmark::State& state) {
    const std::string text = SummaryText(1200);
    for (auto _ : state) {
        auto summaries = LevelSummaryReader::FromRows(CSVReader::Parse(text).rows);
        benchmark::DoNotOptimize(summaries);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSummary1200)->Unit(benchmark::kMicrosecond);

// Reading grows with the file, not faster: boards of 90 to 5760 rows.
void BM_ReadLevelRows(benchmark::State& state) {
    const std::string text = LevelText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto level = LevelData::FromRows(CSVReader::Parse(text).rows);
        benchmark::DoNotOptimize(level);
    }
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadLevelRows)
    ->RangeMultiplier(4)
    ->Range(90, 5760)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_ReadSummaryRows(benchmark::State& state) {
    const std::string text = SummaryText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto summaries = LevelSummaryReader::FromRows(CSVReader::Parse(text).rows);
        benchmark::DoNotOptimize(summaries);
    }
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadSummaryRows)
    ->RangeMultiplier(4)
    ->Range(300, 19200)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// A level whose CELL is nothing but `separators` ';': every one of its codes is a problem.
std::string EmptyCodesText(int separators) {
    std::string text =
        "LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
        "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE,GRID_X,GRID_Y,"
        "MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT\n1,";
    text.append(static_cast<std::size_t>(separators), ';');
    text += ",30,x0512,0,1000,2000,3000,4000,0,x0000,OOOOO,0,1,11,90,0,0,0,0\n";
    return text;
}

// Checking a file with a problem per code grows with the file, and not by a kept problem per
// code: 16 Ki to 1 Mi of them.
void BM_ValidateAProblemPerCode(benchmark::State& state) {
    const std::string text = EmptyCodesText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto problems = LevelValidator::ValidateText(text);
        benchmark::DoNotOptimize(problems);
    }
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ValidateAProblemPerCode)
    ->RangeMultiplier(8)
    ->Range(1 << 14, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
