#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <cmath>

namespace orbalune::engine {

namespace {

// Bucket coordinates stay well inside int so ranges and their counts never overflow.
constexpr float kCellLimit = 1 << 24;
constexpr std::size_t kReservedPerBucket = 8;

}  // namespace

Aabb Aabb::Union(const Aabb& o) const {
    return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)},
            {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
}

Aabb Aabb::Expanded(float margin) const {
    return {{min.x - margin, min.y - margin}, {max.x + margin, max.y + margin}};
}

SpatialHash::SpatialHash(float bucketSize, int bucketCount)
    : bucketSize_(bucketSize > 1e-4f ? bucketSize : 1.0f), inverseSize_(1.0f / bucketSize_) {
    std::size_t count = 64;
    while (count < static_cast<std::size_t>(std::max(bucketCount, 1))) {
        count *= 2;
    }
    mask_ = count - 1;
    buckets_.resize(count);
    // Room for a few items per bucket up front, so bodies wandering into buckets no one used
    // yet do not allocate mid-turn.
    for (auto& list : buckets_) {
        list.reserve(kReservedPerBucket);
    }
}

int SpatialHash::Cell(float coordinate) const {
    const float c = std::floor(coordinate * inverseSize_);
    if (!(c > -kCellLimit)) {  // also catches NaN
        return static_cast<int>(-kCellLimit);
    }
    if (c > kCellLimit) {
        return static_cast<int>(kCellLimit);
    }
    return static_cast<int>(c);
}

BucketRange SpatialHash::RangeOf(const Aabb& box) const {
    return {Cell(box.min.x), Cell(box.min.y), Cell(box.max.x), Cell(box.max.y)};
}

std::size_t SpatialHash::Slot(int x, int y) const {
    // Large odd multipliers spread neighbouring buckets over the table.
    const auto ux = static_cast<std::uint32_t>(x) * 73856093U;
    const auto uy = static_cast<std::uint32_t>(y) * 19349663U;
    return static_cast<std::size_t>(ux ^ uy) & mask_;
}

void SpatialHash::Insert(std::int32_t id, const BucketRange& range) {
    for (int y = range.y0; y <= range.y1; ++y) {
        for (int x = range.x0; x <= range.x1; ++x) {
            buckets_[Slot(x, y)].push_back(id);
        }
    }
}

void SpatialHash::Erase(std::int32_t id, const BucketRange& range) {
    for (int y = range.y0; y <= range.y1; ++y) {
        for (int x = range.x0; x <= range.x1; ++x) {
            auto& list = buckets_[Slot(x, y)];
            // One entry per bucket visited: a slot shared by two buckets of the same item holds
            // the id twice and loses one copy here each time.
            const auto it = std::find(list.begin(), list.end(), id);
            if (it != list.end()) {
                *it = list.back();
                list.pop_back();
            }
        }
    }
}

std::span<const std::int32_t> SpatialHash::Bucket(int x, int y) const {
    return buckets_[Slot(x, y)];
}

void SpatialHash::Clear() {
    for (auto& list : buckets_) {
        list.clear();
    }
}

}  // namespace orbalune::engine
