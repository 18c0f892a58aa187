// The spatial index must answer exactly what a scan of every collider answers.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/CollisionWorld.h"

namespace {

using orbalune::engine::ColliderId;
using orbalune::engine::CollisionWorld;
using orbalune::engine::kNoCollider;
using orbalune::engine::LayerMask;
using orbalune::engine::RaycastHit;
using orbalune::engine::Shape;
using orbalune::engine::ShapeHit;
using orbalune::engine::ShapeType;
using orbalune::engine::Vec2;
namespace geometry = orbalune::engine::geometry;

const int kOn = LayerMask::NameToLayer("CellOn");
const int kOff = LayerMask::NameToLayer("CellOff");
const int kWall = LayerMask::NameToLayer("LineReflectWall");

// Reads the collider's present state back out of the world, so the scans below follow every move,
// resize or layer change without keeping a copy of their own.
Shape ShapeOf(const CollisionWorld& w, ColliderId id) {
    switch (w.TypeOf(id)) {
        case ShapeType::Circle:
            return Shape::Circle(w.Position(id), w.Radius(id));
        case ShapeType::Box:
            return Shape::Box(w.Position(id), w.BoxSize(id), w.BoxAngle(id));
        case ShapeType::Segment:
            return Shape::Segment(w.SegmentStart(id), w.SegmentEnd(id));
    }
    return {};
}

// The validity test has to come first: ids of removed colliders stay inside the scanned range, and
// && keeps the later calls from asking about them.
bool Selectable(const CollisionWorld& w, ColliderId id, LayerMask mask) {
    return w.IsValid(id) && w.IsEnabled(id) && mask.Contains(w.Layer(id));
}

// Brute-force answer for a ray. The strict < keeps the earlier id when two distances are equal, so
// the index must break ties towards the lower id too. Only collider and distance are filled in;
// point and normal are not compared.
RaycastHit ScanRay(const CollisionWorld& w, int count, Vec2 o, Vec2 d, float maxDistance,
                   LayerMask mask) {
    RaycastHit best;
    for (ColliderId id = 0; id < count; ++id) {
        ShapeHit h;
        if (Selectable(w, id, mask) &&
            geometry::Raycast(ShapeOf(w, id), o, d, maxDistance, true, h) &&
            (!best || h.distance < best.distance)) {
            best.collider = id;
            best.distance = h.distance;
        }
    }
    return best;
}

// Collects ids in ascending order, and the vectors are compared element by element, so the index
// has to return its matches sorted as well.
std::vector<ColliderId> ScanOverlap(const CollisionWorld& w, int count, const Shape& query,
                                    LayerMask mask) {
    std::vector<ColliderId> out;
    for (ColliderId id = 0; id < count; ++id) {
        if (Selectable(w, id, mask) && geometry::Overlap(query, ShapeOf(w, id))) {
            out.push_back(id);
        }
    }
    return out;
}

// The hit-target grid: 21 x 100 cells, pitch 1, row height 0.866, odd rows shifted right,
// between two tall walls and under a row of ceiling boxes.
struct Board {
    CollisionWorld world;
    int count = 0;
    // Fixed seed, one generator for layout and queries: an extra draw anywhere shifts every later
    // one. The braced Vec2 lists evaluate left to right, which keeps the order of draws defined.
    std::mt19937 random{12345};

    Board() {
        for (int row = 0; row < 100; ++row) {
            for (int col = 0; col < 21; ++col) {
                const float x = static_cast<float>(col - 10) + (row % 2 == 1 ? 0.5f : 0.0f);
                const float y = -0.866f * static_cast<float>(row);
                const int layer = random() % 3 == 0 ? kOff : kOn;
                // The last field equals the id the cell receives, counting from 0: row 1, col 2
                // gives 23. The cells therefore hold ids 0 to 2099.
                world.AddCircle({x, y}, 0.5f, {layer, "Cell", "CELL", row * 21 + col});
            }
        }
        // Centre -11.25 and width 1 put the inner face at x = -10.75; the wall runs from y = -140
        // to 60, past both ends of the grid.
        world.AddBox({-10.75f - 0.5f, -40}, {1, 200}, 0, {kWall, "Wall", "WallL"});
        world.AddBox({10.75f + 0.5f, -40}, {1, 200}, 0, {kWall, "Wall", "WallR"});
        for (int i = -16; i < 16; ++i) {
            world.AddBox({static_cast<float>(i) + 0.5f, 1.0f}, {1, 1}, 0,
                         {kOn, "Cell", "Collider"});
        }
        // 2100 cells, 2 walls and 32 ceiling boxes: 2134. Taken once as the scan's upper bound on
        // ids, so a later removal does not shorten the scan.
        count = world.ColliderCount();
    }

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    }

