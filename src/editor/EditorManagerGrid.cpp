/*
 * Resizes the grid and keeps the cells, their codes in cellData and the size fields in step. A
 * request passes through GridChangeAsk, which checks the size and, if there are unsaved edits,
 * opens a question that AskGrid answers. GridChange then starts a sequence that builds cells over
 * several frames, loads the level data again and, for a resize by hand, records one undo step.
 * Reload is the point where codes become cells, and it reads whatever cellData holds at that
 * moment.
 */
#include <cmath>

#include "editor/EditorManager.h"
#include "engine/Runtime.h"
#include "level/LevelValue.h"

namespace orbalune {

namespace {

// Gives no value for an empty field without asking the parser, so callers treat empty and unusable
// text alike.
std::optional<int> ParseSize(const std::string& field) {
    return field.empty() ? std::nullopt : LevelValue::Parse(field).AsInt();
}

// Both limits are allowed sizes. A missing number counts as out of range, so one test covers both
// cases.
bool InRange(std::optional<int> v) {
    return v && *v >= CellMaker_Editor::kMinSize && *v <= CellMaker_Editor::kMaxSize;
}

}  // namespace

void EditorManager::GridChangeAsk() {
    if (gridWidthField.empty() || gridHeightField.empty() || Busy()) {
        return;
    }
    const auto x = ParseSize(gridWidthField);
    const auto y = ParseSize(gridHeightField);
    if (!InRange(x) || !InRange(y)) {
        DebugLog(text.Get(EditorMsg::SizeRange, {std::to_string(CellMaker_Editor::kMinSize),
                                                 std::to_string(CellMaker_Editor::kMaxSize)}),
                 PrintLog::kRed);
        return;
    }
    // The same size is turned down only while cells exist. With an empty pool the build still has
    // to run.
    if (*x == gridSizeX && *y == gridSizeY && !cellControlPool.empty()) {
        DebugLog(text.Get(EditorMsg::SameSize), PrintLog::kWhite);
        return;
    }
    // A resize reloads the level data, so unsaved edits need the designer's consent first. The
    // size stays in the two fields until AskGrid starts the build.
    if (levelEdit) {
        popup = EditorPopup::GridQuestion;
        isPopupOn = true;
        return;
    }
    isManualChanged = true;
    GridChange();
}

void EditorManager::AskGrid(bool change) {
    // The question is closed for either answer; a refusal leaves the grid as it is.
    TogglePopup(false);
    if (change) {
        isManualChanged = true;
        GridChange();
    }
}

void EditorManager::GridChange() {
    // A build still running is stopped first, so two sequences never fill the same grid.
    runtime_.sequences().StopSequence(gridChangeSeq_);
    gridChangeSeq_ = runtime_.sequences().StartSequence(this, GridChangeSequence());
}

engine::Sequence EditorManager::GridChangeSequence() {
    isPopupOn = true;
    const auto x = ParseSize(gridWidthField);
    const auto y = ParseSize(gridHeightField);
    // Each side falls back on its own: with unusable text for the width and a valid 50 for the
    // height, an 11 by 90 grid becomes 11 by 50.
    const int newX = InRange(x) ? *x : gridSizeX;
    const int newY = InRange(y) ? *y : gridSizeY;
    // A resize by hand is one undo step; the rebuild of a load is part of the load.
    const bool manual = isManualChanged && !cellControlPool.empty();
    std::optional<GridSnapshot> before;
    std::optional<EditorHistory> kept;
    if (manual) {
        // Snapshot reads gridSizeX, gridSizeY and the cells, so it must run before any of them
        // change.
        before = Snapshot();
        kept = std::move(history);  // the reload clears the history; this one comes back
    }
    gridSizeX = newX;
    gridSizeY = newY;
    // No real percentage equals -1, so the first one seen is printed, even 0. It also shows
    // afterwards whether the loop printed anything.
    lastGridPercent_ = -1;
    cellMaker.CreateGrid(newX, newY);
    while (cellMaker.isLoading) {
        const int percent =
            static_cast<int>(std::nearbyint(static_cast<double>(cellMaker.loadingPercent) * 100.0));
        // Frames that round to the same percentage print nothing new: 0.121 and 0.124 both give
        // 12.
        if (percent != lastGridPercent_) {
            lastGridPercent_ = percent;
            DebugLog(text.Get(EditorMsg::GridBuilding, {std::to_string(percent)}), PrintLog::kGreen,
                     true);
        }
        co_await engine::NextFrame();
    }
    // The build may finish between two frames, for example after 97 was shown, so the closing 100
    // is added here. A build that never entered the loop stays silent.
    if (lastGridPercent_ >= 0 && lastGridPercent_ != 100) {
        DebugLog(text.Get(EditorMsg::GridBuilding, {"100"}), PrintLog::kGreen);
    }
    LevelSet();
    LoadData();
    // The flag was raised to cover the build. It is lowered only when no other popup has opened in
    // the meantime.
    if (popup == EditorPopup::None) {
        isPopupOn = false;
    }
    if (manual && kept) {
        // The kept history must return before the push, or the resize would land in the cleared
        // one and earlier steps would be lost. The "after" snapshot is taken once the data is
        // loaded, so a redo brings back the filled grid.
        history = std::move(*kept);
        EditorChange change;
        change.label = text.Get(EditorMsg::LabelApplySize);
        change.gridBefore = std::move(before);
        change.gridAfter = Snapshot();
        history.Push(std::move(change));
        RefreshEditedFromHistory();
    }
}

void EditorManager::GridPreset1(bool isOn) {
    if (!isOn) {
        return;
    }
    // A preset only fills in the fields; the grid changes when the size is applied.
    gridWidthField = "11";
    gridHeightField = "90";
    presetToggle = {true, false, false, false};
    focused = EditorField::None;
}

void EditorManager::GridPreset2(bool isOn) {
    if (!isOn) {
        return;
    }
    gridWidthField = "21";
    gridHeightField = "90";
    presetToggle = {false, true, false, false};
    focused = EditorField::None;
}

void EditorManager::GridPreset3(bool isOn) {
    if (!isOn) {
        return;
    }
    gridWidthField = "100";
    gridHeightField = "100";
    presetToggle = {false, false, true, false};
    focused = EditorField::None;
}

void EditorManager::GridCustomChanged() {
    presetToggle = {false, false, false, true};
}

void EditorManager::GridInfoReload() {
    // Finds the preset from the real size, then overwrites both fields, so text typed but not
    // applied is lost. Sizes other than these two show as custom.
    if (gridSizeX == 21 && gridSizeY == 90) {
        presetToggle = {false, true, false, false};
    } else if (gridSizeX == 11 && gridSizeY == 90) {
        presetToggle = {true, false, false, false};
    } else {
        presetToggle = {false, false, false, true};
    }
    gridWidthField = std::to_string(gridSizeX);
    gridHeightField = std::to_string(gridSizeY);
}

void EditorManager::Reload() {
    for (std::size_t i = 0; i < cellControlPool.size(); ++i) {
        CellControl_Editor& cell = cellControlPool[i];
        // The reset comes first so nothing of the old content survives, and a cell without a code
        // in the buffer stays in its reset state. CellSet follows the code because it works from
        // the state just read.
        cell.CellReset();
        if (i < cellData.size()) {
            cell.ReadCode(cellData[i]);
        }
        cell.CellSet(resources);
    }
    // Both forms stay mirrored: the buffer holds exactly one code per cell.
    cellData.resize(cellControlPool.size(), "X-1-10x");
    // Writes every code back from its cell, so the buffer holds the cell's own form of what was
    // read.
    for (std::size_t i = 0; i < cellControlPool.size(); ++i) {
        cellData[i] = cellControlPool[i].GetCellData();
    }
    // The targets were picked on the previous content, so they are dropped; -1 means no centre
    // cell.
    targetCellControlPool.clear();
    targetCenterCellControl = -1;
    DisplaySet();
    GridInfoReload();
    problemsDirty_ = true;
}

void EditorManager::AllCellSet() {
    for (auto& cell : cellControlPool) {
        cell.CellSet(resources);
    }
}

}  // namespace orbalune
