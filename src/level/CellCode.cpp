/*
 * Translates between the 7-character cell code and its fields. Decode fills a CellCodeResult field
 * by field and keeps the first problem. Encode and Canonical size a string and let WriteEncoded or
 * WriteCanonical fill it in place. For a present cell WriteCanonical resets, in a copy, the
 * colours its kind ignores and passes the copy to WriteEncoded, so the layout is written in one
 * place.
 */
#include "level/CellCode.h"

#include <algorithm>

namespace orbalune {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Two characters at a fixed place: "-1" or "00".."99".
bool DecodeSpecial(std::string_view two, int& out) {
    if (two[0] == '-' && two[1] == '1') {
        out = -1;
        return true;
    }
    if (IsDigit(two[0]) && IsDigit(two[1])) {
        out = (two[0] - '0') * 10 + (two[1] - '0');
        return true;
    }
    // out is untouched on failure, which is how the field keeps its empty-cell default.
    return false;
}

void EncodeSpecial(int value, std::span<char, 2> out) {
    // 7 is written "07", while 100 becomes "-1" because a third digit would not fit.
    if (value < 0 || value > 99) {
        out[0] = '-';
        out[1] = '1';
        return;
    }
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

char ColorDigit(int color, char none) {
    return color >= 0 && color <= 9 ? static_cast<char>('0' + color) : none;
}

}  // namespace

CellCodeResult CellCode::Decode(std::string_view code) {
    CellCodeResult result;
    if (code.size() != kLength) {
        result.error = CellCodeError::WrongLength;
        // Points at the first missing or first surplus character: 3 for "X-1", 7 for a code of ten
        // characters.
        result.position = static_cast<int>(std::min(code.size(), kLength));
        return result;
    }
    auto fail = [&result](CellCodeError error, int position) {
        // Later problems are passed over: "O0Z-19q" reports position 1, not 6, and still yields
        // first colour 9.
        if (result.Ok()) {
            result.error = error;
            result.position = position;
        }
    };
    CellCode& cell = result.cell;
    if (code[0] == 'O' || code[0] == 'X') {
        cell.present = code[0] == 'O';
    } else {
        fail(CellCodeError::BadPresence, 0);
    }
    if (!DecodeSpecial(code.substr(1, 2), cell.baseSpecial)) {
        fail(CellCodeError::BadBaseSpecial, 1);
    }
    if (!DecodeSpecial(code.substr(3, 2), cell.overlaySpecial)) {
        fail(CellCodeError::BadOverlaySpecial, 3);
    }
    if (IsDigit(code[5])) {
        // Digits 6 to 9 pass here; whether they are real colours is checked when a level is read.
        cell.firstColor = code[5] - '0';
    } else {
        fail(CellCodeError::BadFirstColor, 5);
    }
    if (code[6] == 'x') {
        cell.secondColor = -1;
    } else if (IsDigit(code[6])) {
        cell.secondColor = code[6] - '0';
    } else {
        fail(CellCodeError::BadSecondColor, 6);
    }
    return result;
}

std::string CellCode::Encode() const {
    std::string out(kLength, ' ');
    WriteEncoded(std::span<char, kLength>(out.data(), kLength));
    return out;
}

void CellCode::WriteEncoded(std::span<char, kLength> out) const {
    out[0] = present ? 'O' : 'X';
    EncodeSpecial(baseSpecial, out.subspan<1, 2>());
    EncodeSpecial(overlaySpecial, out.subspan<3, 2>());
    out[5] = ColorDigit(firstColor, '0');
    out[6] = ColorDigit(secondColor, 'x');
}

std::string CellCode::Canonical() const {
    std::string out(kLength, ' ');
    WriteCanonical(std::span<char, kLength>(out.data(), kLength));
    return out;
}

void CellCode::WriteCanonical(std::span<char, kLength> out) const {
    if (!present) {
        std::ranges::copy(kEmpty, out.begin());
        return;
    }
    CellCode canonical = *this;
    // The ordinary "O-1-132" becomes "O-1-13x" and the special "O05-13x" becomes "O05-10x"; a duet
    // passes through unchanged.
    if (baseSpecial == -1) {
        canonical.secondColor = -1;
    } else if (!IsDuet()) {
        canonical.firstColor = 0;
        canonical.secondColor = -1;
    }
    canonical.WriteEncoded(out);
}

std::string CellCodeResult::Describe() const {
    switch (error) {
        case CellCodeError::None:
            return "ok";
        case CellCodeError::WrongLength:
            return "not 7 characters";
        case CellCodeError::BadPresence:
            return "position 0 is neither 'O' nor 'X'";
        case CellCodeError::BadBaseSpecial:
            return "positions 1-2 (base special) are neither \"-1\" nor two digits";
        case CellCodeError::BadOverlaySpecial:
            return "positions 3-4 (overlay special) are neither \"-1\" nor two digits";
        case CellCodeError::BadFirstColor:
            return "position 5 (first colour) is not a digit";
        case CellCodeError::BadSecondColor:
            return "position 6 (second colour) is neither 'x' nor a digit";
    }
    // Reached by a value outside the enumeration. With no default case, compilers can warn when a
    // new enumerator has no text.
    return "unknown";
}

}  // namespace orbalune