    void CompareQueries(int rounds) {
        const LayerMask masks[] = {LayerMask::FromLayer(kOn), LayerMask::FromLayer(kOff),
                                   LayerMask::FromLayer(kWall),
                                   LayerMask::GetMask({"CellOn", "LineReflectWall"})};
        for (int i = 0; i < rounds; ++i) {
            // Masks repeat every 4 rounds and short rays every 5, so within 20 rounds each mask
            // also meets a short ray.
            const LayerMask mask = masks[i % 4];
            const Vec2 o{Uniform(-10, 10), Uniform(-110, -20)};
            // In radians, and short of 0 and pi, so every ray climbs from its low origin towards
            // the grid, a wall or the ceiling.
            const float angle = Uniform(0.1f, 3.04f);
            const Vec2 d = Vec2{std::cos(angle), std::sin(angle)}.Normalized();
            const float maxDistance = i % 5 == 0 ? Uniform(0, 30) : 1000.0f;
            const RaycastHit got = world.Raycast(o, d, maxDistance, mask);
            const RaycastHit want = ScanRay(world, count, o, d, maxDistance, mask);
            ASSERT_EQ(got.collider, want.collider) << "ray " << i;
            if (want) {
                ASSERT_FLOAT_EQ(got.distance, want.distance) << "ray " << i;
            }

            // Must hold every match, or the comparison fails on a cut-off list. In the untouched
            // grid a circle of radius 2.5 reaches cells with centres within 3 units, about 33 of
            // them.
            std::array<ColliderId, 64> out{};
            const Vec2 c{Uniform(-12, 12), Uniform(-90, 2)};
            const Shape circle = Shape::Circle(c, Uniform(0.01f, 2.5f));
            int n = world.OverlapCircle(circle.center, circle.radius, mask, out);
            ASSERT_EQ(std::vector<ColliderId>(out.begin(), out.begin() + n),
                      ScanOverlap(world, count, circle, mask))
                << "circle " << i;
            const Vec2 size{Uniform(0.5f, 6), Uniform(0.5f, 3)};
            const float turn = Uniform(-90, 90);
            n = world.OverlapBox(c, size, turn, mask, out);
            ASSERT_EQ(std::vector<ColliderId>(out.begin(), out.begin() + n),
                      ScanOverlap(world, count, Shape::Box(c, size, turn), mask))
                << "box " << i;
        }
    }
};

TEST(CollisionIndex, AgreesWithAScanOfEveryCollider) {
    Board board;
    board.CompareQueries(400);
}

TEST(CollisionIndex, AgreesAfterMovesLayerChangesAndRemovals) {
    Board board;
    CollisionWorld& w = board.world;
    // A turn's worth of changes: layers flip, some cells fall away, the board shifts.
    for (ColliderId id = 0; id < 2100; ++id) {
        if (id % 7 == 0) {
            w.SetLayer(id, w.Layer(id) == kOn ? kOff : kOn);
        }
        if (id % 11 == 0) {
            w.SetPosition(id, w.Position(id) + Vec2{board.Uniform(-3, 3), board.Uniform(-6, 0)});
        }
        if (id % 13 == 0) {
            w.SetEnabled(id, false);
        }
        // Every cell shifts, disabled ones included. Id 0 is divisible by 7, 11 and 13, so it goes
        // through all four changes.
        w.SetPosition(id, w.Position(id) + Vec2{-0.25f, 0});
    }
    // Neither 5 nor 6 is a multiple of 7, 11 or 13, so both are still enabled here. Growing 6 from
    // 0.5 to 1.5 makes it reach places where the index had no reason to list it.
    w.Remove(5);
    w.SetRadius(6, 1.5f);
    board.CompareQueries(400);
}

}  // namespace
