#pragma once

#include <cmath>

namespace orbalune::engine {

// A 2D point or vector in world units (one cell pitch is 1).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xIn, float yIn) : x(xIn), y(yIn) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    [[nodiscard]] constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    [[nodiscard]] constexpr float Cross(Vec2 o) const { return x * o.y - y * o.x; }
    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // The unit vector, or zero for a vector too short to have a direction.
    [[nodiscard]] Vec2 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    // This vector reflected on a surface with the given unit normal.
    [[nodiscard]] constexpr Vec2 Reflect(Vec2 normal) const {
        return *this - normal * (2.0f * Dot(normal));
    }
    // Turned counter-clockwise by the given angle in radians.
    [[nodiscard]] Vec2 Rotated(float radians) const {
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Magnitude();
}

}  // namespace orbalune::engine
