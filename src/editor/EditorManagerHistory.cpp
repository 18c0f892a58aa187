/*
 * Records edits as EditorChange entries and plays them back for undo and redo. An entry carries
 * cell edits from a brush stroke, grid snapshots or copies of the values, and each kind has a
 * Begin and End pair that fills it. Opening a grid or values change closes a running stroke first,
 * so entries stand in the order in which the work was done. UndoStep and RedoStep restore the
 * parts present in the entry, then refresh the counts and compare with the saved point to decide
 * whether the level still counts as edited.
 */
#include "editor/EditorManager.h"

namespace orbalune {

namespace {

// The seven characters have no closing null, so the length is passed along. The view points into
// the array and is valid only as long as that array.
std::string_view CodeOf(const std::array<char, 7>& code) {
    return {code.data(), code.size()};
}

}  // namespace

GridSnapshot EditorManager::Snapshot() const {
    // The codes as a file keeps them: a special bubble's stored colour comes back with an undo.
    GridSnapshot grid{gridSizeX, gridSizeY, {}};
    grid.cellData.reserve(cellControlPool.size());
    for (const CellControl_Editor& cell : cellControlPool) {
        grid.cellData.push_back(cell.FileCode());
    }
    return grid;
}

void EditorManager::ApplyGrid(const GridSnapshot& grid) {
    // Cells are rebuilt only when the size differs or the pool does not match it. The factors are
    // widened before the product, which keeps it out of int range limits.
    if (grid.gridX != gridSizeX || grid.gridY != gridSizeY ||
        cellControlPool.size() !=
            static_cast<std::size_t>(grid.gridX) * static_cast<std::size_t>(grid.gridY)) {
        cellMaker.CreateGridNow(grid.gridX, grid.gridY);
    }
    // Reload reads the codes from cellData, so they must be in place before the call.
    cellData = grid.cellData;
    Reload();
}

void EditorManager::BeginStroke(std::string label) {
    // A stroke that was never ended is stored rather than overwritten.
    if (openStroke_) {
        EndStroke();
    }
    openStroke_.emplace();
    openStroke_->label = std::move(label);
}

void EditorManager::EndStroke() {
    if (!openStroke_) {
        return;
    }
    EditorChange change = std::move(*openStroke_);
    // Moving the content out leaves the optional engaged, so without this reset the stroke would
    // still seem open.
    openStroke_.reset();
    // A stroke that changed no cell leaves no empty undo step.
    if (!change.cells.empty()) {
        history.Push(std::move(change));
        problemsDirty_ = true;
    }
}

void EditorManager::BeginGridChange() {
    EndStroke();
    gridBefore_ = Snapshot();
}

void EditorManager::EndGridChange(std::string label) {
    if (!gridBefore_) {
        return;
    }
    EditorChange change;
    change.label = std::move(label);
    change.gridBefore = std::move(gridBefore_);
    change.gridAfter = Snapshot();
    // As with a stroke, a moved-from optional still holds an object and has to be emptied by hand.
    gridBefore_.reset();
    history.Push(std::move(change));
}

void EditorManager::BeginValuesChange() {
    EndStroke();
    valuesBefore_ = values;
}

void EditorManager::EndValuesChange(std::string label) {
    if (!valuesBefore_) {
        return;
    }
    // Equal values mean the action had no effect, so neither a step nor the edited mark is made.
    // The comparison must come before the move below.
    if (*valuesBefore_ != values) {
        EditorChange change;
        change.label = std::move(label);
        change.valuesBefore = std::move(valuesBefore_);
        change.valuesAfter = values;
        history.Push(std::move(change));
        MarkEdited();
    }
    // Runs on both paths. If it stayed set, ValuesStep would take the next edit for a nested one
    // and never record it.
    valuesBefore_.reset();
}

void EditorManager::UndoStep() {
    if (Busy()) {
        return;
    }
    // An unfinished stroke becomes the newest entry, so it is the first thing undone.
    EndStroke();
    const EditorChange* change = history.Undo();
    if (change == nullptr) {
        DebugLog(text.Get(EditorMsg::NothingToUndo), PrintLog::kWhite);
        return;
    }
    // Goes backwards because a cell may appear twice. For A to B and then B to C, this order ends
    // at A, while a forward pass would stop at B.
    for (auto it = change->cells.rbegin(); it != change->cells.rend(); ++it) {
        SetCell(it->cell, CodeOf(it->before));
    }
    if (change->gridBefore) {
        ApplyGrid(*change->gridBefore);
    }
    if (change->valuesBefore) {
        values = *change->valuesBefore;
    }
    DisplaySet();
    RefreshEditedFromHistory();
    DebugLog(text.Get(EditorMsg::Undone, {change->label}), PrintLog::kWhite);
}

void EditorManager::RedoStep() {
    if (Busy()) {
        return;
    }
    EndStroke();
    const EditorChange* change = history.Redo();
    if (change == nullptr) {
        DebugLog(text.Get(EditorMsg::NothingToRedo), PrintLog::kWhite);
        return;
    }
    // Mirrors the undo with the "after" side, and runs the cell edits forwards so the last code of
    // a repeated cell wins.
    if (change->gridAfter) {
        ApplyGrid(*change->gridAfter);
    }
    for (const auto& edit : change->cells) {
        SetCell(edit.cell, CodeOf(edit.after));
    }
    if (change->valuesAfter) {
        values = *change->valuesAfter;
    }
    DisplaySet();
    RefreshEditedFromHistory();
    DebugLog(text.Get(EditorMsg::Redone, {change->label}), PrintLog::kWhite);
}

void EditorManager::RefreshEditedFromHistory() {
    // Stepping back to the saved point clears the edited mark, though edits were made and undone
    // on the way.
    if (history.AtSaved()) {
        levelEdit = false;
        levelLabelColor = kLabelWhite;
    } else {
        MarkEdited();
    }
    problemsDirty_ = true;
}

}  // namespace orbalune
