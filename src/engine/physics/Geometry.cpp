/*
 * Builds circles, boxes and segments and works out their bounds, overlaps and hits by rays and
 * moving circles. Box tests turn points and directions into the box's own frame, solve the
 * unturned case there and turn the normal back. A segment is kept as its centre and half vector,
 * so its ends are centre minus and plus half. CircleCast first asks Overlap about the starting
 * position and otherwise casts a ray against the shape grown by the radius. Ray and cast
 * directions must have unit length, because the results are read as distances. Many comparisons
 * are negated so that NaN ends as a miss.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace orbalune::engine {

namespace {

// Cross products and direction components smaller than this count as zero, which keeps them out of
// divisions.
constexpr float kParallel = 1e-12f;

// Undoes the shape's turn about its centre: for a box at the origin turned by 90 degrees, the
// world point (0, 2) becomes (2, 0).
Vec2 ToLocal(const Shape& s, Vec2 p) {
    const Vec2 d = p - s.center;
    return {s.cosA * d.x + s.sinA * d.y, -s.sinA * d.x + s.cosA * d.y};
}

// For directions, which turn but must not be shifted by the centre.
Vec2 TurnToLocal(const Shape& s, Vec2 v) {
    return {s.cosA * v.x + s.sinA * v.y, -s.sinA * v.x + s.cosA * v.y};
}

// The inverse of TurnToLocal, as long as cosA and sinA belong to one angle.
Vec2 TurnToWorld(const Shape& s, Vec2 v) {
    return {s.cosA * v.x - s.sinA * v.y, s.sinA * v.x + s.cosA * v.y};
}

// Zero counts as positive, so corners and normals built from it don't collapse to 0.
float Sign(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

// Ray against a circle, origin outside it. The perpendicular distance comes from a cross
// product, which keeps tangent cases exact even far from the origin.
bool RayCircleOutside(Vec2 center, float radius, Vec2 origin, Vec2 dir, float maxDistance,
                      float& t) {
    const Vec2 m = center - origin;
    // The distance along the ray to the point nearest the centre. With centre (5, 0.6), radius 1,
    // origin (0, 0) and direction (1, 0), along is 5, perp 0.6 and rest 0.64, so t is 5 - 0.8 =
    // 4.2.
    const float along = m.Dot(dir);
    // Written so that NaN fails every test.
    if (!(along >= 0.0f)) {
        return false;
    }
    const float perp = dir.Cross(m);
    const float rest = radius * radius - perp * perp;
    if (!(rest >= 0.0f)) {
        return false;
    }
    // Rounding can put an origin on the rim slightly inside; the hit then counts as distance 0
    // instead of lying behind the ray.
    t = std::max(0.0f, along - std::sqrt(rest));
    return t <= maxDistance;
}

// Ray against the segment [a, b], not counting a parallel ray.
bool RayLine(Vec2 a, Vec2 b, Vec2 origin, Vec2 dir, float maxDistance, float& t) {
    // Solves origin + dir * tt = a + e * s. For a = (2, -1), b = (2, 1), origin (0, 0) and
    // direction (1, 0), tt is 2 and s is 0.5, the middle of the segment.
    const Vec2 e = b - a;
    const float denom = dir.Cross(e);
    // The product also scales with the segment's length, so one of zero length ends here too.
    if (std::fabs(denom) < kParallel) {
        return false;
    }
    const Vec2 ao = a - origin;
    const float tt = ao.Cross(e) / denom;
    const float s = ao.Cross(dir) / denom;
    if (!(tt >= 0.0f && tt <= maxDistance && s >= 0.0f && s <= 1.0f)) {
        return false;
    }
    t = tt;
    return true;
}

// Entry of a ray into the axis box [-h, h] in local space: false when it misses. enterAxis is
// -1 when the origin is already inside.
bool Slab(Vec2 o, Vec2 d, Vec2 h, float& tEnter, int& enterAxis) {
    // Narrows the ray to the part inside both slabs. For h = (1, 1), o = (-3, 0.5) and d = (1, 0),
    // x gives 2 to 4 and y sets no limit, so the entry is at 2 on axis 0. There is no range limit
    // here: callers compare tEnter with theirs.
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    enterAxis = -1;
    const float os[2] = {o.x, o.y};
    const float ds[2] = {d.x, d.y};
    const float hs[2] = {h.x, h.y};
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(ds[k]) < kParallel) {
            if (std::fabs(os[k]) > hs[k]) {
                return false;
            }
            continue;
        }
        float t1 = (-hs[k] - os[k]) / ds[k];
        float t2 = (hs[k] - os[k]) / ds[k];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        // Strictly greater, so a ray entering exactly through a corner keeps the x axis.
        if (t1 > tMin) {
            tMin = t1;
            enterAxis = k;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) {
            return false;
        }
    }
    // The whole box lies behind the origin.
    if (tMax < 0.0f) {
        return false;
    }
    // Negative when the origin is inside, so callers must look at enterAxis before using it.
    tEnter = tMin;
    if (tMin < 0.0f) {
        enterAxis = -1;
    }
    return true;
}

// A ray enters through the face that looks against it: one moving towards +x gets the normal (-1,
// 0).
Vec2 AxisNormal(int axis, Vec2 localDir) {
    return axis == 0 ? Vec2{-Sign(localDir.x), 0.0f} : Vec2{0.0f, -Sign(localDir.y)};
}

// Projected half extent of a box on a unit axis.
float BoxRadiusOn(const Shape& box, Vec2 axis) {
    // For half sizes (2, 1), no turn and the axis (0.6, 0.8), this is 1.2 + 0.8 = 2.
    const Vec2 ax{box.cosA, box.sinA};
    const Vec2 ay{-box.sinA, box.cosA};
    return box.half.x * std::fabs(axis.Dot(ax)) + box.half.y * std::fabs(axis.Dot(ay));
}

bool SeparatedOn(Vec2 axis, const Shape& a, float ra, const Shape& b, float rb) {
    // Ranges that just touch are not separated, so contact counts as overlap. NaN counts as
    // separated.
    return !(std::fabs(axis.Dot(b.center - a.center)) <= ra + rb);
}

// Separating axis test: two boxes are apart exactly when their projections are apart on one of
// their face directions, so four axes are enough.
bool BoxBox(const Shape& a, const Shape& b) {
    const std::array<Vec2, 4> axes = {Vec2{a.cosA, a.sinA}, Vec2{-a.sinA, a.cosA},
                                      Vec2{b.cosA, b.sinA}, Vec2{-b.sinA, b.cosA}};
    return std::ranges::none_of(axes, [&](Vec2 axis) {
        return SeparatedOn(axis, a, BoxRadiusOn(a, axis), b, BoxRadiusOn(b, axis));
    });
}

bool BoxSegment(const Shape& box, const Shape& seg) {
    const float len = seg.half.Magnitude();
    // The segment adds its own normal to the two box axes. At zero length it has none, and (1, 0)
    // stands in: the box axes already decide for a point, and an extra axis cannot part shapes
    // that touch.
    const Vec2 n = len > 0.0f ? Vec2{-seg.half.y / len, seg.half.x / len} : Vec2{1.0f, 0.0f};
    const std::array<Vec2, 3> axes = {Vec2{box.cosA, box.sinA}, Vec2{-box.sinA, box.cosA}, n};
    return std::ranges::none_of(axes, [&](Vec2 axis) {
        return SeparatedOn(axis, box, BoxRadiusOn(box, axis), seg, std::fabs(axis.Dot(seg.half)));
    });
}

// Only a range check, so p must already be known to lie on the line through a and b.
bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentSegment(const Shape& s1, const Shape& s2) {
    const Vec2 a = s1.center - s1.half;
    const Vec2 b = s1.center + s1.half;
    const Vec2 c = s2.center - s2.half;
    const Vec2 d = s2.center + s2.half;
    // The signs tell on which side of one segment the ends of the other lie. For (0, 0)-(2, 2)
    // against (0, 2)-(2, 0) they come out as 4, -4, -4 and 4: opposite sides both times, so the
    // segments cross.
    const float d1 = (b - a).Cross(c - a);
    const float d2 = (b - a).Cross(d - a);
    const float d3 = (d - c).Cross(a - c);
    const float d4 = (d - c).Cross(b - c);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    // A zero means that an end lies on the other's line; this catches touching ends, overlap along
    // one line and segments of zero length.
    return (d1 == 0 && OnSegment(a, b, c)) || (d2 == 0 && OnSegment(a, b, d)) ||
           (d3 == 0 && OnSegment(c, d, a)) || (d4 == 0 && OnSegment(c, d, b));
}

// max(v, 0) that keeps NaN (std::max would turn it into 0).
float PositivePart(float v) {
    return v < 0.0f ? 0.0f : v;
}

// Squared distance from p to the shape (0 inside).
float SqrDistanceRaw(const Shape& s, Vec2 p) {
    switch (s.type) {
        case ShapeType::Circle: {
            const float d = PositivePart(Distance(p, s.center) - s.radius);
            return d * d;
        }
        case ShapeType::Box: {
            const Vec2 l = ToLocal(s, p);
            // Distance beyond each face, 0 within it: for half sizes (1, 1) the local point (3,
            // 0.5) gives 2 and 0, so the result is 4.
            const float dx = PositivePart(std::fabs(l.x) - s.half.x);
            const float dy = PositivePart(std::fabs(l.y) - s.half.y);
            return dx * dx + dy * dy;
        }
        case ShapeType::Segment:
            return (p - geometry::ClosestOnSegment(s.center - s.half, s.center + s.half, p))
                .SqrMagnitude();
    }
    return 0.0f;
}

// The same, with NaN (broken coordinates) read as infinitely far rather than touching.
float SqrDistanceTo(const Shape& s, Vec2 p) {
    const float d = SqrDistanceRaw(s, p);
    return d >= 0.0f ? d : std::numeric_limits<float>::infinity();
}

}  // namespace

Shape Shape::Circle(Vec2 center, float radius) {
    Shape s;
    s.type = ShapeType::Circle;
    s.center = center;
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative values.
    s.radius = std::max(0.0f, radius);
    return s;
}

Shape Shape::Box(Vec2 center, Vec2 size, float angleDegrees) {
    Shape s;
    s.type = ShapeType::Box;
    s.center = center;
    // size is the full width and height; its sign doesn't matter.
    s.half = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    // Whole quarter turns come out exact, so an unturned box stays axis-aligned.
    const double radians = static_cast<double>(angleDegrees) * std::numbers::pi / 180.0;
    s.cosA = static_cast<float>(std::cos(radians));
    s.sinA = static_cast<float>(std::sin(radians));
    // The cosine of 90 degrees comes out near 6e-17 rather than 0, because pi is rounded.
    if (std::fabs(s.cosA) < 1e-7f) {
        s.cosA = 0.0f;
    }
    if (std::fabs(s.sinA) < 1e-7f) {
        s.sinA = 0.0f;
    }
    return s;
}

Shape Shape::Segment(Vec2 a, Vec2 b) {
    Shape s;
    s.type = ShapeType::Segment;
    // From (0, 0) to (4, 2) gives centre (2, 1) and half (2, 1). Here half is a vector with signs,
    // unlike the half sizes of a box.
    s.center = (a + b) * 0.5f;
    s.half = (b - a) * 0.5f;
    return s;
}

Aabb Shape::Bounds() const {
    switch (type) {
        case ShapeType::Circle:
            return {{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
        case ShapeType::Box: {
            // A box turned by 90 degrees swaps its extents: half sizes (2, 1) give ex 1 and ey 2.
            const float ex = half.x * std::fabs(cosA) + half.y * std::fabs(sinA);
            const float ey = half.x * std::fabs(sinA) + half.y * std::fabs(cosA);
            return {{center.x - ex, center.y - ey}, {center.x + ex, center.y + ey}};
        }
        case ShapeType::Segment: {
            const float ex = std::fabs(half.x);
            const float ey = std::fabs(half.y);
            return {{center.x - ex, center.y - ey}, {center.x + ex, center.y + ey}};
        }
    }
    return {center, center};
}

bool Shape::Contains(Vec2 point) const {
    switch (type) {
        case ShapeType::Circle:
            return (point - center).SqrMagnitude() <= radius * radius;
        case ShapeType::Box: {
            const Vec2 l = ToLocal(*this, point);
            return std::fabs(l.x) <= half.x && std::fabs(l.y) <= half.y;
        }
        case ShapeType::Segment:
            // A segment has no area, so a point within about 1e-6 of it counts as on it; the limit
            // is on the squared distance.
            return SqrDistanceTo(*this, point) <= 1e-12f;
    }
    return false;
}

namespace geometry {

Vec2 ClosestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
    const Vec2 e = b - a;
    const float len2 = e.SqrMagnitude();
    // Both ends coincide, and the division below would be 0 / 0.
    if (len2 <= 0.0f) {
        return a;
    }
    // Clamping holds the result between the ends: for (0, 0)-(4, 0) and p = (6, 1), s is 24 / 16 =
    // 1.5, cut to 1, which gives (4, 0).
    const float s = std::clamp((p - a).Dot(e) / len2, 0.0f, 1.0f);
    return a + e * s;
}

bool Raycast(const Shape& shape, Vec2 origin, Vec2 dir, float maxDistance, bool startInside,
             ShapeHit& hit) {
    // Segments have no inside and go straight to the ray test. RayCircleOutside relies on this
    // check having dealt with origins inside a circle.
    if (shape.type != ShapeType::Segment && shape.Contains(origin)) {
        if (!startInside) {
            return false;
        }
        // There is no surface to take a normal from at the origin, so the one reported points back
        // along the ray.
        hit = {0.0f, -dir, origin};
        return true;
    }
    switch (shape.type) {
        case ShapeType::Circle: {
            float t = 0.0f;
            if (!RayCircleOutside(shape.center, shape.radius, origin, dir, maxDistance, t)) {
                return false;
            }
            const Vec2 p = origin + dir * t;
            const Vec2 n = (p - shape.center).Normalized();
            hit = {t, n, p};
            return true;
        }
        case ShapeType::Box: {
            const Vec2 o = ToLocal(shape, origin);
            const Vec2 d = TurnToLocal(shape, dir);
            float t = 0.0f;
            int axis = -1;
            // Without an entry face there is no normal to report. The range is checked here
            // because Slab doesn't know it.
            if (!Slab(o, d, shape.half, t, axis) || axis < 0 || !(t <= maxDistance)) {
                return false;
            }
            hit = {t, TurnToWorld(shape, AxisNormal(axis, d)), origin + dir * t};
            return true;
        }
        case ShapeType::Segment: {
            const Vec2 a = shape.center - shape.half;
            const Vec2 b = shape.center + shape.half;
            const Vec2 e = b - a;
            float t = 0.0f;
            if (!RayLine(a, b, origin, dir, maxDistance, t)) {
                // A ray along the segment's own line meets its nearer end.
                if (!(std::fabs(dir.Cross(e)) < kParallel) ||
                    !(std::fabs(dir.Cross(a - origin)) <= 1e-6f)) {
                    return false;
                }
                const float ta = (a - origin).Dot(dir);
                const float tb = (b - origin).Dot(dir);
                // Both ends lie behind the origin.
                if (!(std::max(ta, tb) >= 0.0f)) {
                    return false;
                }
                // An origin between the ends gives values such as -1 and 3, and the hit is then at
                // distance 0.
                t = std::max(0.0f, std::min(ta, tb));
                if (!(t <= maxDistance)) {
                    return false;
                }
                hit = {t, -dir, origin + dir * t};
                return true;
            }
            Vec2 n = Vec2{-e.y, e.x}.Normalized();
            // A segment can be hit from both sides, so the normal is flipped to face the ray.
            if (n.Dot(dir) > 0.0f) {
                n = -n;
            }
            hit = {t, n, origin + dir * t};
            return true;
        }
    }
    return false;
}

bool CircleCast(const Shape& shape, Vec2 origin, float radius, Vec2 dir, float maxDistance,
                bool startInside, ShapeHit& hit) {
    // Start in overlap: report the push-out direction from the nearest surface point.
    if (Overlap(shape, Shape::Circle(origin, radius))) {
        if (!startInside) {
            return false;
        }
        Vec2 n;
        Vec2 p = origin;
        switch (shape.type) {
            case ShapeType::Circle:
                n = (origin - shape.center).Normalized();
                // The centres coincide and no direction stands out, so the circle is pushed back
                // the way it came.
                if (n == Vec2{}) {
                    n = -dir;
                }
                p = shape.center + n * shape.radius;
                break;
            case ShapeType::Box: {
                const Vec2 l = ToLocal(shape, origin);
                const Vec2 q{std::clamp(l.x, -shape.half.x, shape.half.x),
                             std::clamp(l.y, -shape.half.y, shape.half.y)};
                Vec2 ln = (l - q).Normalized();
                if (ln == Vec2{}) {
                    // Centre inside: out through the nearest face.
                    const float px = shape.half.x - std::fabs(l.x);
                    const float py = shape.half.y - std::fabs(l.y);
                    ln = px < py ? Vec2{Sign(l.x), 0.0f} : Vec2{0.0f, Sign(l.y)};
                }
                n = TurnToWorld(shape, ln);
                p = shape.center + TurnToWorld(shape, q);
                break;
            }
            case ShapeType::Segment: {
                const Vec2 a = shape.center - shape.half;
                const Vec2 b = shape.center + shape.half;
                p = ClosestOnSegment(a, b, origin);
                n = (origin - p).Normalized();
                if (n == Vec2{}) {
                    n = -dir;
                }
                break;
            }
        }
        hit = {0.0f, n, p};
        return true;
    }
    switch (shape.type) {
        case ShapeType::Circle: {
            float t = 0.0f;
            // Two circles touch when their centres are the sum of the radii apart, so the moving
            // one can shrink to a point. The contact point uses the shape's own radius again.
            if (!RayCircleOutside(shape.center, shape.radius + radius, origin, dir, maxDistance,
                                  t)) {
                return false;
            }
            const Vec2 c = origin + dir * t;
            const Vec2 n = (c - shape.center).Normalized();
            hit = {t, n, shape.center + n * shape.radius};
            return true;
        }
        case ShapeType::Box: {
            const Vec2 o = ToLocal(shape, origin);
            const Vec2 d = TurnToLocal(shape, dir);
            // Growing the box by the radius is right along the faces but too large at the corners,
            // which should be round.
            const Vec2 grown{shape.half.x + radius, shape.half.y + radius};
            float t = 0.0f;
            int axis = -1;
            if (!Slab(o, d, grown, t, axis)) {
                return false;
            }
            // Entry (or the origin, already inside the grown box) in a corner region: the
            // rounded corner decides.
            const Vec2 q = axis < 0 ? o : o + d * t;
            // With half sizes (1, 1) and radius 0.5, an entry at (-1.5, 0.4) is on a flat face,
            // while (-1.5, 1.2) is past both faces and is tested against a circle around the
            // corner (-1, 1). An origin inside the grown box but not overlapping can only be in
            // such a corner.
            if (axis < 0 || (std::fabs(q.x) > shape.half.x && std::fabs(q.y) > shape.half.y)) {
                const Vec2 corner{Sign(q.x) * shape.half.x, Sign(q.y) * shape.half.y};
                // Cast again from the origin, not from q, so t is the full distance. Turning into
                // the local frame doesn't change lengths.
                if (!RayCircleOutside(corner, radius, o, d, maxDistance, t)) {
                    return false;
                }
                const Vec2 ln = (o + d * t - corner).Normalized();
                hit = {t, TurnToWorld(shape, ln), shape.center + TurnToWorld(shape, corner)};
                return true;
            }
            // The corner branch has its range checked by RayCircleOutside; a flat face needs it
            // here.
            if (!(t <= maxDistance)) {
                return false;
            }
            const Vec2 ln = AxisNormal(axis, d);
            const Vec2 c = origin + dir * t;
            const Vec2 n = TurnToWorld(shape, ln);
            hit = {t, n, c - n * radius};
            return true;
        }
        case ShapeType::Segment: {
            const Vec2 a = shape.center - shape.half;
            const Vec2 b = shape.center + shape.half;
            // The outline at distance radius from a segment consists of a circle around each end
            // and two parallel sides. The nearest of these hits wins.
            float best = std::numeric_limits<float>::infinity();
            Vec2 bestNormal;
            Vec2 bestPoint;
            float t = 0.0f;
            for (const Vec2 end : {a, b}) {
                if (RayCircleOutside(end, radius, origin, dir, maxDistance, t) && t < best) {
                    best = t;
                    bestNormal = (origin + dir * t - end).Normalized();
                    bestPoint = end;
                }
            }
            const Vec2 n = Vec2{-shape.half.y, shape.half.x}.Normalized();
            // A segment of zero length has no sides, and its end circles cover it.
            if (n != Vec2{}) {
                for (const float side : {1.0f, -1.0f}) {
                    // For a segment along y = 0 and radius 0.5, the sides lie at y = 0.5 and y =
                    // -0.5. Taking off away from the hit puts the contact point back on the
                    // segment.
                    const Vec2 off = n * (radius * side);
                    if (RayLine(a + off, b + off, origin, dir, maxDistance, t) && t < best) {
                        best = t;
                        bestNormal = n * side;
                        bestPoint = origin + dir * t - off;
                    }
                }
            }
            if (!(best <= maxDistance)) {
                return false;
            }
            hit = {best, bestNormal, bestPoint};
            return true;
        }
    }
    return false;
}

// Touching counts as overlap, and the order of the arguments doesn't matter: the cases below sort
// the pair by type.
bool Overlap(const Shape& a, const Shape& b) {
    if (a.type == ShapeType::Circle && b.type == ShapeType::Circle) {
        const float r = a.radius + b.radius;
        return (a.center - b.center).SqrMagnitude() <= r * r;
    }
    // A circle meets a shape when its centre is no farther from it than the radius. Comparing
    // squares avoids a root, and broken coordinates read as infinitely far, so they don't overlap.
    if (a.type == ShapeType::Circle) {
        return SqrDistanceTo(b, a.center) <= a.radius * a.radius;
    }
    if (b.type == ShapeType::Circle) {
        return SqrDistanceTo(a, b.center) <= b.radius * b.radius;
    }
    if (a.type == ShapeType::Box && b.type == ShapeType::Box) {
        return BoxBox(a, b);
    }
    if (a.type == ShapeType::Box) {
        return BoxSegment(a, b);
    }
    if (b.type == ShapeType::Box) {
        return BoxSegment(b, a);
    }
    return SegmentSegment(a, b);
}

}  // namespace geometry

}  // namespace orbalune::engine
