#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orbalune {

// The five in-game item buttons a level allows (ITEM: "O" usable, "X" locked), in button order:
// bomb, rainbow, lightning, laser, and the fifth button.
struct ItemFlags {
    static constexpr std::size_t kCount = 5;

    std::array<bool, kCount> usable{};
    // False when the text is not exactly five 'O'/'X' characters; flags not written as 'O' are
    // locked, as the game reads them.
    bool wellFormed = true;

    static ItemFlags Decode(std::string_view text);
    [[nodiscard]] std::string Encode() const;
};

// The first-clear booster rewards (REWARD_ITEM: "x" then four "1"/"0" flags), booster order.
struct RewardItemFlags {
    static constexpr std::size_t kCount = 4;

    std::array<bool, kCount> granted{};
    bool wellFormed = true;

    static RewardItemFlags Decode(std::string_view text);
    [[nodiscard]] std::string Encode() const;
};

}  // namespace orbalune
