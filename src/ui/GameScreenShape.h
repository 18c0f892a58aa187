#pragma once

#include "engine/ScreenFit.h"

namespace orbalune {

// The play screen's shapes on a desktop window: phones from 9:16 to 9:21. A window of any other
// shape shows the screen at its height (or width) and centred, the sky around it.
struct GameScreenShape {
    static constexpr engine::ScreenShape kShape{16.0f / 9.0f, 21.0f / 9.0f};
    // The smallest window that keeps the smallest texts readable (an iPhone SE's points).
    static constexpr int kMinWindowWidth = 320;
    static constexpr int kMinWindowHeight = 568;
};

}  // namespace orbalune
