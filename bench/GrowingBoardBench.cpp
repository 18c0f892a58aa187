#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "game/HeadlessGame.h"

namespace orbalune {
namespace {

// A board of one top row in six alternating colours and nothing below it. Shots straight up
// rarely make a group of three, so a column grows down past the last row of the 11 x 100 grid
// and the turn cycle keeps adding rows under it.
class GrowingBoardRig {
public:
    GrowingBoardRig() : folder_(MakeFolder()), game_(Options(folder_)) {
        engine::Log::SetConsoleEnabled(false);
        game_.Boot();
        game_.StartLevel(1);
    }
    ~GrowingBoardRig() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    GrowingBoardRig(const GrowingBoardRig&) = delete;
    GrowingBoardRig& operator=(const GrowingBoardRig&) = delete;
    GrowingBoardRig(GrowingBoardRig&&) = delete;
    GrowingBoardRig& operator=(GrowingBoardRig&&) = delete;

    // Milliseconds the shot took, from the release to the next ready shot.
    double Shot() {
        const auto start = std::chrono::steady_clock::now();
        game_.Shoot({0.0f, 1.0f});
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }

    HeadlessGame& game() { return game_; }

private:
    static std::filesystem::path MakeFolder() {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / "orbalune_growing_board_bench";
        std::filesystem::create_directories(root / "LevelData");
        std::string cells;
        for (int i = 0; i < 11; ++i) {
            cells += (i == 0 ? "" : ";") + std::string("O-1-1") + std::to_string(i % 6) + "x";
        }
        std::ofstream(root / "LevelData" / "LevelData_1.csv")
            << "CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
               "STAR_SCORE_2,STAR_MAX,ITEM,GRID_X,GRID_Y\n"
            << cells << ",999,x,0,500,1500,3000,4000,OOOOO,11,90\n";
        return root;
    }
    static HeadlessGameOptions Options(const std::filesystem::path& folder) {
        HeadlessGameOptions o;
        o.seed = 3;
        o.dataDir = folder;
        return o;
    }

    std::filesystem::path folder_;
    HeadlessGame game_;
};

// 900 shots on the growing board; the mean cost of the first and the last hundred shots and the
// cells the board holds at the end. Flat per-shot cost means the turn does not walk rows that
// are not there to be played.
void BM_GrowingBoardShots(benchmark::State& state) {
    constexpr int kShots = 900;
    constexpr int kWindow = 100;
    double first = 0.0;
    double last = 0.0;
    std::size_t cells = 0;
    for (auto _ : state) {
        GrowingBoardRig rig;
        first = 0.0;
        last = 0.0;
        for (int i = 0; i < kShots; ++i) {
            const double ms = rig.Shot();
            if (i < kWindow) {
                first += ms;
            } else if (i >= kShots - kWindow) {
                last += ms;
            }
        }
        const CellManager& board = rig.game().scene->cellManager;
        cells = board.m_oNormalCellControlPool.size() + board.m_oHitTargetCellControlPool.size();
    }
    state.counters["msPerShotFirst100"] = first / kWindow;
    state.counters["msPerShotLast100"] = last / kWindow;
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_GrowingBoardShots)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace orbalune
