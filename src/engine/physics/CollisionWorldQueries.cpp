// The queries of CollisionWorld: rays, circle casts and overlaps over the spatial hash.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/CollisionWorld.h"

namespace orbalune::engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Keeps ids ascending in a bounded buffer; once it is full, only lower ids get in.
void InsertSorted(std::span<ColliderId> out, int& count, ColliderId id) {
    const auto capacity = static_cast<int>(out.size());
    // Without room the count stays 0; the test for a full buffer would otherwise read the slot
    // before the first.
    if (capacity == 0) {
        return;
    }
    int at = count;
    // The last entry is the largest, so it gives way: a full {2, 5, 9} turns into {2, 5, 7} when 7
    // arrives, while 9 or 12 is turned down.
    if (count == capacity) {
        if (id >= out[static_cast<std::size_t>(count - 1)]) {
            return;
        }
        at = count - 1;
    } else {
        ++count;
    }
    while (at > 0 && out[static_cast<std::size_t>(at - 1)] > id) {
        out[static_cast<std::size_t>(at)] = out[static_cast<std::size_t>(at - 1)];
        --at;
    }
    out[static_cast<std::size_t>(at)] = id;
}

// Entry and exit of a ray through a world box; false when it misses within [0, maxDistance].
bool ClipRay(const Aabb& box, Vec2 origin, Vec2 dir, float maxDistance, float& t0, float& t1) {
    t0 = 0.0f;
    t1 = maxDistance;
    const float os[2] = {origin.x, origin.y};
    const float ds[2] = {dir.x, dir.y};
    const float lo[2] = {box.min.x, box.min.y};
    const float hi[2] = {box.max.x, box.max.y};
    for (int k = 0; k < 2; ++k) {
        // A ray parallel to this axis stays inside or outside the slab for good. Dividing by 0
        // could give NaN for an origin right on the edge.
        if (ds[k] == 0.0f) {
            if (os[k] < lo[k] || os[k] > hi[k]) {
                return false;
            }
            continue;
        }
        float a = (lo[k] - os[k]) / ds[k];
        float b = (hi[k] - os[k]) / ds[k];
        // A ray going backwards meets the high side first: for a box from 2 to 4, origin 6 and
        // direction -1, a is 4 and b is 2 before the swap.
        if (a > b) {
            std::swap(a, b);
        }
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Marks colliders as visited without clearing the marks for each query: one counts as visited when
// its mark equals the current stamp. When the counter wraps to 0, old marks could match again, so
// they are wiped and counting restarts at 1. This changes shared state inside const queries, so
// those that use it must not run at the same time.
std::uint32_t CollisionWorld::NextStamp() const {
    if (++stamp_ == 0) {
        std::fill(visitStamp_.begin(), visitStamp_.end(), 0U);
        stamp_ = 1;
    }
    return stamp_;
}

// The trigger setting applies to queries that come through here; the trigger checks of moving
// bodies do their own tests and ignore it.
bool CollisionWorld::Selectable(const Collider& c, LayerMask mask) const {
    return c.alive && c.enabled && mask.Contains(c.layer) &&
           (settings_.queriesHitTriggers || !c.trigger);
}

void CollisionWorld::TestRayCandidate(ColliderId id, Vec2 origin, Vec2 dir, float maxDistance,
                                      LayerMask mask, RaycastHit& best) const {
    const Collider& c = colliders_[static_cast<std::size_t>(id)];
    if (!Selectable(c, mask)) {
        return;
    }
    ShapeHit h;
    if (!geometry::Raycast(c.shape, origin, dir, maxDistance, settings_.queriesStartInColliders,
                           h)) {
        return;
    }
    // The nearest hit wins and the lower id breaks a tie, so the result doesn't depend on the
    // order of candidates.
    if (best &&
        (h.distance > best.distance || (h.distance == best.distance && id > best.collider))) {
        return;
    }
    best.collider = id;
    best.point = h.point;
    best.normal = h.normal;
    best.centroid = h.point;
    best.distance = h.distance;
    // A hit at 3 with a range of 12 gives 0.25; a range of 0 would divide by zero.
    best.fraction = maxDistance > 0.0f ? h.distance / maxDistance : 0.0f;
}

RaycastHit CollisionWorld::Raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                   LayerMask mask) const {
    RaycastHit best;
    // Negative and NaN ranges become 0, and an infinite one is cut to the largest finite float.
    if (!(maxDistance >= 0.0f)) {
        maxDistance = 0.0f;
    }
    maxDistance = std::min(maxDistance, std::numeric_limits<float>::max());
    const Vec2 dir = direction.Normalized();
    // Without a direction this becomes a point test; just the collider, point and centroid are
    // filled in.
    if (dir == Vec2{}) {
        const ColliderId id = OverlapPoint(origin, mask);
        if (id != kNoCollider && settings_.queriesStartInColliders) {
            best.collider = id;
            best.point = origin;
            best.centroid = origin;
        }
        return best;
    }
    // These colliders are tested apart from the bucket walk. Going first, they may already give a
    // hit that ends the walk early. The bit test is a quick filter by layer, and Selectable still
    // decides.
    for (const ColliderId id : large_) {
        if ((selectBits_[static_cast<std::size_t>(id)] & mask.value) != 0) {
            TestRayCandidate(id, origin, dir, maxDistance, mask, best);
        }
    }
    float t0 = 0.0f;
    float t1 = 0.0f;
    // Returns best rather than an empty hit, as a large collider may have been met already.
    if (!gridBoundsSet_ || !GridHasAny(mask) ||
        !ClipRay(gridBounds_.Expanded(kBoundsMargin), origin, dir, maxDistance, t0, t1)) {
        return best;
    }

    // Walk the buckets the ray crosses, nearest first, and stop once the next bucket starts
    // beyond the best hit so far.
    const float size = hash_.BucketSize();
    // Starts where the ray enters the indexed area, so no steps are spent on the empty way there.
    const Vec2 start = origin + dir * t0;
    int x = hash_.Cell(start.x);
    int y = hash_.Cell(start.y);
    const int stepX = dir.x > 0.0f ? 1 : (dir.x < 0.0f ? -1 : 0);
    const int stepY = dir.y > 0.0f ? 1 : (dir.y < 0.0f ? -1 : 0);
    // The edge the ray leaves a cell by: with size 2, cell 3 ends at 8 going up and at 6 going
    // down.
    const auto boundary = [size](int cell, int step) {
        return static_cast<float>(step > 0 ? cell + 1 : cell) * size;
    };
    // Measured from origin, not from start, so these values compare directly with hit distances.
    // With size 2, origin x 1 and dir.x 0.5, the first crossing is at 2 and the next ones follow
    // every 4. An axis the ray doesn't move along gets infinity and is not chosen below.
    float nextX = stepX != 0 ? (boundary(x, stepX) - origin.x) / dir.x : kInfinity;
    float nextY = stepY != 0 ? (boundary(y, stepY) - origin.y) / dir.y : kInfinity;
    const float deltaX = stepX != 0 ? size / std::fabs(dir.x) : kInfinity;
    const float deltaY = stepY != 0 ? size / std::fabs(dir.y) : kInfinity;
    const std::uint32_t stamp = NextStamp();
    float entry = t0;
    // The walk stays inside the indexed area; the cap only guards against rounding loops.
    const BucketRange area = hash_.RangeOf(gridBounds_.Expanded(kBoundsMargin));
    const std::int64_t cap = 2 * (std::int64_t{area.x1 - area.x0} + area.y1 - area.y0) + 8;
    for (std::int64_t steps = 0; steps < cap; ++steps) {
        // Strictly greater, so a bucket that starts exactly at the best distance is still searched
        // for a lower id.
        if (best && entry > best.distance) {
            break;
        }
        for (const ColliderId id : hash_.Bucket(x, y)) {
            const auto at = static_cast<std::size_t>(id);
            // A collider can lie in several buckets; the stamp has it tested once per ray.
            if ((selectBits_[at] & mask.value) != 0 && visitStamp_[at] != stamp) {
                visitStamp_[at] = stamp;
                TestRayCandidate(id, origin, dir, maxDistance, mask, best);
            }
        }
        // Steps over whichever edge comes first. At an exact corner y goes first, and x follows at
        // the same distance.
        if (nextX < nextY) {
            entry = nextX;
            x += stepX;
            nextX += deltaX;
        } else {
            entry = nextY;
            y += stepY;
            nextY += deltaY;
        }
        if (entry > t1) {
            break;
        }
    }
    return best;
}

RaycastHit CollisionWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float maxDistance,
                                      LayerMask mask) const {
    return CircleCastFiltered(origin, radius, direction, maxDistance, CastFilter{mask});
}

