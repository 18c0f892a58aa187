/*
 * Converts two fixed-length flag texts to bool arrays and back. Both Decode functions take what
 * they can from a faulty text and record the fault in wellFormed.
 */
#include "level/ItemFlags.h"

namespace orbalune {

ItemFlags ItemFlags::Decode(std::string_view text) {
    ItemFlags flags;
    flags.wellFormed = text.size() == kCount;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Surplus characters are checked but not stored. "OXO" sets flags 0 and 2, leaves the
        // missing two locked and is not well formed.
        if (i < kCount) {
            flags.usable[i] = text[i] == 'O';
        }
        if (text[i] != 'O' && text[i] != 'X') {
            flags.wellFormed = false;
        }
    }
    return flags;
}

std::string ItemFlags::Encode() const {
    std::string out;
    for (bool flag : usable) {
        out += flag ? 'O' : 'X';
    }
    return out;
}

RewardItemFlags RewardItemFlags::Decode(std::string_view text) {
    RewardItemFlags flags;
    flags.wellFormed = text.size() == kCount + 1 && text[0] == 'x';
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (i <= kCount) {
            // Shifted by one for the leading "x": "x1000" sets granted[0].
            flags.granted[i - 1] = text[i] == '1';
        }
        if (text[i] != '0' && text[i] != '1') {
            flags.wellFormed = false;
        }
    }
    return flags;
}

std::string RewardItemFlags::Encode() const {
    std::string out = "x";
    for (bool flag : granted) {
        out += flag ? '1' : '0';
    }
    return out;
}

}  // namespace orbalune
