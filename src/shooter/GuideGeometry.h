#pragma once

#include <optional>

#include "engine/Vec2.h"

namespace orbalune {

// The arithmetic of the aim: pointer direction, segment directions and dot counts. Kept apart
// from the launcher so every rule can be checked without a scene.
class GuideGeometry {
public:
    // Depth between the camera plane and the launcher's plane.
    static constexpr float kCameraDepth = 10.0f;
    // The pointer must point up by more than this (as a component of the 3D unit vector).
    static constexpr float kUpLimit = 0.06f;
    static constexpr int kDotsPerSegment = 31;
    // Rays start this far along their direction so they do not meet the wall they start on.
    static constexpr float kRayStartOffset = 0.001f;
    static constexpr float kRayLength = 1000.0f;

    // x and y of the unit vector from the launcher (z = 0) to the pointer's world point on the
    // camera plane (z = -depth). Zero for a vector too short to have a direction.
    static engine::Vec2 PointerAngle(engine::Vec2 pointerWorld, engine::Vec2 launcher,
                                     float depth = kCameraDepth);
    // The aim counts only when the pointer points up past the limit.
    static bool AboveLimit(engine::Vec2 pointerAngle) { return pointerAngle.y > kUpLimit; }
    // Even segments follow the shot, odd ones its mirror on a vertical wall.
    static engine::Vec2 SegmentDirection(engine::Vec2 shootAngle, int segment) {
        return segment % 2 == 0 ? shootAngle : engine::Vec2{-shootAngle.x, shootAngle.y};
    }
    // Node rotation (degrees, counter-clockwise) that turns local up onto a unit direction.
    static float UpRotationDegrees(engine::Vec2 direction);
    // Dots shown for a ray that met something at the given distance, capped at the row's size.
    static int DotCount(float distance, float dotDistance, float magnitudeAdjust);
    // Dot spacing for a board of the given width: wide boards stretch the 31 dots.
    static float DotDistanceFor(int gridSizeX);
    // Fraction t in [0, 1] of the move from a to b at which a point first comes within radius of
    // centre; none when it never does. A start already inside gives 0.
    static std::optional<float> SweepToCircle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 centre,
                                              float radius);
};

}  // namespace orbalune
