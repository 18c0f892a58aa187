/*
 * Parses a typed count and passes the last good one, with a side, to the cell maker's grid edits.
 */
#include "editor/InsertDeleteTool.h"

#include <charconv>

#include "editor/CellMaker_Editor.h"

namespace orbalune {

void GridCountField::OnEndEdit(std::string_view value) {
    int parsed = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
    // The whole text must parse: "12" is kept, while "3x", "+3" or an overflowing number brings
    // the old count back.
    if (!value.empty() && ec == std::errc{} && ptr == end) {
        currentValue = parsed;
        field = std::string(value);
    } else {
        field = std::to_string(currentValue);
    }
}

void InsertDeleteTool::OnClick_Insert(CellMaker_Editor& maker, int direction) const {
    maker.AddGrid(direction, currentValue);
}

void InsertDeleteTool::OnClick_Delete(CellMaker_Editor& maker, int direction) const {
    maker.DeleteGrid(direction, currentValue);
}

}  // namespace orbalune
