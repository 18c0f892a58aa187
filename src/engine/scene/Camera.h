#pragma once

#include "engine/Vec2.h"
#include "engine/scene/Affine2.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace orbalune::engine {

// An orthographic view of the world, centred on its node's world position. orthographicSize
// is half the visible height in world units; the visible width follows the screen's shape.
// Screen points are pixels, origin lower left, y up.
class Camera : public Component {
public:
    float orthographicSize = 10.0f;
    Color backgroundColor = Color::Black();

    [[nodiscard]] float HalfWidth(Vec2 screen) const;
    // World units to screen pixels.
    [[nodiscard]] Affine2 WorldToScreenMatrix(Vec2 screen) const;
    [[nodiscard]] Vec2 WorldToScreen(Vec2 world, Vec2 screen) const;
    [[nodiscard]] Vec2 ScreenToWorld(Vec2 point, Vec2 screen) const;
};

}  // namespace orbalune::engine
