/*
 * Converts a level cell between its fields and a seven-character code, and derives its look from
 * the fields. The code is 'O' or 'X', two characters for each of the two special numbers, one
 * colour digit, then a second colour digit or 'x'. ReadCode fills the fields, GetCellData and
 * FileCode write them back, and CellSet looks up what to show. FindSameCells spreads over
 * neighbouring cells with equal codes, using the colorPopAdded marks that CellSet clears.
 */
#include "editor/CellControl_Editor.h"

#include <cstdio>

#include "editor/ResourceManager_Editor.h"

namespace orbalune {

namespace {

// "-1" for none, two digits otherwise; numbers past two digits cannot be written as a code.
void AppendSpecial(std::string& out, int number) {
    // Both forms are two characters wide, which keeps the later fields at their fixed positions: 7
    // becomes "07".
    if (number < 0 || number > 99) {
        out += "-1";
        return;
    }
    out += static_cast<char>('0' + number / 10);
    out += static_cast<char>('0' + number % 10);
}

void AppendColor(std::string& out, int color) {
    out += (color >= 0 && color <= 9) ? static_cast<char>('0' + color) : '0';
}

// Two characters as a special number: "-1" or two digits; nothing otherwise.
bool ReadSpecial(std::string_view code, std::size_t at, int& out) {
    // On a short code or other characters out stays untouched, so the caller keeps its default.
    if (code.size() < at + 2) {
        return false;
    }
    const char a = code[at];
    const char b = code[at + 1];
    if (a == '-' && b == '1') {
        out = -1;
        return true;
    }
    if (a >= '0' && a <= '9' && b >= '0' && b <= '9') {
        out = (a - '0') * 10 + (b - '0');
        return true;
    }
    return false;
}

}  // namespace

std::string CellControl_Editor::Name() const {
    return "CELL_" + std::to_string(cellNumber);
}

std::string CellControl_Editor::GetCellData() const {
    if (!BubbleOn) {
        return "X-1-10x";
    }
    std::string out;
    out.reserve(7);
    out += 'O';
    // The first special number decides which colours count. With -1, overlay 5 and colour 3 the
    // code is "O-1053x"; with 2, no overlay and colours 1 and 4 it is "O02-114"; with 7 and no
    // overlay it is "O07-10x", whatever the colours.
    const int base = specialBubbleNumber[0];
    if (base < 0) {
        out += "-1";
        AppendSpecial(out, specialBubbleNumber[1]);
        AppendColor(out, colorNumber[0]);
        out += 'x';
    } else if (base == 2) {
        out += "02";
        AppendSpecial(out, specialBubbleNumber[1]);
        AppendColor(out, colorNumber[0]);
        if (colorNumber[1] >= 0 && colorNumber[1] <= 9) {
            AppendColor(out, colorNumber[1]);
        } else {
            out += 'x';
        }
    } else {
        AppendSpecial(out, base);
        AppendSpecial(out, specialBubbleNumber[1]);
        out += "0x";
    }
    return out;
}

// Unlike GetCellData, this writes the colours as held for any base: 7 with no overlay and colour 3
// gives "O07-13x".
std::string CellControl_Editor::FileCode() const {
    if (!BubbleOn) {
        return "X-1-10x";
    }
    std::string out;
    out.reserve(7);
    out += 'O';
    AppendSpecial(out, specialBubbleNumber[0]);
    AppendSpecial(out, specialBubbleNumber[1]);
    AppendColor(out, colorNumber[0]);
    if (colorNumber[1] >= 0 && colorNumber[1] <= 9) {
        AppendColor(out, colorNumber[1]);
    } else {
        out += 'x';
    }
    return out;
}

void CellControl_Editor::CellReset() {
    BubbleOn = false;
    specialBubbleNumber = {-1, -1};
    colorNumber = {0, -1};
}

void CellControl_Editor::ReadCode(std::string_view code) {
    // Starting from the defaults lets a short or partly unreadable code still give a complete
    // cell: "O07" sets the first special number and leaves no overlay, colour 0 and no second
    // colour.
    CellReset();
    if (code.empty()) {
        return;
    }
    BubbleOn = code[0] == 'O';
    int number = -1;
    if (ReadSpecial(code, 1, number)) {
        specialBubbleNumber[0] = number;
    }
    if (ReadSpecial(code, 3, number)) {
        specialBubbleNumber[1] = number;
    }
    if (code.size() > 5 && code[5] >= '0' && code[5] <= '9') {
        colorNumber[0] = code[5] - '0';
    }
    if (code.size() > 6 && code[6] >= '0' && code[6] <= '9') {
        colorNumber[1] = code[6] - '0';
    }
}

void CellControl_Editor::CellSet(const ResourceManager_Editor& resources) {
    // Cleared before the early return so that a cell switched off does not keep its former look.
    look = {};
    specialCount = -1;
    colorPopAdded = false;
    if (!BubbleOn) {
        return;
    }
    const int base = specialBubbleNumber[0];
    if (base == 2) {
        look.bubble = resources.Bubble(colorNumber[0]);
        look.duet = resources.Duet(colorNumber[1]);
    } else if (base < 0) {
        look.bubble = resources.Bubble(colorNumber[0]);
    } else {
        look.special0 = resources.Special0(base);
    }
    const int overlay = specialBubbleNumber[1];
    // Overlays 5 to 13 show as a count from 1 to 9 instead of a special1 image, so 7 gives 3.
    if (overlay >= 5 && overlay <= 13) {
        look.count = overlay - 4;
    } else if (overlay >= 0) {
        look.special1 = resources.Special1(overlay);
    }
    look.special1Transparent = overlay == 23 || overlay == 24;
}

void CellControl_Editor::FindSameCells(std::vector<CellControl_Editor>& cells,
                                       const std::vector<std::string>& codes, int start,
                                       std::string_view cellData, std::vector<int>& targets) {
    // start must be a valid index into cells. It is not marked or added up front; it joins targets
    // only when a matching neighbour leads back to it.
    std::vector<int> stack{start};
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        for (const int n : cells[static_cast<std::size_t>(at)].aroundCellControl) {
            if (n < 0 || static_cast<std::size_t>(n) >= cells.size()) {
                continue;
            }
            CellControl_Editor& next = cells[static_cast<std::size_t>(n)];
            const auto index = static_cast<std::size_t>(n);
            // codes runs parallel to cells, and a cell beyond its end never matches.
            if (next.colorPopAdded || index >= codes.size() || codes[index] != cellData) {
                continue;
            }
            // Marking before the push puts each cell in targets at most once and ends the walk on
            // loops of neighbours. The marks outlast the call, so a new search needs them cleared
            // first.
            next.colorPopAdded = true;
            targets.push_back(n);
            stack.push_back(n);
        }
    }
}

}  // namespace orbalune
