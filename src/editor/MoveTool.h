#pragma once

#include "editor/InsertDeleteTool.h"

namespace orbalune {

// Shifts the grid's content by the count towards one side.
class MoveTool : public GridCountField {
public:
    void OnClick_Move(CellMaker_Editor& maker, int direction) const;
};

}  // namespace orbalune
