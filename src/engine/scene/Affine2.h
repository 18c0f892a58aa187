#pragma once

#include <cmath>
#include <numbers>

#include "engine/Vec2.h"

namespace orbalune::engine {

// A 2D affine transform: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // Scale, then turn counter-clockwise by degrees, then move by t.
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
        if (degrees == 0.0f) {
            return {s.x, 0.0f, 0.0f, s.y, t.x, t.y};
        }
        const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad);
        const float sn = std::sin(rad);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    // This transform applied after o.
    [[nodiscard]] constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    [[nodiscard]] constexpr Vec2 Apply(Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    [[nodiscard]] constexpr Vec2 ApplyVector(Vec2 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    [[nodiscard]] constexpr Vec2 Translation() const { return {tx, ty}; }
    [[nodiscard]] constexpr float Determinant() const { return a * d - b * c; }

    // The inverse; a transform that collapses space (a zero scale) has none, and gives identity
    // with ok = false.
    [[nodiscard]] constexpr Affine2 Inverse(bool* ok = nullptr) const {
        const float det = Determinant();
        if (det == 0.0f) {
            if (ok != nullptr) {
                *ok = false;
            }
            return {};
        }
        if (ok != nullptr) {
            *ok = true;
        }
        const float inv = 1.0f / det;
        const float ia = d * inv;
        const float ib = -b * inv;
        const float ic = -c * inv;
        const float id = a * inv;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace orbalune::engine
