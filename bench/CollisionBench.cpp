// Collision queries against the 21 x 100 hit-target grid (2100 cell circles), through the
// spatial index and, for comparison, by scanning every collider.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/physics/CollisionWorld.h"

namespace {

using orbalune::engine::ColliderId;
using orbalune::engine::CollisionWorld;
using orbalune::engine::LayerMask;
using orbalune::engine::RaycastHit;
using orbalune::engine::Shape;
using orbalune::engine::ShapeHit;
using orbalune::engine::Vec2;
namespace geometry = orbalune::engine::geometry;

constexpr int kWidth = 21;
constexpr int kRows = 100;
constexpr int kFilledRows = 40;  // bubbles hang in the top rows, the rest are empty cells
constexpr int kQueries = 64;
constexpr int kHalfWidth = kWidth / 2;

const int kOn = LayerMask::NameToLayer("CellOn");
const int kOff = LayerMask::NameToLayer("CellOff");
const int kWall = LayerMask::NameToLayer("LineReflectWall");

// Where cell i of the grid sits: row-major, odd rows shifted half a pitch right.
Vec2 CellCenter(int i) {
    const int row = i / kWidth;
    const int col = i % kWidth;
    return {static_cast<float>(col - kHalfWidth) + (row % 2 == 1 ? 0.5f : 0.0f),
            -0.866f * static_cast<float>(row)};
}

// The board as the world holds it, plus the same shapes in a flat list for the scans.
struct Board {
    CollisionWorld world;
    std::vector<Shape> shapes;
    std::vector<int> layers;
    std::vector<Vec2> rayOrigins;
    std::vector<Vec2> rayDirs;
    std::vector<Vec2> probes;

    Board() {
        world.Reserve(kWidth * kRows + 2, 0);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kWidth; ++col) {
                const Vec2 c = CellCenter(row * kWidth + col);
                const int layer = row < kFilledRows ? kOn : kOff;
                world.AddCircle(c, 0.5f, {layer, "Cell", "CELL", row * kWidth + col});
                shapes.push_back(Shape::Circle(c, 0.5f));
                layers.push_back(layer);
            }
        }
        const float wallX = (kWidth + 0.5f) * 0.5f;
        for (const float x : {-wallX, wallX}) {
            world.AddSegment({x, 10}, {x, -150}, {kWall, "Wall", "Wall"});
            shapes.push_back(Shape::Segment({x, 10}, {x, -150}));
            layers.push_back(kWall);
        }
        // Aims from the launcher below the filled rows, fanned across the board; probes
        // around the bottom of the bubbles, where the target search looks.
        const Vec2 launcher{0, -0.866f * kFilledRows - 12};
        for (int i = 0; i < kQueries; ++i) {
            const float angle = 0.35f + 2.44f * static_cast<float>(i) / (kQueries - 1);
            rayOrigins.emplace_back(launcher);
            rayDirs.emplace_back(std::cos(angle), std::sin(angle));
            probes.emplace_back(static_cast<float>((i % kWidth) - kHalfWidth) + 0.3f,
                                -0.866f * static_cast<float>(kFilledRows - 1 + i % 3) - 0.4f);
        }
    }
};

Board& TheBoard() {
    static Board board;
    return board;
}

const LayerMask kCellLayer = LayerMask::GetMask({"CellOn", "LineReflectWall"});
const LayerMask kCellOffLayer = LayerMask::GetMask({"CellOff"});

void BM_Raycast2100(benchmark::State& state) {
    Board& b = TheBoard();
    std::size_t i = 0;
    for (auto _ : state) {
        const RaycastHit hit = b.world.Raycast(b.rayOrigins[i], b.rayDirs[i], 1000, kCellLayer);
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % kQueries;
    }
}
BENCHMARK(BM_Raycast2100);

