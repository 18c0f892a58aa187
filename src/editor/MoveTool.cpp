/*
 * Hands the grid shift to the cell maker with the inherited count.
 */
#include "editor/MoveTool.h"

#include "editor/CellMaker_Editor.h"

namespace orbalune {

void MoveTool::OnClick_Move(CellMaker_Editor& maker, int direction) const {
    maker.MoveGrid(direction, currentValue);
}

}  // namespace orbalune
