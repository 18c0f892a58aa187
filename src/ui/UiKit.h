#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Vec2.h"
#include "engine/scene/Color.h"

namespace orbalune {

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

class LanguageManager;

// The building blocks every play-screen window is made of, so all of them share one look:
// rounded panels, gold primary and violet secondary buttons of thumb size, text with an outline.
// Positions and sizes are in reference-canvas units (1080 x 1920).
namespace UiKit {

// Smallest side of a tappable button: 48 px at 540 px width is 96 canvas units.
inline constexpr float kMinButtonSide = 96.0f;

inline constexpr engine::Color kTextLight{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kTextGold{1.0f, 0.85f, 0.25f, 1.0f};
inline constexpr engine::Color kOutlineDark{0.1f, 0.05f, 0.2f, 1.0f};
inline constexpr engine::Color kDim{0.02f, 0.02f, 0.08f, 0.7f};

// A node with a rect anchored at anchor (fractions of the parent) with its pivot there.
engine::Node& Box(engine::Node& parent, std::string name, engine::Vec2 anchor,
                  engine::Vec2 position, engine::Vec2 size);
// A box that fills its parent.
engine::Node& Fill(engine::Node& parent, std::string name);
// A picture filling its box.
engine::Image& Picture(engine::Node& node, std::string_view key,
                       engine::Color color = engine::Color::White());
engine::Node& PictureBox(engine::Node& parent, std::string name, std::string_view key,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// Text on its own box; the string row localises it when a language manager is given (the
// fallback shows until the table is ready, and always without one).
engine::Node& Label(engine::Node& parent, std::string name, std::string_view fallback,
                    engine::Vec2 position, engine::Vec2 size, float fontSize,
                    std::string_view fontRole = "title", int stringRow = -1,
                    LanguageManager* language = nullptr);
// A button on a picture, with an optional icon and caption. Sides below kMinButtonSide are
// raised to it.
engine::Button& MakeButton(engine::Node& parent, std::string name, std::string_view picture,
                           engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick,
                           std::string_view icon = {}, std::string_view caption = {},
                           int stringRow = -1, LanguageManager* language = nullptr);

}  // namespace UiKit

}  // namespace orbalune
