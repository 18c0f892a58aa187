#pragma once

#include <cstdint>
#include <string>

#include "engine/Vec2.h"

namespace orbalune::engine {

class ITextMeasure;

struct TextFitResult {
    std::string text;  // the lines, joined by line feeds
    float size = 0.0f;
    int lines = 1;
    float width = 0.0f;  // the widest line, outline included
    // Every line inside the box at a size no smaller than the floor; when false the text is
    // at the floor, cut inside a word where it had to be, and still too big.
    bool fits = true;
};

// What a text became in its box, kept on the text (TextVisual::layout) with what it was made
// from, and made again when any of that changes.
struct TextLayoutCache {
    bool valid = false;
    std::string text;
    std::string role;
    float fontSize = 0.0f;
    Vec2 box{};
    float outlineWidth = 0.0f;
    bool wrap = true;
    float floorShare = 0.0f;
    int maxLines = 0;
    const ITextMeasure* measure = nullptr;
    std::uint32_t generation = 0;
    TextFitResult result;
};

}  // namespace orbalune::engine
