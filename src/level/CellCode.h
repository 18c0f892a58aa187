#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orbalune {

// Why a cell code could not be decoded cleanly. The first problem found, left to right.
enum class CellCodeError {
    None,
    WrongLength,     // not exactly 7 characters
    BadPresence,     // position 0 is neither 'O' nor 'X'
    BadBaseSpecial,  // positions 1-2 are neither "-1" nor two digits
    BadOverlaySpecial,
    BadFirstColor,   // position 5 is not a digit
    BadSecondColor,  // position 6 is neither 'x' nor a digit
};

struct CellCodeResult;

// One cell of a level file: the 7-character code "PBBOOCD" (presence, base special, overlay
// special, first colour, second colour). "X-1-10x" is the empty cell.
struct CellCode {
    static constexpr std::string_view kEmpty = "X-1-10x";
    static constexpr std::size_t kLength = 7;

    bool present = false;
    int baseSpecial = -1;
    int overlaySpecial = -1;
    int firstColor = 0;
    int secondColor = -1;

    // Decodes one code. Every field that is well formed is decoded even when another is not, so
    // a caller can keep what it can use; fields that are not keep their empty-cell default.
    static CellCodeResult Decode(std::string_view code);

    // The code written from the stored values. Specials outside 0..99 are written "-1" and
    // colours outside 0..9 as "0" (first) or "x" (second), so the result always decodes.
    [[nodiscard]] std::string Encode() const;

    // The form cells are compared by: empty cells all alike, the colours a bubble kind ignores
    // zeroed ("X-1-10x"; ordinary: first colour and "x"; duet: both colours; other: "0x").
    [[nodiscard]] std::string Canonical() const;
    // The same two written into out, for callers that join many codes.
    void WriteEncoded(std::span<char, kLength> out) const;
    void WriteCanonical(std::span<char, kLength> out) const;

    // Base special 2: the only kind that carries two colours.
    [[nodiscard]] bool IsDuet() const { return baseSpecial == kDuetBubble; }

    static constexpr int kDuetBubble = 2;

    bool operator==(const CellCode&) const = default;
};

struct CellCodeResult {
    CellCode cell;
    CellCodeError error = CellCodeError::None;
    int position = -1;  // character position of the problem, -1 when none

    [[nodiscard]] bool Ok() const { return error == CellCodeError::None; }
    // A short reason, for log lines and the validator ("position 5 is not a colour digit").
    [[nodiscard]] std::string Describe() const;
};

}  // namespace orbalune
