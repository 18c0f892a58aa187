#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/ResourceManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace {

using orbalune::engine::Vec2;

// The boss board at full size: 21 wide, 100 rows, 2100 cells with their colliders, plus the
// 11-wide grid the start-up build also makes. filledRows rows from the top hold bubbles.
struct AimBoard {
    orbalune::engine::Runtime runtime;
    orbalune::engine::CollisionWorld world;
    orbalune::engine::Node root{"Scene"};
    orbalune::GameManager gameManager;
    orbalune::ResourceManager resourceManager;
    orbalune::CellManager cellManager;
    orbalune::CellMaker cellMaker;
    orbalune::BubbleShooter shooter;

    explicit AimBoard(int filledRows) {
        orbalune::engine::Log::SetConsoleEnabled(false);
        runtime.random().Seed(1);
        gameManager.gridSizeX = 21;
        gameManager.gridSizeY = 90;
        gameManager.inGame = true;
        gameManager.m_eMission = orbalune::EMission::BOSS;
        cellMaker.Link(cellManager, gameManager, shooter, resourceManager, world, runtime);
        cellMaker.editorBuild = true;
        shooter.gameManager = &gameManager;
        shooter.cellManager = &cellManager;
        shooter.resourceManager = &resourceManager;
        shooter.Setup(runtime, world, root);
        cellMaker.Initialize(root);
        cellMaker.CreateGrid(11, 90);
        cellMaker.CreateGridBySync(21, 90, orbalune::EMission::BOSS);
        cellMaker.SetCellBoxPosition({-0.25f, 0.0f});
        for (int i = 0; i < cellManager.CellCount(); ++i) {
            const bool on = i / 21 < filledRows;
            cellManager.Cell(i)->SetContent(on, -1, -1, on ? i % 6 : -1, -1);
        }
        cellManager.topCell = cellManager.Cell(0);
        shooter.CreateBubbleShooterEffect();
        // The launcher below the last row, as far from the bubbles as the board allows.
        shooter.bubbleShooterTransform->localPosition = {0.0f, -0.866f * 100.0f - 9.0f};
        shooter.shootAble = true;
        shooter.leftBubbleCount = 100;
        shooter.magnitudeAdjust = 1.75f;
        shooter.pointerDown = true;
    }

    ~AimBoard() { orbalune::engine::Log::SetConsoleEnabled(true); }
    AimBoard(const AimBoard&) = delete;
    AimBoard& operator=(const AimBoard&) = delete;
    AimBoard(AimBoard&&) = delete;
    AimBoard& operator=(AimBoard&&) = delete;

    // Pointer positions fanned over the playable range, straight up to steep bank shots.
    [[nodiscard]] std::vector<Vec2> Fan(int count) const {
        std::vector<Vec2> points;
        const Vec2 launcher = shooter.ShooterPosition();
        for (int i = 0; i < count; ++i) {
            const float deg =
                20.0f + 140.0f * static_cast<float>(i) / static_cast<float>(count - 1);
            const float r = deg * std::numbers::pi_v<float> / 180.0f;
            points.push_back(launcher + Vec2{std::cos(r), std::sin(r)} * 40.0f);
        }
        return points;
    }
};

// One aiming frame: pointer direction, guide segments with their wall reflections, the dots,
// the target search with its probe and the preview.
void RunAimFrames(benchmark::State& state, int filledRows, int booster = -1) {
    AimBoard board(filledRows);
    board.shooter.specialBubbleNumber = booster;
    const std::vector<Vec2> fan = board.Fan(64);
    std::size_t i = 0;
    for (auto _ : state) {
        board.shooter.SetPointer(fan[i], true);
        board.shooter.DrawGuideLine();
        benchmark::DoNotOptimize(board.shooter.targetCellControl);
        i = (i + 1) % fan.size();
    }
    state.counters["targets"] =
        static_cast<double>(board.shooter.targetCellControl != nullptr ? 1 : 0);
}

// All 100 rows full but the last ten: every ray meets bubbles soon.
void BM_DrawGuideLine_FullBoard(benchmark::State& state) {
    RunAimFrames(state, 90);
}
BENCHMARK(BM_DrawGuideLine_FullBoard)->Unit(benchmark::kMicrosecond);

// Only the top ten rows hold bubbles: the rays cross ninety rows of empty cells first.
void BM_DrawGuideLine_LongRays(benchmark::State& state) {
    RunAimFrames(state, 10);
}
BENCHMARK(BM_DrawGuideLine_LongRays)->Unit(benchmark::kMicrosecond);

// The same frames with a booster ready (0 bomb, 1 rainbow, 2 lightning, 3 laser): its area
// query and outlines, and the boss outlines' test.
void BM_DrawGuideLine_Booster(benchmark::State& state) {
    RunAimFrames(state, 90, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_DrawGuideLine_Booster)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
