#pragma once

#include <string>
#include <string_view>

namespace orbalune {

namespace engine {
class Node;
}

class ResourceManager;

// The picture nodes every drawn bubble has (a cell, a falling copy, a collected bubble): the
// first colour, the second-colour half, the base special, the overlay special, the counter
// number and the black-hole animation, all under one holder that the bounce moves.
struct BubblePictures {
    engine::Node* holder = nullptr;
    engine::Node* color0 = nullptr;
    engine::Node* color1 = nullptr;
    engine::Node* base = nullptr;
    engine::Node* overlay = nullptr;
    engine::Node* counter = nullptr;
    engine::Node* blackHole = nullptr;
    // The colour-blind mark over the first colour (a child of color0).
    engine::Node* mark = nullptr;

    // Makes the nodes under parent (at start-up only); the mark shown when marks is set.
    static BubblePictures Build(engine::Node& parent, bool marks = false);

    // Draws a copy of a bubble the way falling copies and collected bubbles show it.
    void DrawCopy(const ResourceManager& resources, int base, int overlay, int specialCount,
                  int color0Number, int color1Number) const;
};

// The name of the colour-blind mark node under a bubble picture.
inline constexpr std::string_view kMarkNodeName = "Mark";
// Gives a bubble picture its colour-blind mark, drawn just above it (at start-up only).
engine::Node& AddMark(engine::Node& picture, bool shown);
// Shows or hides every colour-blind mark under root.
void ShowMarks(engine::Node& root, bool shown);

// A picture key on a sprite node; an empty key hides the picture. A picture with a mark shows
// the mark of its colour ("bubble_red" gets "mark_red"), none for anything else.
void SetPicture(engine::Node* node, const std::string& key);
// Hides the colour-blind mark over a picture (a counter's number takes its place).
void HideMark(engine::Node* picture);
// The number a counter shows; 0 or less clears the text. Allocation-free.
void SetCounterText(engine::Node* node, int value);
void SetShown(engine::Node* node, bool shown);
// Writes a number into a text without allocating (numbers fit the short-string buffer).
void AssignNumber(std::string& text, int value);

}  // namespace orbalune