void BM_Raycast2100_LinearScan(benchmark::State& state) {
    Board& b = TheBoard();
    std::size_t i = 0;
    for (auto _ : state) {
        float best = 1e30f;
        int bestId = -1;
        for (std::size_t id = 0; id < b.shapes.size(); ++id) {
            ShapeHit h;
            if (kCellLayer.Contains(b.layers[id]) &&
                geometry::Raycast(b.shapes[id], b.rayOrigins[i], b.rayDirs[i], 1000, true, h) &&
                h.distance < best) {
                best = h.distance;
                bestId = static_cast<int>(id);
            }
        }
        benchmark::DoNotOptimize(bestId);
        i = (i + 1) % kQueries;
    }
}
BENCHMARK(BM_Raycast2100_LinearScan);

void BM_OverlapCircle2100(benchmark::State& state) {
    Board& b = TheBoard();
    std::array<ColliderId, 32> out{};
    std::size_t i = 0;
    for (auto _ : state) {
        const int n = b.world.OverlapCircle(b.probes[i], 0.5f, kCellOffLayer, out);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
        i = (i + 1) % kQueries;
    }
}
BENCHMARK(BM_OverlapCircle2100);

void BM_OverlapCircle2100_LinearScan(benchmark::State& state) {
    Board& b = TheBoard();
    std::array<ColliderId, 32> out{};
    std::size_t i = 0;
    for (auto _ : state) {
        const Shape probe = Shape::Circle(b.probes[i], 0.5f);
        int n = 0;
        for (std::size_t id = 0; id < b.shapes.size() && n < 32; ++id) {
            if (kCellOffLayer.Contains(b.layers[id]) && geometry::Overlap(probe, b.shapes[id])) {
                out[static_cast<std::size_t>(n++)] = static_cast<ColliderId>(id);
            }
        }
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
        i = (i + 1) % kQueries;
    }
}
BENCHMARK(BM_OverlapCircle2100_LinearScan);

// The per-turn redraw: every cell of the grid set to its layer again, a tenth of them changed.
void BM_LayerRefresh2100(benchmark::State& state) {
    Board& b = TheBoard();
    int turn = 0;
    for (auto _ : state) {
        for (ColliderId id = 0; id < kWidth * kRows; ++id) {
            const bool on = id / kWidth < kFilledRows ? (id + turn) % 10 != 0 : false;
            b.world.SetLayer(id, on ? kOn : kOff);
        }
        ++turn;
    }
    for (ColliderId id = 0; id < kWidth * kRows; ++id) {
        b.world.SetLayer(id, id / kWidth < kFilledRows ? kOn : kOff);
    }
}
BENCHMARK(BM_LayerRefresh2100);

// 200 falling bubbles under gravity scale 5, rebounding on the walls, one 60 Hz step.
void BM_Step200Bodies(benchmark::State& state) {
    CollisionWorld world;
    world.Reserve(300, 200);
    const float wallX = (kWidth + 0.5f) * 0.5f;
    for (const float x : {-wallX, wallX}) {
        world.AddSegment({x, 10}, {x, -150}, {kWall, "Wall", "Wall"});
    }
    const int drop = LayerMask::NameToLayer("DropBubble");
    for (int i = 0; i < 200; ++i) {
        const ColliderId c = world.AddCircle(CellCenter(i), 0.5f, {drop, "Bubble", "Drop"});
        const auto body = world.AddBody(c);
        world.SetGravityScale(body, 5);
        world.SetVelocity(body, Vec2{static_cast<float>(i % 7) - 3.0f, 1}.Normalized() * 4.0f);
        world.SetReboundMask(body, LayerMask::FromLayer(kWall));
    }
    int frame = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        // A second of falling, then the pool hands the copies out again from the board.
        if (++frame % 60 == 0) {
            for (int i = 0; i < 200; ++i) {
                const ColliderId c = world.BodyCollider(i);
                world.SetPosition(c, CellCenter(i));
                world.SetVelocity(i, Vec2{static_cast<float>(i % 7) - 3.0f, 1}.Normalized() * 4.0f);
            }
        }
    }
}
BENCHMARK(BM_Step200Bodies);

}  // namespace
