#pragma once

#include <array>
#include <cstddef>

#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

// The demonstration guide line inside a tutorial window: dots from the launcher's place at the
// bottom of the window's stage up to the bubble being taught, bouncing once off a side wall
// the way a real shot would. Two segments: the first turned toward the wall, the second its
// mirror across the vertical.
class TutorialGuide {
public:
    static constexpr std::size_t kDotCount = 32;
    static constexpr float kDotSpacing = 34.0f;
    static constexpr float kWallMargin = 40.0f;

    struct Path {
        engine::Vec2 start;
        engine::Vec2 bounce;  // where segment 1 starts, on the wall
        engine::Vec2 end;
        engine::Vec2 direction0;  // normalised; zero when the aim has no length
    };

    // The two segments from start to target over a wall at x = wallX (the target's mirror
    // across the wall gives the first direction). A target level with the start or past the
    // wall gives a straight line (bounce = end).
    [[nodiscard]] static Path Compute(engine::Vec2 start, engine::Vec2 target, float wallX);

    // Makes the dots under a stage of the given size (canvas units, centred).
    void Build(engine::Node& stage, engine::Vec2 stageSize);
    // Lays the dots along the path to target (stage coordinates), hiding the rest.
    void Aim(engine::Vec2 target);

    [[nodiscard]] std::size_t shownDots() const { return shown_; }

private:
    std::array<engine::Node*, kDotCount> dots_{};
    engine::Vec2 size_{};
    std::size_t shown_ = 0;
};

}  // namespace orbalune
