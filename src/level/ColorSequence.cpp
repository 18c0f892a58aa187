/*
 * Skips the first character and turns the rest into colours, so "x0a5" gives colours 0 and 5 and
 * bad position 2; an empty text gives neither.
 */
#include "level/ColorSequence.h"

namespace orbalune {

ColorSequence ColorSequence::Decode(std::string_view text) {
    ColorSequence sequence;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int color = text[i] - '0';
        if (color >= 0 && color < kColorCount) {
            sequence.colors.push_back(color);
        } else {
            sequence.badPositions.push_back(static_cast<int>(i));
        }
    }
    return sequence;
}

}  // namespace orbalune
