/*
 * Checks the collision world's ray, circle-cast, overlap and point queries against answers worked
 * out by hand on scenes of a few colliders. Each scene is a list of parts that Build adds in order
 * to an empty world, so a part's position in the list is its collider id and the expected ids can
 * be read off the list. Two tables hold most of the ray and overlap cases, each row run in its own
 * world; the separate tests cover settings, circle casts, small buffers and colliders moved to
 * broken or distant positions. Exact contact counts as a hit throughout.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/CollisionWorld.h"

namespace {

using orbalune::engine::ColliderId;
using orbalune::engine::ColliderInfo;
using orbalune::engine::CollisionWorld;
using orbalune::engine::kNoCollider;
using orbalune::engine::LayerMask;
using orbalune::engine::RaycastHit;
using orbalune::engine::Vec2;

// Absolute tolerance. The largest value compared with it is 49.5, where neighbouring floats lie
// about 4e-6 apart, so it leaves room for rounding but not for a wrong formula.
constexpr float kTol = 1e-4f;
const int kOn = LayerMask::NameToLayer("CellOn");
const int kOff = LayerMask::NameToLayer("CellOff");
const int kWall = LayerMask::NameToLayer("LineReflectWall");

// One collider of a test scene.
struct Part {
    char shape;  // 'c' circle, 'b' box, 's' segment
    Vec2 a;      // centre, or segment start
    Vec2 b;      // circle: (radius, -); box: size; segment: end
    // In degrees, and read for boxes only; Build ignores it for circles and segments.
    float angle = 0.0f;
    int layer = kOn;
    bool enabled = true;
};

// Expects an empty world. The tables name colliders by their index in parts, which holds only
// while ids are handed out from 0 in the order of the calls here.
void Build(CollisionWorld& world, const std::vector<Part>& parts) {
    for (const Part& p : parts) {
        const ColliderInfo info{p.layer, "Cell", "PART", -1, false};
        ColliderId id = kNoCollider;
        switch (p.shape) {
            case 'c':
                id = world.AddCircle(p.a, p.b.x, info);
                break;
            case 'b':
                id = world.AddBox(p.a, p.b, p.angle, info);
                break;
            // Takes 's' and also any other letter, so a mistyped shape becomes a segment instead
            // of failing.
            default:
                id = world.AddSegment(p.a, p.b, info);
                break;
        }
        // Disabled parts are still added and still use up an id, so the parts after them keep
        // their index as id.
        world.SetEnabled(id, p.enabled);
    }
}

// On rows that expect a miss, point, distance and normal are fillers: the test stops at the
// collider id.
struct RayCase {
    const char* name;
    std::vector<Part> parts;
    Vec2 origin;
    Vec2 dir;
    float maxDistance;
    LayerMask mask;
    ColliderId expect;  // index of the part hit, or -1
    Vec2 point;
    float distance;
    Vec2 normal;
};

// About 0.7071, each component of the unit normal on a face turned by 45 degrees.
const float kHalfRoot2 = std::sqrt(0.5f);
// Has to stay below kOn: within one source file these constants are initialised from top to
// bottom, and the mask is built from kOn's value.
const LayerMask kOnMask = LayerMask::FromLayer(kOn);
const LayerMask kCellLayer = LayerMask::GetMask({"CellOn", "LineReflectWall"});

// Conventions the rows fix: distance is in world units whatever the length of dir, so {0, 7} still
// gives 4.5. A ray starting inside a collider, or on its edge, hits it at distance 0, at the
// origin, with the normal opposite to dir; a zero dir therefore gives a zero normal. A ray running
// along a segment's own line hits the nearer end.
std::vector<RayCase> RayCases() {
    // Spans y from 4.5 to 5.5 and x from -0.5 to 0.5, so a ray going up at x = 0 meets it at 4.5,
    // one at x = 0.5 grazes it at y = 5, and one at 0.5001 passes by.
    const Part cell{'c', {0, 5}, {0.5f, 0}};
    // Some numbers behind the rows: the far circle's centre is 50 away along (0.6, 0.8), so the
    // hit is at 49.5. A box with sides of root 2 turned 45 has its corners 1 from the centre (5,
    // 0); at y = 0.5 its left face is at x = 4.5, and y = 1.01 clears the top corner. In the
    // equal-distance row the segment and the box's lower face both lie at y = 3, so id 0 wins over
    // id 1.
    return {
        {"circle head-on", {cell}, {0, 0}, {0, 1}, 100, kOnMask, 0, {0, 4.5f}, 4.5f, {0, -1}},
        {"direction need not be unit",
         {cell},
         {0, 0},
         {0, 7},
         100,
         kOnMask,
         0,
         {0, 4.5f},
         4.5f,
         {0, -1}},
        {"tangent graze hits", {cell}, {0.5f, 0}, {0, 1}, 100, kOnMask, 0, {0.5f, 5}, 5, {1, 0}},
        {"miss by epsilon", {cell}, {0.5001f, 0}, {0, 1}, 100, kOnMask, -1, {}, 0, {}},
        {"behind the origin", {cell}, {0, 6}, {0, 1}, 100, kOnMask, -1, {}, 0, {}},
        {"from inside: origin, distance 0",
         {cell},
         {0, 5.2f},
         {1, 0},
         100,
         kOnMask,
         0,
         {0, 5.2f},
         0,
         {-1, 0}},
        {"on the circle counts as inside",
         {cell},
         {0, 4.5f},
         {0, -1},
         100,
         kOnMask,
         0,
         {0, 4.5f},
         0,
         {0, 1}},
        {"far diagonal keeps precision",
         {{'c', {30, 40}, {0.5f, 0}}},
         {0, 0},
         {0.6f, 0.8f},
         1000,
         kOnMask,
         0,
         {29.7f, 39.6f},
         49.5f,
         {-0.6f, -0.8f}},
        {"max distance is inclusive",
         {cell},
         {0, 0},
         {0, 1},
         4.5f,
         kOnMask,
         0,
         {0, 4.5f},
         4.5f,
         {0, -1}},
        {"max distance short", {cell}, {0, 0}, {0, 1}, 4.49f, kOnMask, -1, {}, 0, {}},
        {"axis box face",
         {{'b', {5, 0}, {2, 1}}},
         {0, 0},
         {1, 0},
         100,
         kOnMask,
         0,
         {4, 0},
         4,
         {-1, 0}},
        {"axis box along its edge",
         {{'b', {5, 0}, {2, 1}}},
         {0, 0.5f},
         {1, 0},
         100,
         kOnMask,
         0,
         {4, 0.5f},
         4,
         {-1, 0}},
        {"box turned 45",
         {{'b', {5, 0}, {std::sqrt(2.0f), std::sqrt(2.0f)}, 45}},
         {0, 0.5f},
         {1, 0},
         100,
         kOnMask,
         0,
         {4.5f, 0.5f},
         4.5f,
         {-kHalfRoot2, kHalfRoot2}},
        {"box turned 45 misses past its corner",
         {{'b', {5, 0}, {std::sqrt(2.0f), std::sqrt(2.0f)}, 45}},
         {0, 1.01f},
         {1, 0},
         100,
         kOnMask,
         -1,
         {},
         0,
         {}},
        {"from inside a turned box",
         {{'b', {5, 0}, {2, 2}, 30}},
         {5.2f, 0.1f},
         {0, 1},
         100,
         kOnMask,
         0,
         {5.2f, 0.1f},
         0,
         {0, -1}},
        {"segment", {{'s', {-1, 3}, {1, 3}}}, {0, 0}, {0, 1}, 100, kOnMask, 0, {0, 3}, 3, {0, -1}},
        {"segment end point",
         {{'s', {-1, 3}, {1, 3}}},
         {1, 0},
         {0, 1},
         100,
         kOnMask,
         0,
         {1, 3},
         3,
         {0, -1}},
        {"along the segment's line",
         {{'s', {2, 0}, {4, 0}}},
         {0, 0},
         {1, 0},
         100,
         kOnMask,
         0,
         {2, 0},
         2,
         {-1, 0}},
        {"first hit by distance, not by id",
         {{'c', {0, 8}, {0.5f, 0}}, cell},
         {0, 0},
         {0, 1},
         100,
         kOnMask,
         1,
         {0, 4.5f},
         4.5f,
         {0, -1}},
        {"equal distance: lower id",
         {{'s', {-1, 3}, {1, 3}}, {'b', {0, 3.5f}, {2, 1}}},
         {0, 0},
         {0, 1},
         100,
         kOnMask,
         0,
         {0, 3},
         3,
         {0, -1}},
        {"layer mask skips other layers",
         {{'c', {0, 3}, {0.5f, 0}, 0, kOff}, {'c', {0, 6}, {0.5f, 0}}},
         {0, 0},
         {0, 1},
         100,
         kOnMask,
         1,
         {0, 5.5f},
         5.5f,
         {0, -1}},
        {"mask of two layers",
         {{'c', {0, 6}, {0.5f, 0}}, {'s', {-2, 3}, {2, 3}, 0, kWall}},
         {0, 0},
         {0, 1},
         100,
         kCellLayer,
         1,
         {0, 3},
         3,
         {0, -1}},
        {"disabled collider is never hit",
         {{'c', {0, 3}, {0.5f, 0}, 0, kOn, false}, {'c', {0, 6}, {0.5f, 0}}},
         {0, 0},
         {0, 1},
         100,
         kOnMask,
         1,
         {0, 5.5f},
         5.5f,
         {0, -1}},
        {"zero direction hits only a container",
         {cell},
         {0, 5},
         {0, 0},
         100,
         kOnMask,
         0,
         {0, 5},
         0,
         {0, 0}},
    };
}

TEST(CollisionRaycast, CaseTable) {
    for (const RayCase& c : RayCases()) {
        SCOPED_TRACE(c.name);
        // A new world for each row makes ids start from 0 again.
        CollisionWorld world;
        Build(world, c.parts);
        const RaycastHit hit = world.Raycast(c.origin, c.dir, c.maxDistance, c.mask);
        // A wrong id ends the whole test, since the values below would belong to another collider;
        // SCOPED_TRACE adds the row's name to the failure message.
        ASSERT_EQ(hit.collider, c.expect);
        if (c.expect == kNoCollider) {
            continue;
        }
        EXPECT_NEAR(hit.point.x, c.point.x, kTol);
        EXPECT_NEAR(hit.point.y, c.point.y, kTol);
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        EXPECT_NEAR(hit.normal.x, c.normal.x, kTol);
        EXPECT_NEAR(hit.normal.y, c.normal.y, kTol);
    }
}

TEST(CollisionRaycast, StartInsideCanBeTurnedOff) {
    orbalune::engine::CollisionWorldSettings settings;
    // With this off, circle 0 around the origin is passed over altogether, not even hit on the way
    // out, and the ray goes on to circle 1 at 3 - 0.5 = 2.5.
    settings.queriesStartInColliders = false;
    CollisionWorld world(settings);
    Build(world, {{'c', {0, 0}, {0.5f, 0}}, {'c', {0, 3}, {0.5f, 0}}});
    const RaycastHit hit = world.Raycast({0, 0}, {0, 1}, 100, kOnMask);
    EXPECT_EQ(hit.collider, 1);
    EXPECT_NEAR(hit.distance, 2.5f, kTol);
}

TEST(CollisionCircleCast, MeetsFacesCornersAndCircles) {
    CollisionWorld world;
    // The box spans x 4 to 6 and y -1 to 1. The circle is out of reach of the casts along x, and
    // the box of the cast along y, so each cast has one possible target.
    Build(world, {{'b', {5, 0}, {2, 2}}, {'c', {0, 6}, {0.5f, 0}}});
    // Face: the cast circle stops one radius before the face.
    RaycastHit hit = world.CircleCast({0, 0}, 0.5f, {1, 0}, 100, kOnMask);
    ASSERT_EQ(hit.collider, 0);
    // In a circle cast, distance is how far the centre travels, centroid is where the centre stops
    // and point is where the shapes touch: 3.5, x = 3.5 and x = 4 here.
    EXPECT_NEAR(hit.distance, 3.5f, kTol);
    EXPECT_NEAR(hit.point.x, 4.0f, kTol);
    EXPECT_NEAR(hit.centroid.x, 3.5f, kTol);
    // Rounded corner: passing 0.3 above the top face, the circle meets the corner (4, 1).
    hit = world.CircleCast({0, 1.3f}, 0.5f, {1, 0}, 100, kOnMask);
    ASSERT_EQ(hit.collider, 0);
    // The centre passes 0.3 above the corner, so at contact it is sqrt(0.25 - 0.09) = 0.4 short of
    // it along x: 4 - 0.4 = 3.6.
    EXPECT_NEAR(hit.distance, 4.0f - std::sqrt(0.25f - 0.09f), kTol);
    EXPECT_NEAR(hit.point.x, 4.0f, kTol);
    EXPECT_NEAR(hit.point.y, 1.0f, kTol);
    // Just clear of the corner.
    EXPECT_FALSE(world.CircleCast({0, 1.501f}, 0.5f, {1, 0}, 100, kOnMask));
    // Two circles touch when their centres are one radius sum apart.
    hit = world.CircleCast({0, 0}, 0.5f, {0, 1}, 100, kOnMask);
    ASSERT_EQ(hit.collider, 1);
    // The radii add up to 1, so the centre stops at y = 5, 1 below the target's centre, and they
    // touch halfway at 5.5.
    EXPECT_NEAR(hit.distance, 5.0f, kTol);
    EXPECT_NEAR(hit.point.y, 5.5f, kTol);
}

struct OverlapCase {
    const char* name;
    std::vector<Part> parts;
    bool box;  // query shape: box (size, angle) or circle (radius in size.x)
    Vec2 center;
    Vec2 size;
    float angle;
    std::vector<ColliderId> expect;
};

std::vector<OverlapCase> OverlapCases() {
    // Its left edge is at x = 0.5, exactly where a probe of radius 0.5 around the origin ends.
    const Part c1{'c', {1, 0}, {0.5f, 0}};
    // A box corner at (1, 1) is 0.424 from (0.7, 0.7), between the radii 0.43 and 0.42. For the
    // long box, -45 turns its length onto the line y = x; a cell is hit when its centre is within
    // 0.5 + 0.5 = 1 of that line. (3.5, 2.5) is 0.707 away and counts, (4.5, 3) is 1.06 away and
    // does not.
    return {
        {"circles touching edge to edge", {c1}, false, {0, 0}, {0.5f, 0}, 0, {0}},
        {"circles apart by a hair",
         {{'c', {1.0001f, 0}, {0.5f, 0}}},
         false,
         {0, 0},
         {0.5f, 0},
         0,
         {}},
        {"circle probe inside a cell", {c1}, false, {1.2f, 0.1f}, {0.01f, 0}, 0, {0}},
        {"circle on a box corner",
         {{'b', {2, 2}, {2, 2}}},
         false,
         {0.7f, 0.7f},
         {0.43f, 0},
         0,
         {0}},
        {"circle short of a box corner",
         {{'b', {2, 2}, {2, 2}}},
         false,
         {0.7f, 0.7f},
         {0.42f, 0},
         0,
         {}},
        {"circle touching a segment",
         {{'s', {-1, 1}, {1, 1}}},
         false,
         {0, 0.5f},
         {0.5f, 0},
         0,
         {0}},
        {"axis box misses what the turned box reaches",
         {{'c', {1.8f, 0}, {0.5f, 0}}},
         true,
         {0, 0},
         {2, 2},
         0,
         {}},
        {"box turned 45 reaches with its corner",
         {{'c', {1.8f, 0}, {0.5f, 0}}},
         true,
         {0, 0},
         {2, 2},
         45,
         {0}},
        {"axis box corner reaches", {{'c', {1.2f, 1.2f}, {0.3f, 0}}}, true, {0, 0}, {2, 2}, 0, {0}},
        {"box turned 45 cuts that corner off",
         {{'c', {1.2f, 1.2f}, {0.3f, 0}}},
         true,
         {0, 0},
         {2, 2},
         45,
         {}},
        {"boxes touching face to face", {{'b', {2, 0}, {2, 2}}}, true, {0, 0}, {2, 2}, 0, {0}},
        {"turned box against an axis box",
         {{'b', {2.4f, 0}, {2, 2}}},
         true,
         {0, 0},
         {2, 2},
         45,
         {0}},
        {"turned box short of an axis box",
         {{'b', {2.5f, 0}, {2, 2}}},
         true,
         {0, 0},
         {2, 2},
         45,
         {}},
        {"box across a segment", {{'s', {-5, 0.9f}, {5, 0.9f}}}, true, {0, 0}, {2, 2}, 0, {0}},
        {"long thin box along an aimed line, 1 wide",
         {{'c', {3, 3}, {0.5f, 0}}, {'c', {3.5f, 2.5f}, {0.5f, 0}}, {'c', {4.5f, 3}, {0.5f, 0}}},
         true,
         {0, 0},
         {1, 20},
         -45,
         {0, 1}},
        {"masks and disabled colliders filter",
         {{'c', {0, 0}, {0.5f, 0}, 0, kOff},
          {'c', {0, 0}, {0.5f, 0}, 0, kOn, false},
          {'c', {0, 0}, {0.5f, 0}}},
         false,
         {0, 0},
         {1, 0},
         0,
         {2}},
    };
}

TEST(CollisionOverlap, CaseTable) {
    for (const OverlapCase& c : OverlapCases()) {
        SCOPED_TRACE(c.name);
        CollisionWorld world;
        Build(world, c.parts);
        // Eight slots exceed the largest scene in the table, so no row is cut short.
        std::array<ColliderId, 8> out{};
        const int n = c.box ? world.OverlapBox(c.center, c.size, c.angle, kOnMask, out)
                            : world.OverlapCircle(c.center, c.size.x, kOnMask, out);
        EXPECT_EQ(std::vector<ColliderId>(out.begin(), out.begin() + n), c.expect);
    }
}

TEST(CollisionOverlap, ResultsAscendAndAFullBufferKeepsTheLowestIds) {
    CollisionWorld world;
    // Added right to left so that buckets list them out of id order.
    for (int i = 0; i < 10; ++i) {
        // Id i sits at x = 9 - i, so ids run against the direction of x.
        world.AddCircle({static_cast<float>(9 - i), 0}, 0.5f, {kOn, "Cell", "C", i});
    }
    std::array<ColliderId, 16> all{};
    const int n = world.OverlapBox({4.5f, 0}, {20, 1}, 0, kOnMask, all);
    ASSERT_EQ(n, 10);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(all[static_cast<std::size_t>(i)], i);
    }
    std::array<ColliderId, 3> few{};
    // The circle reaches all ten, yet the three kept must be 0, 1 and 2, the rightmost ones. A
    // query that stopped at the first three it came across could return others.
    ASSERT_EQ(world.OverlapCircle({4.5f, 0}, 20, kOnMask, few), 3);
    EXPECT_EQ(few, (std::array<ColliderId, 3>{0, 1, 2}));
    // An empty buffer is allowed and yields 0, although ten colliders match.
    EXPECT_EQ(world.OverlapCircle({4.5f, 0}, 20, kOnMask, {}), 0);
}

TEST(CollisionRaycast, BrokenOrFarCollidersDoNotSpoilTheIndex) {
    CollisionWorld world;
    // Parts 1, 3 and 4 begin at y = 9 on the path of the rays below, so an index entry left at the
    // old place would show up as a wrong hit.
    Build(world, {{'c', {0, 5}, {0.5f, 0}},
                  {'c', {0, 9}, {0.5f, 0}},
                  {'c', {0, 12}, {0.5f, 0}},
                  {'b', {0, 9}, {1, 1}},
                  {'s', {-1, 9}, {1, 9}}});
    const float nan = std::nanf("");
    // The broken positions cover NaN in x alone, in y alone and in both, on a circle, a box and a
    // segment.
    world.SetPosition(1, {nan, 0});
    world.SetPosition(2, {0, 5e7f});
    world.SetPosition(3, {0, nan});
    world.SetPosition(4, {nan, nan});
    EXPECT_EQ(world.Raycast({0, 0}, {0, 1}, 1000, kOnMask).collider, 0);
    // Floats near 5e7 are 4 apart, so a radius of 0.5 vanishes in rounding there; the test asks
    // for the id and leaves the distance alone.
    EXPECT_EQ(world.Raycast({0, 6}, {0, 1}, 1e9f, kOnMask).collider, 2);
    // The cast circle starts with its lowest point at y = 6, clear of circle 0, which ends at 5.5,
    // and 1000 units are far too few to reach collider 2.
    EXPECT_FALSE(world.CircleCast({0, 6.5f}, 0.5f, {0, 1}, 1000, kOnMask));
    std::array<ColliderId, 4> out{};
    EXPECT_EQ(world.OverlapCircle({0, 5}, 1, kOnMask, out), 1);
    EXPECT_EQ(world.OverlapBox({0, 5}, {2, 2}, 30, kOnMask, out), 1);
}

TEST(CollisionOverlap, PointPicksTheLowestContainer) {
    CollisionWorld world;
    Build(world, {{'b', {0, 0}, {4, 4}}, {'c', {0.2f, 0}, {0.5f, 0}}});
    // The point is inside the box, which reaches x = 2, and also 0.3 from the centre of the circle
    // with radius 0.5. The id decides, not the nearer centre.
    EXPECT_EQ(world.OverlapPoint({0.5f, 0}, kOnMask), 0);
    EXPECT_EQ(world.OverlapPoint({3, 0}, kOnMask), kNoCollider);
}

}  // namespace
