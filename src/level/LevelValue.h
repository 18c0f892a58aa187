#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orbalune {

// One value of a level or table row: a 32-bit integer, a 32-bit float or a text, decided by
// how the text reads (integer first, then decimal number, else text).
class LevelValue {
public:
    enum class Kind { Int, Float, Text };

    LevelValue() = default;
    explicit LevelValue(std::int32_t value) : value_(value) {}
    explicit LevelValue(float value) : value_(value) {}
    explicit LevelValue(std::string value) : value_(std::move(value)) {}

    // Types a cleaned value: an integer (optional sign, white space around allowed) that fits
    // 32 bits; else a finite decimal number with "." as point and an optional exponent; else
    // the text itself.
    static LevelValue Parse(std::string_view text);

    [[nodiscard]] Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    [[nodiscard]] bool IsInt() const { return GetKind() == Kind::Int; }
    [[nodiscard]] bool IsFloat() const { return GetKind() == Kind::Float; }
    [[nodiscard]] bool IsText() const { return GetKind() == Kind::Text; }

    // The integer, only when the value is one.
    [[nodiscard]] std::optional<std::int32_t> AsInt() const;
    // The number, for an integer or a float.
    [[nodiscard]] std::optional<float> AsFloat() const;
    // The text form: an integer in decimal without leading zeros, a float in its shortest
    // round-trip form, a text as it is.
    [[nodiscard]] std::string ToText() const;
    // The stored text, only when the value is a text (no copy).
    [[nodiscard]] const std::string* Text() const { return std::get_if<std::string>(&value_); }

    bool operator==(const LevelValue&) const = default;

private:
    std::variant<std::int32_t, float, std::string> value_{std::int32_t{0}};
};

std::string_view ToString(LevelValue::Kind kind);

}  // namespace orbalune
