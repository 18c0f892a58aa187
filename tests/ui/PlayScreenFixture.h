#pragma once

// The real game scene with its play-screen windows, driven the way a player would: buttons are
// tapped by their node names, frames are stepped.

#include <string_view>

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "game/GameHarness.h"
#include "ui/InGameHud.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace orbalune::test {

inline constexpr const char* kRed = "O-1-10x";
inline constexpr const char* kYellow = "O-1-11x";
inline constexpr const char* kGreen = "O-1-12x";
// Frames past the window-opening delay.
inline constexpr int kOpenFrames = 45;

// A yellow and green field that red shots never pop.
inline LevelText NoPopLevel(const char* shots = "3") {
    LevelText level;
    level.rows = {CodeRow(11, kYellow, {{0, kRed}}), CodeRow(11, kGreen)};
    level.Set("BUBBLE_COUNT", shots).Set("BUBBLE_COLOR", "x0000");
    return level;
}

// One red row that a single red shot clears.
inline LevelText OneShotClearLevel() {
    LevelText level;
    level.rows = {CodeRow(11, kRed)};
    level.Set("BUBBLE_COUNT", "3").Set("BUBBLE_COLOR", "x000");
    return level;
}

// Taps a window's button; false when the window or the button is missing or does not answer.
inline bool Tap(UIManager& ui, std::string_view window, std::string_view button) {
    engine::Button* b = ui.WindowButton(window, button);
    return b != nullptr && b->Press();
}

inline bool Shown(UIManager& ui, std::string_view window) {
    const UIWindow* w = ui.Window(window);
    return w != nullptr && w->shown() && w->root->activeInHierarchy();
}

inline float TimeScale(GameHarness& h) {
    return h.game().runtime.time().timeScale;
}

}  // namespace orbalune::test