// Serves both the CircleCast query and the moves of bodies. It tests the candidates around the
// whole sweep, in no particular order, and keeps the nearest.
RaycastHit CollisionWorld::CircleCastFiltered(Vec2 origin, float radius, Vec2 direction,
                                              float maxDistance, const CastFilter& filter) const {
    RaycastHit best;
    if (!(maxDistance >= 0.0f)) {
        maxDistance = 0.0f;
    }
    radius = std::max(radius, 0.0f);
    Vec2 dir = direction.Normalized();
    // Without a direction the cast becomes an overlap test on the spot, with an arbitrary unit
    // vector standing in.
    if (dir == Vec2{}) {
        dir = {1.0f, 0.0f};
        maxDistance = 0.0f;
    }
    const Vec2 end = origin + dir * maxDistance;
    const Aabb swept = Aabb{{std::min(origin.x, end.x), std::min(origin.y, end.y)},
                            {std::max(origin.x, end.x), std::max(origin.y, end.y)}}
                           .Expanded(radius);
    ForEachCandidate(swept, filter.mask, [&](ColliderId id) {
        const Collider& c = colliders_[static_cast<std::size_t>(id)];
        if (id == filter.exclude || !Selectable(c, filter.mask) ||
            (filter.solidOnly && c.trigger)) {
            return;
        }
        ShapeHit h;
        // onlyApproaching needs starting overlaps reported whatever the setting says, since the
        // next test has to judge them.
        if (!geometry::CircleCast(c.shape, origin, radius, dir, maxDistance,
                                  settings_.queriesStartInColliders || filter.onlyApproaching, h)) {
            return;
        }
        // Lets a touching circle leave or slide along. On a floor with normal (0, 1), direction
        // (0.6, 0.8) gives 0.8 and is ignored; (0.6, -0.8) gives -0.8 and counts as a hit at
        // distance 0.
        if (filter.onlyApproaching && h.distance == 0.0f && h.normal.Dot(dir) >= 0.0f) {
            return;
        }
        if (best &&
            (h.distance > best.distance || (h.distance == best.distance && id > best.collider))) {
            return;
        }
        best.collider = id;
        best.point = h.point;
        best.normal = h.normal;
        // The circle's centre at the moment of touch, which is where StepBody puts the body.
        best.centroid = origin + dir * h.distance;
        best.distance = h.distance;
        best.fraction = maxDistance > 0.0f ? h.distance / maxDistance : 0.0f;
    });
    return best;
}

