#pragma once

#include <string_view>
#include <vector>

namespace orbalune {

// The fixed colours of the first shots, from a BUBBLE_COLOR text: "x" then one digit per shot.
// The first character carries no data whatever it is.
struct ColorSequence {
    static constexpr int kColorCount = 6;  // colours 0 (red) to 5 (pink)

    std::vector<int> colors;
    // Positions (in the text) of characters that are not a colour 0 to 5; they are left out.
    std::vector<int> badPositions;

    static ColorSequence Decode(std::string_view text);
    [[nodiscard]] bool Ok() const { return badPositions.empty(); }
};

}  // namespace orbalune
