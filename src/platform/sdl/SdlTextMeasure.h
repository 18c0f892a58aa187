#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/EstimatedTextMeasure.h"
#include "engine/text/ITextMeasure.h"

namespace orbalune::platform {

class SdlTextShaper;

// Widths of shaped lines, as the shaper draws them in the language it is set to: each text is
// shaped once at a reference size (advances are not hinted, so widths scale with the size) and
// kept. Without fonts it answers with the estimate.
class SdlTextMeasure final : public engine::ITextMeasure {
public:
    explicit SdlTextMeasure(SdlTextShaper& shaper) : shaper_(shaper) {}

    [[nodiscard]] float Width(std::string_view utf8, std::string_view role, float size) override;
    [[nodiscard]] float LineHeight(std::string_view role, float size) override;
    [[nodiscard]] std::string_view LanguageTag() const override;
    [[nodiscard]] std::uint32_t Generation() const override { return generation_; }

    // The shaper's language or faces changed: what was measured is let go.
    void Changed();

private:
    static constexpr int kReferencePixels = 64;
    static constexpr std::size_t kMaxKept = 50000;

    SdlTextShaper& shaper_;
    engine::EstimatedTextMeasure estimate_;
    std::unordered_map<std::string, float> widths_;
    std::unordered_map<std::string, float> lineHeights_;
    std::string key_;
    std::uint32_t generation_ = 1;
};

}  // namespace orbalune::platform
