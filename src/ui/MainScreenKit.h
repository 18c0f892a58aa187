#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Vec2.h"
#include "engine/scene/Color.h"
#include "engine/scene/Visuals.h"

namespace orbalune {

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

// The small builders the title and main screens are made of, in reference-canvas units
// (1080 x 1920, y up).
namespace MainScreenKit {

inline constexpr engine::Color kTextLight{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kTextGold{1.0f, 0.86f, 0.32f, 1.0f};
inline constexpr engine::Color kOutlineDark{0.09f, 0.05f, 0.22f, 1.0f};

// A box anchored at anchor (fractions of the parent), its pivot there too.
engine::Node& Box(engine::Node& parent, std::string name, engine::Vec2 anchor,
                  engine::Vec2 position, engine::Vec2 size);
engine::Node& Fill(engine::Node& parent, std::string name);
engine::Image& Picture(engine::Node& node, std::string_view key,
                       engine::Color color = engine::Color::White());
engine::Node& PictureBox(engine::Node& parent, std::string name, std::string_view key,
                         engine::Vec2 position, engine::Vec2 size,
                         engine::Vec2 anchor = {0.5f, 0.5f});
engine::Node& Label(engine::Node& parent, std::string name, std::string_view text,
                    engine::Vec2 position, engine::Vec2 size, float fontSize,
                    engine::Color color = kTextLight, std::string_view fontRole = "title",
                    engine::Vec2 anchor = {0.5f, 0.5f});
engine::Button& MakeButton(engine::Node& parent, std::string name, std::string_view picture,
                           engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick,
                           engine::Vec2 anchor = {0.5f, 0.5f});

}  // namespace MainScreenKit

}  // namespace orbalune
