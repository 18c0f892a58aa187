#pragma once

#include <string_view>

#include "engine/scene/Color.h"

namespace orbalune {

// The editor's sprite set: picture keys of the game's art for each colour and special, and the
// three colours the palette and the cells use.
class ResourceManager_Editor {
public:
    static constexpr int kColors = 6;
    static constexpr int kBaseSpecials = 6;      // 0 blocker .. 5 hit target
    static constexpr int kOverlaySpecials = 31;  // 0 chain .. 30 mystery

    engine::Color defaultColor = engine::Color::White();
    engine::Color hideColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Color transparentColor{1.0f, 1.0f, 1.0f, 0.5f};

    // Empty for a number outside the set.
    [[nodiscard]] std::string_view Bubble(int color) const;
    [[nodiscard]] std::string_view Duet(int color) const;
    [[nodiscard]] std::string_view Special0(int number) const;
    [[nodiscard]] std::string_view Special1(int number) const;
    [[nodiscard]] std::string_view EmptyBubble() const { return "bubble_gray"; }
    [[nodiscard]] std::string_view Outline() const { return "outline"; }
    [[nodiscard]] std::string_view CounterBadge() const { return "counter_badge"; }
};

}  // namespace orbalune
