/*
 * Turns aiming into plain arithmetic: pointer position to direction, ray length to dot count, and
 * a straight move to its first contact with a circle. The functions share no state and do not call
 * one another. Input too small to give a direction, spacing or movement gets a fixed answer
 * instead of a division by zero.
 */
#include "shooter/GuideGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbalune {

engine::Vec2 GuideGeometry::PointerAngle(engine::Vec2 pointerWorld, engine::Vec2 launcher,
                                         float depth) {
    const engine::Vec2 d = pointerWorld - launcher;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + depth * depth);
    if (length <= 1e-5f) {
        return {};
    }
    return {d.x / length, d.y / length};
}

int GuideGeometry::DotCount(float distance, float dotDistance, float magnitudeAdjust) {
    if (dotDistance <= 0.0f) {
        return 0;
    }
    // Left to right, as the designers tuned it.
    const float count = distance * 1.66f * 0.6f / dotDistance * magnitudeAdjust;
    // Written as a negated test so that NaN also gives 0. Both limits come before the cast, which
    // is undefined for values an int cannot hold.
    if (!(count >= 1.0f)) {
        return 0;
    }
    if (count >= static_cast<float>(kDotsPerSegment)) {
        return kDotsPerSegment;
    }
    return std::clamp(static_cast<int>(count), 0, kDotsPerSegment);
}

float GuideGeometry::DotDistanceFor(int gridSizeX) {
    return gridSizeX <= 20 ? 0.6f : static_cast<float>(gridSizeX) / 31.0f;
}

std::optional<float> GuideGeometry::SweepToCircle(engine::Vec2 a, engine::Vec2 b,
                                                  engine::Vec2 centre, float radius) {
    const engine::Vec2 f = a - centre;
    const float c = f.SqrMagnitude() - radius * radius;
    if (c <= 0.0f) {
        return 0.0f;
    }
    const engine::Vec2 d = b - a;
    const float qa = d.SqrMagnitude();
    if (qa <= 0.0f) {
        return std::nullopt;
    }
    const float qb = 2.0f * f.Dot(d);
    const float disc = qb * qb - 4.0f * qa * c;
    if (qb >= 0.0f || disc < 0.0f) {
        // Moving away, or passing wide.
        return std::nullopt;
    }
    // The smaller root is the first contact. From (0, 0) to (0, 10) with centre (0, 6) and radius
    // 1, qb is -120 and disc 400, so t = (120 - 20) / 200 = 0.5.
    const float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
    if (t < 0.0f || t > 1.0f) {
        return std::nullopt;
    }
    return t;
}

float GuideGeometry::UpRotationDegrees(engine::Vec2 direction) {
    return std::atan2(-direction.x, direction.y) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace orbalune
