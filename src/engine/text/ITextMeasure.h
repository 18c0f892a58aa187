#pragma once

#include <cstdint>
#include <string_view>

namespace orbalune::engine {

// How wide text is drawn, asked by the layout of text boxes. The platform answers from its
// shaped fonts; without one an estimate serves (EstimatedTextMeasure). Sizes and widths share
// one unit, whatever the caller uses (canvas units, pixels): widths grow in step with size.
class ITextMeasure {
public:
    ITextMeasure() = default;
    virtual ~ITextMeasure() = default;
    ITextMeasure(const ITextMeasure&) = delete;
    ITextMeasure& operator=(const ITextMeasure&) = delete;
    ITextMeasure(ITextMeasure&&) = delete;
    ITextMeasure& operator=(ITextMeasure&&) = delete;

    // The advance of one line (no line feed) in a font role at a size.
    [[nodiscard]] virtual float Width(std::string_view utf8, std::string_view role, float size) = 0;
    // From one line's top to the next line's top.
    [[nodiscard]] virtual float LineHeight(std::string_view role, float size) = 0;
    // The BCP 47 tag of the language drawn ("ja", "th", "zh-Hant"): it decides where lines break.
    [[nodiscard]] virtual std::string_view LanguageTag() const = 0;
    // Changes whenever an answer may change (another language, other faces), so layouts made
    // before are made again.
    [[nodiscard]] virtual std::uint32_t Generation() const = 0;
};

}  // namespace orbalune::engine
