/*
 * Maps between world units and screen pixels through one matrix, which ScreenToWorld inverts.
 */
#include "engine/scene/Camera.h"

#include "engine/scene/Node.h"

namespace orbalune::engine {

float Camera::HalfWidth(Vec2 screen) const {
    return screen.y > 0.0f ? orthographicSize * screen.x / screen.y : 0.0f;
}

Affine2 Camera::WorldToScreenMatrix(Vec2 screen) const {
    // The screen's height spans twice orthographicSize: size 10 on 1000 pixels gives 50 pixels a
    // unit, on both axes.
    const float scale = orthographicSize > 0.0f ? screen.y / (2.0f * orthographicSize) : 0.0f;
    const Vec2 eye = node().WorldPosition();
    return {
        scale, 0.0f, 0.0f, scale, screen.x * 0.5f - eye.x * scale, screen.y * 0.5f - eye.y * scale};
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 screen) const {
    return WorldToScreenMatrix(screen).Apply(world);
}

Vec2 Camera::ScreenToWorld(Vec2 point, Vec2 screen) const {
    return WorldToScreenMatrix(screen).Inverse().Apply(point);
}

}  // namespace orbalune::engine
