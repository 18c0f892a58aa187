#include "engine/text/EstimatedTextMeasure.h"

#include "engine/text/Utf8.h"

namespace orbalune::engine {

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

float EstimatedTextMeasure::Width(std::string_view utf8, std::string_view /*role*/, float size) {
    float ems = 0.0f;
    for (const std::uint32_t c : DecodeUtf8(utf8)) {
        ems += Advance(c);
    }
    return ems * size;
}

float EstimatedTextMeasure::LineHeight(std::string_view /*role*/, float size) {
    return kLineEms * size;
}

void EstimatedTextMeasure::SetLanguageTag(std::string_view tag) {
    if (tag != tag_) {
        tag_ = std::string(tag);
        ++generation_;
    }
}

}  // namespace orbalune::engine
