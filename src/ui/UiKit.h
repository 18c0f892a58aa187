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

// The building blocks every window and screen is made of, so all of them share one look:
// rounded panels, gold primary and violet secondary buttons of thumb size, text with an outline.
// The title and main screens keep their own text look and button feel (MenuText, kMenuButton).
// Positions and sizes are in reference-canvas units (1080 x 1920).
namespace UiKit {

// Smallest side of a tappable button: 48 px at 540 px width is 96 canvas units.
inline constexpr float kMinButtonSide = 96.0f;

inline constexpr engine::Color kTextLight{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kTextGold{1.0f, 0.85f, 0.25f, 1.0f};
inline constexpr engine::Color kOutlineDark{0.1f, 0.05f, 0.2f, 1.0f};
inline constexpr engine::Color kDim{0.02f, 0.02f, 0.08f, 0.7f};
// The title and main screens were drawn with a warmer gold and a thinner, bluer outline.
inline constexpr engine::Color kMenuTextGold{1.0f, 0.86f, 0.32f, 1.0f};
inline constexpr engine::Color kMenuOutlineDark{0.09f, 0.05f, 0.22f, 1.0f};

inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};

// Where a box turns and scales about: its centre, or the anchor point (so an edge-anchored
// group hugs that edge).
enum class Pivot { Centre, AtAnchor };

struct TextStyle {
    engine::Color color = kTextLight;
    std::string_view fontRole = "title";
    engine::Color outlineColor = kOutlineDark;
    float outlineWidth = 0.12f;  // a share of the font size
    engine::Vec2 anchor = kCentre;
};

// The text look of the title and main screens.
constexpr TextStyle MenuText(engine::Color color = kTextLight, std::string_view fontRole = "title",
                             engine::Vec2 anchor = kCentre) {
    return {color, fontRole, kMenuOutlineDark, 0.08f, anchor};
}

struct ButtonStyle {
    engine::Vec2 anchor = kCentre;
    bool raiseToMinSide = true;
    // The picture takes the pointer itself instead of leaving it to the button.
    bool pictureCatchesPointer = false;
};

// The buttons of the title and main screens: sized as drawn, the picture catching the pointer.
inline constexpr ButtonStyle kMenuButton{kCentre, false, true};

// A node with a rect anchored at anchor (fractions of the parent), its pivot by the rule.
engine::Node& Box(engine::Node& parent, std::string name, engine::Vec2 anchor,
                  engine::Vec2 position, engine::Vec2 size, Pivot pivot = Pivot::Centre);
// A box that fills its parent.
engine::Node& Fill(engine::Node& parent, std::string name);
// A picture filling its box.
engine::Image& Picture(engine::Node& node, std::string_view key,
                       engine::Color color = engine::Color::White());
engine::Node& PictureBox(engine::Node& parent, std::string name, std::string_view key,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A picture box at the centre of its parent.
engine::Node& PictureBox(engine::Node& parent, std::string name, std::string_view key,
                         engine::Vec2 position, engine::Vec2 size);
// Text on its own box; the string row localises it when a language manager is given (the
// fallback shows until the table is ready, and always without one).
engine::Node& Label(engine::Node& parent, std::string name, std::string_view fallback,
                    engine::Vec2 position, engine::Vec2 size, float fontSize,
                    std::string_view fontRole = "title", int stringRow = -1,
                    LanguageManager* language = nullptr);
engine::Node& Label(engine::Node& parent, std::string name, std::string_view fallback,
                    engine::Vec2 position, engine::Vec2 size, float fontSize,
                    const TextStyle& style, int stringRow = -1,
                    LanguageManager* language = nullptr);
// A button on a picture, with an optional icon and caption. Sides below kMinButtonSide are
// raised to it unless the style says otherwise.
engine::Button& MakeButton(engine::Node& parent, std::string name, std::string_view picture,
                           engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick,
                           std::string_view icon = {}, std::string_view caption = {},
                           int stringRow = -1, LanguageManager* language = nullptr);
engine::Button& MakeButton(engine::Node& parent, std::string name, std::string_view picture,
                           engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick,
                           const ButtonStyle& style, std::string_view icon = {},
                           std::string_view caption = {}, int stringRow = -1,
                           LanguageManager* language = nullptr);

}  // namespace UiKit

}  // namespace orbalune
