/*
 * Reads a piece of row text as an integer, a float or plain text, and writes it back as text.
 * Parse tries the strict integer reader first, then the decimal reader; either must accept the
 * whole trimmed text, and the first to do so decides the kind. The accessors only look at the
 * stored variant: an integer can also be read as a float, but a float is not offered as an
 * integer.
 */
#include "level/LevelValue.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace orbalune {
namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. Plain
// comparisons keep the result free of the locale.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude is gathered in 64 bits and checked after each digit, so it is at most
    // 2147483648 before the next multiplication and cannot overflow, however long the text is.
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // The limit is one above the largest int32 because the sign is applied later:
        // "-2147483648" must get through, while "2147483648" passes here and is refused by the
        // check below.
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// digits [ "." digits ] [ (e|E) [sign] digits ], at least one mantissa digit.
bool IsDecimal(std::string_view text) {
    // std::from_chars alone would also take "inf" and "nan" and stop quietly at trailing
    // characters, so the shape is checked first. "5." and ".5" pass; "." and "1e" do not.
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return i == text.size();
}

std::optional<float> ParseFloat(std::string_view text) {
    bool negative = false;
    // std::from_chars refuses a leading plus, so the sign is taken off here and put back at the
    // end. A second sign, as in "+-1", then fails IsDecimal.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!IsDecimal(text)) {
        return std::nullopt;
    }
    float value = 0.0F;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range: keep it as text rather than invent an infinity.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

LevelValue LevelValue::Parse(std::string_view text) {
    const std::string_view trimmed = TrimSpace(text);
    // Integer goes first, so "007" becomes 7, while "3000000000" does not fit and falls through to
    // a float.
    if (auto integer = ParseInt(trimmed)) {
        return LevelValue(*integer);
    }
    if (auto number = ParseFloat(trimmed)) {
        return LevelValue(*number);
    }
    // The untrimmed text is kept, so white space around a plain text survives.
    return LevelValue(std::string(text));
}

std::optional<std::int32_t> LevelValue::AsInt() const {
    if (const auto* value = std::get_if<std::int32_t>(&value_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<float> LevelValue::AsFloat() const {
    if (const auto* value = std::get_if<std::int32_t>(&value_)) {
        // A float holds 24 significant bits, so large integers may round: 16777217 becomes
        // 16777216.
        return static_cast<float>(*value);
    }
    if (const auto* value = std::get_if<float>(&value_)) {
        return *value;
    }
    return std::nullopt;
}

std::string LevelValue::ToText() const {
    if (const auto* text = std::get_if<std::string>(&value_)) {
        return *text;
    }
    std::array<char, 64> buffer{};
    char* const first = buffer.data();
    char* const last = buffer.data() + buffer.size();
    std::to_chars_result result{};
    if (const auto* value = std::get_if<std::int32_t>(&value_)) {
        result = std::to_chars(first, last, *value);
    } else {
        // A whole float is written without a point: 5.0 gives "5", which Parse would read back as
        // an integer.
        result = std::to_chars(first, last, std::get<float>(value_));
    }
    return {first, result.ptr};
}

std::string_view ToString(LevelValue::Kind kind) {
    switch (kind) {
        case LevelValue::Kind::Int:
            return "int";
        case LevelValue::Kind::Float:
            return "float";
        case LevelValue::Kind::Text:
            return "text";
    }
    return "text";
}

}  // namespace orbalune
