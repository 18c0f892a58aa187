/*
 * Answers widths and line heights by shaping once at a reference size, keeping the result and
 * scaling it to the size asked. While the shaper is not open the estimate answers and nothing is
 * kept. A change of language empties both maps and raises the generation number.
 */
#include "platform/sdl/SdlTextMeasure.h"

#include "platform/sdl/SdlTextShaper.h"
#include "ui/FontTable.h"

namespace orbalune::platform {

float SdlTextMeasure::Width(std::string_view utf8, std::string_view role, float size) {
    if (!shaper_.IsOpen()) {
        return estimate_.Width(utf8, role, size);
    }
    key_.assign(role);
    // The separator keeps role "a" with text "bc" apart from role "ab" with text "c".
    key_ += '\x1f';
    key_ += utf8;
    auto it = widths_.find(key_);
    if (it == widths_.end()) {
        // No order of use is recorded, so a full map is emptied whole.
        if (widths_.size() >= kMaxKept) {
            widths_.clear();
        }
        it = widths_.emplace(key_, shaper_.ShapeLine(utf8, role, kReferencePixels).width).first;
    }
    return it->second * size / static_cast<float>(kReferencePixels);
}

float SdlTextMeasure::LineHeight(std::string_view role, float size) {
    if (!shaper_.IsOpen()) {
        return estimate_.LineHeight(role, size);
    }
    key_.assign(role);
    auto it = lineHeights_.find(key_);
    if (it == lineHeights_.end()) {
        // An empty text still carries the metrics of the first face that loads.
        const ShapedLine line = shaper_.ShapeLine("", role, kReferencePixels);
        it = lineHeights_.emplace(key_, line.ascent + line.descent).first;
    }
    return it->second * size / static_cast<float>(kReferencePixels);
}

std::string_view SdlTextMeasure::LanguageTag() const {
    return FontTable::Language(shaper_.language()).tag;
}

void SdlTextMeasure::Changed() {
    widths_.clear();
    lineHeights_.clear();
    ++generation_;
}

}  // namespace orbalune::platform
