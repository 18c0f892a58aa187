#pragma once

#include "engine/Vec2.h"
#include "engine/scene/RectTransform.h"

namespace orbalune::engine {

// The shapes a screen may take, as height over width; 0 leaves that side open.
struct ScreenShape {
    float minTall = 0.0f;
    float maxTall = 0.0f;

    // Any shape: the screen is the whole window.
    static constexpr ScreenShape Any() { return {}; }
    // Exactly this shape.
    static constexpr ScreenShape Fixed(float tall) { return {tall, tall}; }
    [[nodiscard]] constexpr bool IsAny() const { return minTall <= 0.0f && maxTall <= 0.0f; }
};

// Where a screen of a given range of shapes sits in a window of any shape: as large as the
// window allows, centred, on whole pixels; the rest of the window is left to the backdrop. A
// window wider than the widest shape gives its full height, a taller one its full width.
// Rects are window pixels, origin lower left, y up.
class ScreenFit {
public:
    ScreenFit() = default;
    ScreenFit(int windowWidth, int windowHeight, ScreenShape shape);

    [[nodiscard]] const Rect& area() const { return area_; }
    [[nodiscard]] Vec2 window() const { return window_; }
    [[nodiscard]] bool fillsWindow() const {
        return area_.width == window_.x && area_.height == window_.y;
    }
    // A window point (pixels, origin lower left) in the screen's own pixels.
    [[nodiscard]] Vec2 ToScreen(Vec2 windowPoint) const {
        return windowPoint - Vec2{area_.x, area_.y};
    }
    [[nodiscard]] Vec2 ToWindow(Vec2 screenPoint) const {
        return screenPoint + Vec2{area_.x, area_.y};
    }
    [[nodiscard]] bool Contains(Vec2 windowPoint) const { return area_.Contains(windowPoint); }

    bool operator==(const ScreenFit& other) const {
        return area_.x == other.area_.x && area_.y == other.area_.y &&
               area_.width == other.area_.width && area_.height == other.area_.height &&
               window_ == other.window_;
    }

private:
    Vec2 window_{};
    Rect area_{};
};

}  // namespace orbalune::engine
