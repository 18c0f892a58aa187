#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/ITextMeasure.h"

namespace orbalune::engine {

// Widths guessed from the characters, for headless code with no fonts loaded: a full em for
// ideographs and Hangul, about half for other letters, nothing for combining marks.
class EstimatedTextMeasure final : public ITextMeasure {
public:
    [[nodiscard]] float Width(std::string_view utf8, std::string_view role, float size) override;
    [[nodiscard]] float LineHeight(std::string_view role, float size) override;
    [[nodiscard]] std::string_view LanguageTag() const override { return tag_; }
    [[nodiscard]] std::uint32_t Generation() const override { return generation_; }

    void SetLanguageTag(std::string_view tag);

    // The estimate's line height in ems (the Noto faces' ascent plus descent).
    static constexpr float kLineEms = 1.36f;

private:
    std::string tag_ = "en";
    std::uint32_t generation_ = 1;
};

}  // namespace orbalune::engine