// Returns how many ids were written, at most results.size(). When more colliders match, the lowest
// ids are kept, in ascending order.
int CollisionWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask,
                                  std::span<ColliderId> results) const {
    const Shape query = Shape::Circle(center, radius);
    int count = 0;
    ForEachCandidate(query.Bounds(), mask, [&](ColliderId id) {
        const Collider& c = colliders_[static_cast<std::size_t>(id)];
        if (Selectable(c, mask) && geometry::Overlap(query, c.shape)) {
            InsertSorted(results, count, id);
        }
    });
    return count;
}

// A return value equal to results.size() may mean that more colliders matched.
int CollisionWorld::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask,
                               std::span<ColliderId> results) const {
    const Shape query = Shape::Box(center, size, angleDegrees);
    int count = 0;
    ForEachCandidate(query.Bounds(), mask, [&](ColliderId id) {
        const Collider& c = colliders_[static_cast<std::size_t>(id)];
        if (Selectable(c, mask) && geometry::Overlap(query, c.shape)) {
            InsertSorted(results, count, id);
        }
    });
    return count;
}

ColliderId CollisionWorld::OverlapPoint(Vec2 point, LayerMask mask) const {
    ColliderId found = kNoCollider;
    ForEachCandidate(Aabb{point, point}, mask, [&](ColliderId id) {
        const Collider& c = colliders_[static_cast<std::size_t>(id)];
        // The lowest id wins. Comparing ids first saves the shape test for candidates that could
        // not win.
        if ((found == kNoCollider || id < found) && Selectable(c, mask) &&
            c.shape.Contains(point)) {
            found = id;
        }
    });
    return found;
}

}  // namespace orbalune::engine
