#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Vec2.h"
#include "engine/scene/Color.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Visuals.h"

namespace orbalune::engine {
class Button;
class Image;
class Node;
class Toggle;
}  // namespace orbalune::engine

// The building blocks of the editor screen, so its panels share one look: the night-sky theme
// of the game, dark panels with a thin violet edge, gold primary and violet secondary buttons,
// compact rows for a mouse. Boxes are placed by their top-left corner inside the parent, y going
// down, in canvas units of the editor's 1600 x 900 reference.
namespace orbalune::EditorKit {

inline constexpr engine::Color kText = engine::Color::FromBytes(236, 238, 255);
inline constexpr engine::Color kTextDim = engine::Color::FromBytes(150, 156, 200);
inline constexpr engine::Color kHeader = engine::Color::FromBytes(190, 172, 255);
inline constexpr engine::Color kGold = engine::Color::FromBytes(255, 210, 74);
inline constexpr engine::Color kRed = engine::Color::FromBytes(255, 92, 92);
inline constexpr engine::Color kPanel = engine::Color::FromBytes(20, 24, 62);
inline constexpr engine::Color kBar = engine::Color::FromBytes(14, 17, 46);
inline constexpr engine::Color kEdge = engine::Color::FromBytes(62, 54, 128);
inline constexpr engine::Color kField = engine::Color::FromBytes(9, 12, 36);
inline constexpr engine::Color kSlot = engine::Color::FromBytes(32, 38, 88);
inline constexpr engine::Color kSlotOn = engine::Color::FromBytes(98, 70, 214);
inline constexpr engine::Color kDim = engine::Color::FromBytes(4, 6, 20, 190);

inline constexpr float kBodySize = 15.0f;
inline constexpr float kSmallSize = 13.0f;
inline constexpr float kHeaderSize = 13.0f;
inline constexpr float kRow = 30.0f;  // height of a button, field or toggle row

// The text cut with an ellipsis to about `width` units at `size` (wide scripts count a whole
// em a character), for one-line slots.
std::string Fit(std::string_view text, float width, float size);

// The font size at which the text, on one line, should fit `width` (at most `size`): the
// panels are laid out for short words, and some languages' are longer.
float FitSize(std::string_view text, float width, float size, std::string_view fontRole);

// A box whose top-left corner sits (x, y) from the parent's top-left corner.
engine::Node& At(engine::Node& parent, std::string name, float x, float y, float w, float h);
// A box that fills its parent, inset by the margins.
engine::Node& Fill(engine::Node& parent, std::string name, float left = 0.0f, float top = 0.0f,
                   float right = 0.0f, float bottom = 0.0f);
// A picture (or, with no key, a solid colour) filling its box; blocks the pointer when asked.
engine::Image& Picture(engine::Node& node, std::string_view key,
                       engine::Color color = engine::Color::White(), bool blocks = false);
// A solid box with a one-unit edge of another colour around it.
engine::Node& Framed(engine::Node& parent, std::string name, float x, float y, float w, float h,
                     engine::Color fill, engine::Color edge, bool blocks = false);
// Text in its own box, its size lowered when the text would not fit the box's width.
engine::Node& Text(engine::Node& parent, std::string name, float x, float y, float w, float h,
                   std::string_view text, float size = kBodySize, engine::Color color = kText,
                   engine::TextAlignment align = engine::TextAlignment::MiddleLeft,
                   std::string_view fontRole = "body");
// A section title in small bold capitals' colour.
engine::Node& Header(engine::Node& parent, std::string name, float x, float y, float w,
                     std::string_view text);
// Gives a box the panel look (a dark fill inside a thin edge); it takes the pointer, so clicks
// on it never reach the grid below.
engine::Image& Panel(engine::Node& node);

// A button with a caption; primary buttons are gold with dark text, the others violet.
engine::Button& CaptionButton(engine::Node& parent, std::string name, float x, float y, float w,
                              float h, std::string_view caption, bool primary,
                              std::function<void()> onClick);
// A square button showing a picture on a slot.
engine::Button& PictureButton(engine::Node& parent, std::string name, float x, float y, float w,
                              float h, std::string_view picture, std::function<void()> onClick);

// A toggle drawn as a slot that lights up while on, with a caption or a picture (or both
// empty, for the caller to fill). The change goes to onChange; the screen sets the state back
// from the editor every frame.
struct ToggleParts {
    engine::Toggle* toggle = nullptr;
    engine::Node* node = nullptr;
    engine::Node* picture = nullptr;  // the picture's node, when one was asked for
    engine::Node* caption = nullptr;
};
ToggleParts MakeToggle(engine::Node& parent, std::string name, float x, float y, float w, float h,
                       std::string_view caption, std::string_view picture,
                       std::function<void(bool)> onChange, bool ringWhenOn = false);

// A one-line text field on a dark box.
struct FieldParts {
    engine::InputField* field = nullptr;
    engine::Node* node = nullptr;
    engine::Node* frame = nullptr;  // the edge, gold while the field has the focus
};
FieldParts MakeField(engine::Node& parent, std::string name, float x, float y, float w, float h,
                     engine::InputField::ContentType type, int characterLimit = 8);

}  // namespace orbalune::EditorKit
