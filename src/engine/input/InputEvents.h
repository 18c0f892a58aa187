#pragma once

#include "engine/Vec2.h"
#include "engine/input/Key.h"

namespace orbalune::engine {

// Screen positions are pixels with the origin at the lower left and y going up; the platform
// turns its window coordinates into these.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{};
    Vec2 delta{};          // since the previous event of this pointer
    Vec2 pressPosition{};  // where the pointer went down
};

struct ScrollEvent {
    Vec2 position{};
    // Wheel steps; +y is the wheel turned away from the user (scroll up).
    Vec2 scrollDelta{};
};

struct KeyEvent {
    Key key = Key::Unknown;
    KeyModifiers modifiers{};
};

}  // namespace orbalune::engine
