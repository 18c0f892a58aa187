#include "ui/MainPopups.h"

#include <algorithm>
#include <cstdint>

#include "engine/scene/Canvas.h"
#include "engine/scene/Node.h"

namespace orbalune {

namespace {

// The width of one code point in ems, roughly, as the game's faces draw it.
float Advance(std::uint32_t c) {
    const bool combining = (c >= 0x0300 && c <= 0x036F) ||  // Latin accents
                           c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
                           (c >= 0x0E47 && c <= 0x0E4E) ||  // Thai vowels and tones above/below
                           (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) ||
                           (c >= 0x0962 && c <= 0x0963) ||  // Devanagari signs
                           (c >= 0x064B && c <= 0x065F);    // Arabic marks
    if (combining) {
        return 0.0f;
    }
    const bool wide = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
                      (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFF00 && c <= 0xFF60);
    if (wide) {
        return 1.0f;
    }
    if (c == ' ') {
        return 0.28f;
    }
    if (c < 0x80) {
        // Bold Latin: lower case about half an em, capitals and digits wider.
        return (c >= 'a' && c <= 'z') ? 0.58f : 0.68f;
    }
    // Accented Latin, Cyrillic, Thai, Arabic, Devanagari letters.
    return 0.62f;
}

}  // namespace

float FitFontSize(std::string_view text, float boxWidth, float maxSize, float minSize) {
    float ems = 0.0f;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t c = lead;
        std::size_t length = 1;
        if (lead >= 0xF0) {
            c = lead & 0x07U;
            length = 4;
        } else if (lead >= 0xE0) {
            c = lead & 0x0FU;
            length = 3;
        } else if (lead >= 0xC0) {
            c = lead & 0x1FU;
            length = 2;
        }
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        }
        ems += Advance(c);
        i += length;
    }
    if (ems <= 0.0f) {
        return maxSize;
    }
    return std::clamp(boxWidth / ems, minSize, maxSize);
}

void FitPanelToScreen(engine::Node& panel, float panelHeight) {
    constexpr float kMargin = 200.0f;
    const auto* canvas = panel.GetComponentInParent<engine::Canvas>();
    if (canvas == nullptr) {
        return;
    }
    const float scale = std::min(1.0f, (canvas->canvasSize().y - kMargin) / panelHeight);
    if (panel.localScale.x != scale) {
        panel.localScale = {scale, scale};
    }
}

void BuildMainPopups(UIManager& ui, engine::Node& parent) {
    BuildSettingWindow(ui, parent);
    BuildLanguageWindow(ui, parent);
    BuildQuitWindow(ui, parent);
}

}  // namespace orbalune
