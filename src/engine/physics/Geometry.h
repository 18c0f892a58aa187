#pragma once

#include <cstdint>

#include "engine/Vec2.h"
#include "engine/physics/SpatialHash.h"

namespace orbalune::engine {

enum class ShapeType : std::uint8_t { Circle, Box, Segment };

// One collision shape in world space. Circle: center, radius. Box: center, half size and the
// turn as cosine and sine. Segment: center and the half vector from the center to its end.
struct Shape {
    ShapeType type = ShapeType::Circle;
    Vec2 center;
    float radius = 0.0f;
    Vec2 half;
    float cosA = 1.0f;
    float sinA = 0.0f;

    static Shape Circle(Vec2 center, float radius);
    static Shape Box(Vec2 center, Vec2 size, float angleDegrees);
    static Shape Segment(Vec2 a, Vec2 b);

    [[nodiscard]] Aabb Bounds() const;
    [[nodiscard]] bool Contains(Vec2 point) const;
};

// Where a ray or a swept circle first meets a shape.
struct ShapeHit {
    float distance = 0.0f;
    Vec2 normal;  // out of the shape
    Vec2 point;   // on the shape's surface
};

// Exact tests. Touching counts as meeting. `dir` is a unit vector.
namespace geometry {

// Ray from origin along dir up to maxDistance. An origin inside the shape hits at distance 0
// with the normal opposite to dir when startInside is set, and is ignored otherwise.
bool Raycast(const Shape& shape, Vec2 origin, Vec2 dir, float maxDistance, bool startInside,
             ShapeHit& hit);

// A circle of the given radius swept from origin along dir. A start in overlap hits at
// distance 0 with the normal that pushes the circle out, when startInside is set.
bool CircleCast(const Shape& shape, Vec2 origin, float radius, Vec2 dir, float maxDistance,
                bool startInside, ShapeHit& hit);

bool Overlap(const Shape& a, const Shape& b);

// The point of segment [a, b] nearest to p.
Vec2 ClosestOnSegment(Vec2 a, Vec2 b, Vec2 p);

}  // namespace geometry

}  // namespace orbalune::engine
