#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Vec2.h"

namespace orbalune::engine {

// An axis-aligned box, min and max corners included.
struct Aabb {
    Vec2 min;
    Vec2 max;

    [[nodiscard]] bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    [[nodiscard]] Aabb Union(const Aabb& o) const;
    [[nodiscard]] Aabb Expanded(float margin) const;
};

// A rectangle of bucket coordinates, both ends included; empty when x1 < x0.
struct BucketRange {
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;
    int y1 = -1;

    [[nodiscard]] bool Empty() const { return x1 < x0 || y1 < y0; }
    [[nodiscard]] std::int64_t Count() const {
        return Empty() ? 0 : std::int64_t{x1 - x0 + 1} * std::int64_t{y1 - y0 + 1};
    }
    constexpr bool operator==(const BucketRange&) const = default;
};

// A uniform grid of square buckets over the whole plane, hashed into a fixed table, so the
// world needs no bounds. Each bucket lists the ids of the items whose bounds touch it; items
// of far-apart buckets may share a list, so users still test every item exactly. Insert and
// erase keep each list's storage, so moving items around allocates nothing once lists have
// grown to their working size.
class SpatialHash {
public:
    SpatialHash(float bucketSize, int bucketCount);

    [[nodiscard]] float BucketSize() const { return bucketSize_; }
    // The bucket coordinate of a world coordinate, clamped far from integer overflow.
    [[nodiscard]] int Cell(float coordinate) const;
    [[nodiscard]] BucketRange RangeOf(const Aabb& box) const;

    void Insert(std::int32_t id, const BucketRange& range);
    void Erase(std::int32_t id, const BucketRange& range);
    [[nodiscard]] std::span<const std::int32_t> Bucket(int x, int y) const;
    void Clear();

private:
    [[nodiscard]] std::size_t Slot(int x, int y) const;

    float bucketSize_;
    float inverseSize_;
    std::size_t mask_;
    std::vector<std::vector<std::int32_t>> buckets_;
};

}  // namespace orbalune::engine
