#pragma once

#include <cstddef>

namespace orbalune::engine {

// A game controller's buttons and sticks, by their place on the pad (A is the lower face
// button). The platform turns its own controller events into these; the triggers come as
// buttons, pressed past half way.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count,
};

inline constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(PadButton::Count);

// Stick axes from -1 to 1; x grows to the right, y upwards.
enum class PadAxis {
    LeftX,
    LeftY,
    Count,
};

inline constexpr std::size_t kPadAxisCount = static_cast<std::size_t>(PadAxis::Count);

}  // namespace orbalune::engine
