#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace orbalune::engine {

// Where a line of text may break, by the script's own rules: at spaces and after hyphens for
// Latin and Cyrillic, by the dictionary between Thai words (Thai writes no spaces), between
// Chinese and Japanese words but never before closing punctuation or small kana (strict kinsoku)
// nor inside a run of katakana, and at spaces for Korean. Unicode's line breaking (ICU) gives
// the places; for Chinese, Japanese and Korean only those that are also word boundaries count,
// so words stay whole.
class LineBreaker {
public:
    LineBreaker();
    ~LineBreaker();
    LineBreaker(const LineBreaker&) = delete;
    LineBreaker& operator=(const LineBreaker&) = delete;
    LineBreaker(LineBreaker&&) = delete;
    LineBreaker& operator=(LineBreaker&&) = delete;

    // breakable[i] is true when a line may start at code point i (1 to size - 1; [0] is false).
    // languageTag: BCP 47 ("ja", "th", "zh-Hant").
    [[nodiscard]] std::vector<bool> Breaks(std::span<const std::uint32_t> text,
                                           std::string_view languageTag);

    // A new cluster starts at code point i (not a mark, not after a virama or around a joiner):
    // where a word wider than its line may be cut when nothing else helps.
    [[nodiscard]] static bool ClusterStart(std::span<const std::uint32_t> text, std::size_t i);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace orbalune::engine
