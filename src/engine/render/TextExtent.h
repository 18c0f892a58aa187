#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/Vec2.h"

namespace orbalune::engine {

// The longest line of a text in bytes (x) and its count of lines (y): the rough size of text
// before the platform has measured it.
inline Vec2 TextExtent(std::string_view text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    std::size_t lines = 1;
    for (const char ch : text) {
        if (ch == '\n') {
            longest = std::max(longest, run);
            run = 0;
            ++lines;
        } else {
            ++run;
        }
    }
    return {static_cast<float>(std::max(longest, run)), static_cast<float>(lines)};
}

}  // namespace orbalune::engine
