#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// What the JSON scripts of `sim`, `screenshot --after` and `edit` share: every number is checked
// against its range before it is converted, so 4294967297 cannot wrap into range and 1e300
// cannot turn into infinity.
namespace orbalune::app {

// Scripts are lists of small objects. Deeper nesting is refused before parsing, so that a file
// of brackets cannot cost the memory of millions of values.
inline constexpr int kMaxScriptDepth = 16;

// Whether the arrays and objects of a JSON text nest at most `limit` deep (brackets inside
// strings do not count). One pass; it stops at the first bracket past the limit.
inline bool JsonNestsWithin(std::string_view text, int limit = kMaxScriptDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// A whole JSON number from lo to hi; nothing for a fraction, a text or a number outside.
template <typename Json>
std::optional<int> IntIn(const Json& value, long long lo, long long hi) {
    if (value.is_number_unsigned()) {
        const auto u = value.template get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi) || static_cast<long long>(u) < lo) {
            return std::nullopt;
        }
        return static_cast<int>(u);
    }
    if (value.is_number_integer()) {
        const auto s = value.template get<std::int64_t>();
        if (s < lo || s > hi) {
            return std::nullopt;
        }
        return static_cast<int>(s);
    }
    return std::nullopt;
}

// A JSON number from -bound to bound as a float; nothing for NaN, infinity or one outside.
template <typename Json>
std::optional<float> FloatWithin(const Json& value, double bound) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const auto d = value.template get<double>();
    if (!std::isfinite(d) || d < -bound || d > bound) {
        return std::nullopt;
    }
    return static_cast<float>(d);
}

}  // namespace orbalune::app
