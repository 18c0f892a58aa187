#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/HeadlessGame.h"

namespace orbalune {
namespace {

constexpr const char* kRed = "O-1-10x";
constexpr const char* kYellow = "O-1-11x";
constexpr const char* kGreen = "O-1-12x";
constexpr const char* kEmpty = "X-1-10x";

// Row 0: green, nine reds, green. Row 1: yellows hanging from the reds only. A red shot straight
// up joins the nine reds: a 10-bubble pop, then the four yellows fall.
std::vector<std::string> TurnBoard() {
    std::vector<std::string> codes;
    codes.emplace_back(kGreen);
    for (int i = 0; i < 9; ++i) {
        codes.emplace_back(kRed);
    }
    codes.emplace_back(kGreen);
    const std::vector<const char*> row1{kEmpty, kEmpty,  kYellow, kYellow, kEmpty, kEmpty,
                                        kEmpty, kYellow, kYellow, kEmpty,  kEmpty};
    codes.insert(codes.end(), row1.begin(), row1.end());
    return codes;
}

class TurnRig {
public:
    TurnRig() : folder_(MakeFolder()), game_(Options(folder_)) {
        engine::Log::SetConsoleEnabled(false);
        game_.Boot();
        game_.StartLevel(1);
    }
    ~TurnRig() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TurnRig(const TurnRig&) = delete;
    TurnRig& operator=(const TurnRig&) = delete;
    TurnRig(TurnRig&&) = delete;
    TurnRig& operator=(TurnRig&&) = delete;

    // The board back as drawn, a red bubble on the launcher, shots to spare.
    void Restore() {
        CellManager& cells = game_.scene->cellManager;
        const std::vector<std::string> codes = TurnBoard();
        for (int i = 0; i < 4 * 11; ++i) {
            cells.WriteCellCode(i, i < static_cast<int>(codes.size())
                                       ? codes[static_cast<std::size_t>(i)]
                                       : std::string(kEmpty));
        }
        BubbleShooter& s = game_.scene->bubbleShooter;
        s.leftBubbleCount = 1000;
        s.bubbleColorNum = {0, 0};
        s.bubbleOnColorNumberPool = {0, 1, 2};
    }

    // Fires and runs frames until the next shot is ready; the frames it took.
    int Turn() {
        const std::int64_t before = game_.runtime.time().frameCount();
        game_.Shoot({0.0f, 1.0f});
        return static_cast<int>(game_.runtime.time().frameCount() - before);
    }

    HeadlessGame& game() { return game_; }

private:
    static std::filesystem::path MakeFolder() {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / "orbalune_turn_bench";
        std::filesystem::create_directories(root / "LevelData");
        std::string cells;
        for (const std::string& code : TurnBoard()) {
            cells += (cells.empty() ? "" : ";") + code;
        }
        std::ofstream(root / "LevelData" / "LevelData_1.csv")
            << "CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
               "STAR_SCORE_2,STAR_MAX,ITEM,GRID_X,GRID_Y\n"
            << cells << ",1000,x00,0,1000,2000,3000,4000,OOOOO,11,90\n";
        return root;
    }
    static HeadlessGameOptions Options(const std::filesystem::path& folder) {
        HeadlessGameOptions o;
        o.seed = 5;
        o.dataDir = folder;
        return o;
    }

    std::filesystem::path folder_;
    HeadlessGame game_;
};

// One whole turn on the full 11 x 100 game board: aim, release, the flight, the landing, a
// 10-bubble pop ring by ring, four drops, the turn sequence with its waits and the glide, up to
// the next ready shot. Frames are stepped as fast as they compute (nothing waits in real time).
void BM_WholeTurn(benchmark::State& state) {
    TurnRig rig;
    int frames = 0;
    int pops = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Restore();
        const int scoreBefore = rig.game().scene->gameManager.score;
        state.ResumeTiming();
        frames = rig.Turn();
        state.PauseTiming();
        pops = rig.game().scene->cellManager.cellPopCount;
        benchmark::DoNotOptimize(rig.game().scene->gameManager.score - scoreBefore);
        state.ResumeTiming();
    }
    state.counters["framesPerTurn"] = frames;
    state.counters["popsPerTurn"] = pops;
    state.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMicrosecond);

// What `sim` does per "shoot" action with rendering off: the same turn and its JSON state line.
void BM_SimTurn(benchmark::State& state) {
    TurnRig rig;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Restore();
        state.ResumeTiming();
        rig.Turn();
        const std::string line = rig.game().StateJson();
        bytes = line.size();
        benchmark::DoNotOptimize(line.data());
    }
    state.counters["jsonBytes"] = static_cast<double>(bytes);
    state.counters["turns/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbalune
