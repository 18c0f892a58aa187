#pragma once

#include <string>
#include <string_view>

namespace orbalune {

class CellMaker_Editor;

// The count field of a grid panel: keeps the last number that parsed.
class GridCountField {
public:
    int currentValue = 2;
    std::string field = "2";

    // Keeps the field's number when it parses as an integer, else writes currentValue back.
    void OnEndEdit(std::string_view value);
    void Initialize() { OnEndEdit(field); }
};

// Insert and delete rows or columns on one side: direction 0 left, 1 right, 2 top, 3 bottom.
class InsertDeleteTool : public GridCountField {
public:
    void OnClick_Insert(CellMaker_Editor& maker, int direction) const;
    void OnClick_Delete(CellMaker_Editor& maker, int direction) const;
};

}  // namespace orbalune
