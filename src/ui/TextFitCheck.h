#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"
#include "engine/text/TextLayout.h"

namespace orbalune {

namespace engine {
class ITextMeasure;
class Node;
}  // namespace engine

class LanguageManager;

// One text of the screens in one language, as the fitting rule lays it out in its box.
struct TextFitEntry {
    int language = 0;
    std::string path;  // node names from the root, joined by '/'
    int row = -1;      // the string row it shows through LocalizingText; -1: set by code
    std::string text;
    engine::Vec2 box{};
    float size = 0.0f;   // the size it is meant to be drawn at
    float floor = 0.0f;  // the smallest it may shrink to
    engine::TextFitResult fit;
};

struct TextFitReport {
    std::vector<TextFitEntry> entries;
    // Rows of the string table no text of the screens shows by its number.
    std::vector<int> rowsWithoutBox;
    int rowCount = 0;

    [[nodiscard]] std::vector<const TextFitEntry*> Failures() const;
};

// Every text in a box on the screens, in every language: each text node under the roots
// (shown or hidden) with a rect, its string row's text where LocalizingText binds one and its
// own text otherwise (after the windows have refreshed in that language), laid out by the one
// fitting rule (TextFitter) with the measure given. A failure is a text that does not fit its
// box at its floor size.
class TextFitCheck {
public:
    struct Hooks {
        // Selects language n everywhere, the measure included.
        std::function<void(int)> setLanguage;
        // Lets every window redraw its texts from the game in the language just set.
        std::function<void()> refresh;
    };

    // The row whose text, its {n} placeholders filled in, reads as the text given: the one with
    // the most fixed characters when several do; -1 when none does. Rows of nothing but a
    // placeholder match nothing. A row without placeholders also matches as the head or tail of a
    // text, joined by a space or a line break.
    [[nodiscard]] static int RowOfText(std::string_view text, std::span<const std::string> rows);

    [[nodiscard]] static TextFitReport Run(std::span<const engine::Node* const> roots,
                                           const LanguageManager& languages,
                                           engine::ITextMeasure& measure, const Hooks& hooks,
                                           std::span<const int> languageNumbers = {});
};

}  // namespace orbalune
