#pragma once

#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

class UIManager;
class UIWindow;

// The answer of a coin button the balance does not cover: "Not enough coins." and where free
// coins are found, under the button, with the error sound and a light vibration. Hidden until a
// buy is refused and again whenever its window opens.
namespace CoinNote {

inline constexpr const char* kNodeName = "CoinNote";

// Builds the hidden note on the window's panel, centred at `position`.
engine::Node& Add(UIManager& ui, UIWindow& window, engine::Vec2 position);
// Says the coins are short: the sound, the vibration and the note (when the window has one).
void Show(UIManager& ui, UIWindow& window);
[[nodiscard]] bool Shown(const UIWindow& window);

}  // namespace CoinNote

}  // namespace orbalune
