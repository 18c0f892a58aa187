#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/Vec2.h"
#include "engine/render/RenderList.h"
#include "engine/scene/RectTransform.h"

namespace orbalune::engine {

// Which part of the screen a frame must repaint: the commands are compared with the last
// frame's, place by place, and the bounds of every one that differs (before and after) are
// joined. Outside that area every pixel is made of the same commands in the same order, so it
// keeps its old colour; a frame in which one marker moves repaints the marker's two places.
// Screen pixels, origin lower left, y up, as the commands are.
class DamageTracker {
public:
    // The area to repaint this frame, clipped to the screen; nothing when no command changed.
    // everything: the old picture is gone (a new size, a lost surface), repaint it all.
    std::optional<Rect> Update(std::span<const DrawCommand> commands, Vec2 screen, bool everything);

    // Everything a command can paint: its turned box, text that outgrows its box (no wider
    // than a font size a byte, on either side of it), outlines and the pixel of rounding.
    [[nodiscard]] static Rect PaintBounds(const DrawCommand& command);
    // Equal for commands that paint the same pixels.
    [[nodiscard]] static std::uint64_t Hash(const DrawCommand& command);

private:
    struct Seen {
        std::uint64_t hash = 0;
        Rect bounds;
    };
    std::vector<Seen> last_;
    std::vector<Seen> now_;
    Vec2 screen_{};
};

// Whether two rects (edges included) share a point.
[[nodiscard]] bool Overlap(const Rect& a, const Rect& b);

}  // namespace orbalune::engine
