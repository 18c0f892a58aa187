#include "editor/EditorManager.h"

#include <algorithm>
#include <cmath>

#include "common/VersionManager.h"
#include "editor/EditorStatic.h"
#include "editor/RefManager_Editor.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "level/CSVReader.h"

namespace orbalune {

namespace {

// The brush points around the pointer, one cell apart: the centre (index 14), the six
// neighbours and the twelve cells around those.
constexpr std::array<engine::Vec2, EditorManager::kCursorPoints> kCursorLayout = {{
    {-1.0f, 1.732f}, {0.0f, 1.732f},   {1.0f, 1.732f},   {-1.5f, 0.866f}, {-0.5f, 0.866f},
    {0.5f, 0.866f},  {1.5f, 0.866f},   {-2.0f, 0.0f},    {-1.0f, 0.0f},   {1.0f, 0.0f},
    {2.0f, 0.0f},    {-1.5f, -0.866f}, {-0.5f, -0.866f}, {0.5f, -0.866f}, {0.0f, 0.0f},
    {1.5f, -0.866f}, {-1.0f, -1.732f}, {0.0f, -1.732f},  {1.0f, -1.732f},
}};

constexpr float kSinglePointRadius = 0.0866f;
constexpr float kMultiPointRadius = 0.001f;

}  // namespace

EditorManager::EditorManager(engine::Runtime& runtime, std::filesystem::path levelRoot,
                             std::filesystem::path resourcesLevelFolder)
    : cursorOffsets(kCursorLayout),
      runtime_(runtime),
      levelRoot_(std::move(levelRoot)),
      resourcesLevelFolder_(std::move(resourcesLevelFolder)) {
    // The popups, the load and the sizes start as their fields declare (nothing open, 11 x 90).
    cursorToggle.fill(false);
    cursorToggle[centerCursorIndex] = true;
    // The view and the grid defaults.
    cellMaker.CameraSet(11);
    EditorStatic::gridX = 11;
    EditorStatic::gridY = 90;
    CSVReader::isLevelEditor = true;
    CSVReader::streamingAssetsFolder = levelRoot_;
    SelectTool(DrawingTool::PEN);
    CursorToggleCheck();
    insertDeleteTool.Initialize();
    moveTool.Initialize();
    versionLabel = "v" + std::string(VersionManager::VersionString());
    auto* refs = RefManager_Editor::Instance();
    if (refs != nullptr) {
        refs->editorManager = this;
        refs->cellMaker = &cellMaker;
        refs->insertDeleteTool = &insertDeleteTool;
        refs->moveTool = &moveTool;
        refs->resourceManager = &resources;
    }
    CheckSpecialBubbles();
}

EditorManager::~EditorManager() {
    runtime_.sequences().StopAll(this);
    auto* refs = RefManager_Editor::Instance();
    if (refs != nullptr && refs->editorManager == this) {
        *refs = RefManager_Editor{};
    }
}

double EditorManager::Now() const {
    return runtime_.time().unscaledTime();
}

void EditorManager::Start() {
    runtime_.sequences().StopSequence(startSeq_);
    startSeq_ = runtime_.sequences().StartSequence(this, StartSequence());
}

engine::Sequence EditorManager::StartSequence() {
    while (cellMaker.isLoading) {
        const double percent =
            std::nearbyint(static_cast<double>(cellMaker.loadingPercent) * 100.0);
        DebugLog(text.Get(EditorMsg::GridBuilding, {std::to_string(static_cast<int>(percent))}),
                 PrintLog::kGreen, true);
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    const int first = EditorStatic::testLevel > 0 ? EditorStatic::testLevel : 1;
    targetLevelField = std::to_string(first);
    values.dataInputField[0] = targetLevelField;
    popup = EditorPopup::None;
    isPopupOn = false;
    LevelSet();
    LoadData();
    CellValueSet();
    started = true;
}

bool EditorManager::Busy() const {
    return isLoadScene || cellMaker.isLoading || EditorStatic::isGame || hiddenForTest;
}

void EditorManager::DebugLog(const std::string& message, engine::Color color, bool isLoading) {
    printLog.DebugLog(message, color, isLoading, Now());
}

void EditorManager::TogglePopup(bool setPopup) {
    isPopupOn = setPopup;
    if (!setPopup) {
        popup = EditorPopup::None;
    }
}

void EditorManager::ShowHelp() {
    popup = EditorPopup::Help;
    isPopupOn = true;
}

void EditorManager::IgnoreEdit() {
    levelEdit = false;
    levelLabelColor = kLabelWhite;
}

void EditorManager::MarkEdited() {
    levelEdit = true;
    levelLabelColor = kLabelYellow;
    autosaveDirty_ = true;
    problemsDirty_ = true;
}

// ---------------------------------------------------------------------------------------------
// Frames

void EditorManager::Update(const EditorPointer& pointer) {
    const double now = Now();
    printLog.Update(now);
    if (Busy()) {
        leftWasHeld_ = pointer.leftHeld;
        return;
    }
    HandleWheel(pointer.wheel, pointer.control);
    UpdateView();
    if (popup != EditorPopup::SaveQuestion) {
        TargetCellCheck(pointer);
    }
    if (openStroke_ && !pointer.leftHeld && !pointer.rightHeld) {
        EndStroke();
    }
    if (autosaveDirty_ && levelEdit && now - lastAutosave_ >= kAutosaveSeconds) {
        Autosave();
        lastAutosave_ = now;
    }
    if (!levelEdit) {
        lastAutosave_ = now;
    }
    // At most a few times a second: checking a 256 x 256 level takes milliseconds.
    if (problemsDirty_ && !openStroke_ && now - lastProblemsCheck_ >= kProblemsInterval) {
        CheckProblems();
        problemsDirty_ = false;
        lastProblemsCheck_ = now;
    }
}

void EditorManager::HandleWheel(float wheel, bool control) {
    if (wheel > 0.0f) {
        if (control) {
            horizontalScroll += 0.1f;
        } else {
            verticalScroll -= 0.1f;
        }
    } else if (wheel < 0.0f) {
        if (control) {
            horizontalScroll -= 0.1f;
        } else {
            verticalScroll += 0.1f;
        }
    }
    horizontalScroll = std::clamp(horizontalScroll, 0.0f, 1.0f);
    verticalScroll = std::clamp(verticalScroll, 0.0f, 1.0f);
}

void EditorManager::UpdateView() {
    cameraPosX = cameraPosXInit + (horizontalScroll - 0.5f) * 2.0f * static_cast<float>(gridSizeX);
    cameraPosY = cameraPosYInit - 62.0f * verticalScroll;
}

void EditorManager::OnKeyDown(engine::Key key, engine::KeyModifiers modifiers) {
    using engine::Key;
    if (Busy()) {
        return;
    }
    if (modifiers.control && !isPopupOn) {
        if (key == Key::Z && !modifiers.shift) {
            UndoStep();
        } else if (key == Key::Y || (key == Key::Z && modifiers.shift)) {
            RedoStep();
        } else if (key == Key::S) {
            DataSave();
        }
        return;
    }
    const auto fieldIndex = static_cast<int>(focused) - static_cast<int>(EditorField::Value0);
    switch (key) {
        case Key::Tab:
            if (focused == EditorField::GridWidth) {
                focused = EditorField::GridHeight;
            } else if (fieldIndex >= 0 && fieldIndex < EditorValues::kFieldCount) {
                focused = static_cast<EditorField>(static_cast<int>(EditorField::Value0) +
                                                   (fieldIndex + 1) % EditorValues::kFieldCount);
            }
            return;
        case Key::Enter:
            if (focused == EditorField::TargetLevel && !targetLevelField.empty()) {
                TargetLevelLoad();
            } else if (focused == EditorField::GridWidth || focused == EditorField::GridHeight) {
                GridChangeAsk();
            }
            return;
        default:
            break;
    }
    if (focused != EditorField::None) {
        return;  // the keys type into the field
    }
    if (key == Key::Back && popup == EditorPopup::Help) {
        TogglePopup(false);
        return;
    }
    if (isPopupOn) {
        return;
    }
    switch (key) {
        case Key::Q:
            SelectTool(DrawingTool::PEN);
            break;
        case Key::W:
            SelectTool(DrawingTool::BUCKET);
            break;
        case Key::E:
            SelectTool(DrawingTool::LINE);
            break;
        case Key::Up:
            if (modifiers.alt) {
                cellMaker.MoveGrid(2, 2);
            } else if (specialNumber_1 >= 5 && specialNumber_1 <= 12) {
                CountBubbleCountControl(1);
            }
            break;
        case Key::Down:
            if (modifiers.alt) {
                cellMaker.MoveGrid(3, 2);
            } else if (specialNumber_1 >= 6 && specialNumber_1 <= 13) {
                CountBubbleCountControl(-1);
            }
            break;
        case Key::Right:
            if (modifiers.alt) {
                cellMaker.MoveGrid(1, 2);
            } else {
                AskSave(true);
            }
            break;
        case Key::Left:
            if (modifiers.alt) {
                cellMaker.MoveGrid(0, 2);
            } else {
                AskSave(false);
            }
            break;
        default:
            break;
    }
}

void EditorManager::SelectTool(DrawingTool newTool) {
    if (newTool == currentTool && started) {
        return;
    }
    currentTool = newTool;
    engine::Log::Info(ORB_PREFIX() + "currentTool : " + std::to_string(static_cast<int>(newTool)));
    if (newTool != DrawingTool::PEN) {
        cursorToggle.fill(false);
        cursorToggle[centerCursorIndex] = true;
        CursorToggleCheck();
    }
    lineStartCell = -1;
    lineEndCell = -1;
}

void EditorManager::CursorToggleCheck() {
    cursorOn = cursorToggle;
    currentCursorCount = static_cast<int>(std::count(cursorOn.begin(), cursorOn.end(), true));
}

// ---------------------------------------------------------------------------------------------
// Targeting and the mouse

void EditorManager::TargetCellCheck(const EditorPointer& pointer) {
    pointerWorld = pointer.world;
    auto resetMarks = [this] {
        for (const int t : targetCellControlPool) {
            if (t >= 0 && static_cast<std::size_t>(t) < cellControlPool.size()) {
                cellControlPool[static_cast<std::size_t>(t)].colorPopAdded = false;
                cellControlPool[static_cast<std::size_t>(t)].specialCount = -1;
            }
        }
    };
    for (const int t : targetCellControlPool) {
        if (t >= 0 && static_cast<std::size_t>(t) < cellControlPool.size()) {
            cellControlPool[static_cast<std::size_t>(t)].cursorShown = false;
        }
    }
    const bool over = pointer.overGrid;
    switch (currentTool) {
        case DrawingTool::PEN:
        case DrawingTool::COPY: {
            resetMarks();
            targetCellControlPool.clear();
            targetCenterCellControl = -1;
            lineStartCell = -1;
            lineEndCell = -1;
            if (!over) {
                break;
            }
            if (currentCursorCount > 1) {
                for (int i = 0; i < kCursorPoints; ++i) {
                    if (!cursorOn[static_cast<std::size_t>(i)]) {
                        continue;
                    }
                    const int cell =
                        cellMaker.CellAt(pointer.world + cursorOffsets[static_cast<std::size_t>(i)],
                                         kMultiPointRadius);
                    if (cell < 0) {
                        continue;
                    }
                    if (std::find(targetCellControlPool.begin(), targetCellControlPool.end(),
                                  cell) == targetCellControlPool.end()) {
                        targetCellControlPool.push_back(cell);
                    }
                    if (i == centerCursorIndex) {
                        targetCenterCellControl = cell;
                    }
                }
            } else {
                const int cell = cellMaker.CellAt(pointer.world, kSinglePointRadius);
                if (cell >= 0) {
                    targetCellControlPool.push_back(cell);
                    targetCenterCellControl = cell;
                }
            }
            break;
        }
        case DrawingTool::BUCKET: {
            const int cell = over ? cellMaker.CellAt(pointer.world, kMultiPointRadius) : -1;
            if (cell >= 0 && cell != targetCenterCellControl) {
                resetMarks();
                targetCellControlPool.clear();
                targetCenterCellControl = cell;
                targetCellControlPool.push_back(cell);
                cellControlPool[static_cast<std::size_t>(cell)].colorPopAdded = true;
                CellControl_Editor::FindSameCells(cellControlPool, cellData, cell,
                                                  cellData[static_cast<std::size_t>(cell)],
                                                  targetCellControlPool);
            } else if (cell < 0) {
                resetMarks();
                targetCellControlPool.clear();
                targetCenterCellControl = -1;
            }
            break;
        }
        case DrawingTool::LINE: {
            resetMarks();
            targetCellControlPool.clear();
            targetCenterCellControl = -1;
            const int cell = over ? cellMaker.CellAt(pointer.world, kSinglePointRadius) : -1;
            if (cell >= 0) {
                targetCenterCellControl = cell;
                targetCellControlPool.push_back(cell);
            }
            if (lineStartCell >= 0) {
                const engine::Vec2 from = cellMaker.CellWorld(lineStartCell);
                std::vector<int> along;
                cellMaker.CellsAlong(from, pointer.world, along);
                for (const int a : along) {
                    if (std::find(targetCellControlPool.begin(), targetCellControlPool.end(), a) ==
                        targetCellControlPool.end()) {
                        targetCellControlPool.push_back(a);
                    }
                }
            } else if (cell < 0) {
                lineStartCell = -1;
                lineEndCell = -1;
            }
            break;
        }
    }
    if (!isPopupOn) {
        for (const int t : targetCellControlPool) {
            cellControlPool[static_cast<std::size_t>(t)].cursorShown = true;
        }
    }
    if (isPopupOn) {
        resetMarks();
        targetCellControlPool.clear();
        lineStartCell = -1;
        lineEndCell = -1;
        leftWasHeld_ = pointer.leftHeld;
        return;
    }
    HandleMouse(pointer);
}

void EditorManager::HandleMouse(const EditorPointer& pointer) {
    // A press that began over a panel does not paint when it is dragged onto the grid.
    const bool leftDown = pointer.leftDown && pointer.overGrid;
    if (pointer.leftDown) {
        leftWasHeld_ = pointer.overGrid;
    }
    const bool leftHeld = pointer.leftHeld && leftWasHeld_;
    if (leftDown && currentTool == DrawingTool::LINE && targetCenterCellControl >= 0) {
        if (!pointer.shift) {
            lineStartCell = targetCenterCellControl;
        } else {
            lineStartCell = -1;
            lineEndCell = -1;
            CopyCell(targetCenterCellControl);
        }
        return;
    }
    if (pointer.leftUp && currentTool == DrawingTool::LINE) {
        if (!targetCellControlPool.empty() && lineStartCell >= 0) {
            lineEndCell = targetCenterCellControl;
            BeginStroke(text.Get(EditorMsg::LabelLine));
            DrawCell();
            EndStroke();
            DisplaySet();
        }
        lineStartCell = -1;
        lineEndCell = -1;
        return;
    }
    if (leftHeld && pointer.overGrid) {
        if (currentTool == DrawingTool::LINE) {
            return;
        }
        lineStartCell = -1;
        lineEndCell = -1;
        if (currentTool == DrawingTool::COPY || pointer.shift) {
            CopyCell(targetCenterCellControl);
        } else {
            if (!openStroke_) {
                BeginStroke(text.Get(currentTool == DrawingTool::BUCKET ? EditorMsg::LabelBucket
                                                                        : EditorMsg::LabelPen));
            }
            DrawCell();
            DisplaySet();
        }
    } else if (pointer.rightHeld && pointer.overGrid) {
        if (!openStroke_) {
            BeginStroke(text.Get(EditorMsg::LabelDelete));
        }
        EraseCell();
        DisplaySet();
    }
}

void EditorManager::RecordEdit(int cell, const std::string& before, const std::string& after) {
    if (before == after || !openStroke_) {
        return;
    }
    EditorChange::CellEdit edit;
    edit.cell = cell;
    std::copy_n(before.begin(), std::min<std::size_t>(before.size(), 7), edit.before.begin());
    std::copy_n(after.begin(), std::min<std::size_t>(after.size(), 7), edit.after.begin());
    openStroke_->cells.push_back(edit);
}

void EditorManager::DrawCell() {
    if (currentTool == DrawingTool::COPY) {
        return;
    }
    bool any = false;
    for (const int t : targetCellControlPool) {
        if (t < 0 || static_cast<std::size_t>(t) >= cellControlPool.size()) {
            continue;
        }
        CellControl_Editor probe = cellControlPool[static_cast<std::size_t>(t)];
        probe.BubbleOn = true;
        probe.colorNumber = {colorNumber_0, colorNumber_1};
        probe.specialBubbleNumber = {specialNumber_0, specialNumber_1};
        any = true;
        CellControl_Editor& cell = cellControlPool[static_cast<std::size_t>(t)];
        // Undo keeps the codes as a file keeps them, so a special's stored colour survives.
        const std::string before = cell.FileCode();
        const std::string after = probe.FileCode();
        cell.BubbleOn = true;
        cell.colorNumber = probe.colorNumber;
        cell.specialBubbleNumber = probe.specialBubbleNumber;
        cell.CellSet(resources);
        cell.cursorShown = true;
        cellData[static_cast<std::size_t>(t)] = cell.GetCellData();
        RecordEdit(t, before, after);
    }
    if (any) {
        MarkEdited();
    }
}

void EditorManager::EraseCell() {
    if (currentTool == DrawingTool::COPY) {
        return;
    }
    bool any = false;
    for (const int t : targetCellControlPool) {
        if (t < 0 || static_cast<std::size_t>(t) >= cellControlPool.size()) {
            continue;
        }
        SetCell(t, "X-1-10x");
        cellControlPool[static_cast<std::size_t>(t)].cursorShown = true;
        any = true;
    }
    if (any) {
        MarkEdited();
    }
}

void EditorManager::SetCell(int cell, std::string_view code) {
    if (cell < 0 || static_cast<std::size_t>(cell) >= cellControlPool.size()) {
        return;
    }
    const auto index = static_cast<std::size_t>(cell);
    if (cellData.size() < cellControlPool.size()) {
        cellData.resize(cellControlPool.size(), "X-1-10x");
    }
    CellControl_Editor& target = cellControlPool[index];
    const std::string before = target.FileCode();
    target.ReadCode(code);
    target.CellSet(resources);
    const std::string after = target.FileCode();
    cellData[index] = target.GetCellData();
    RecordEdit(cell, before, after);
}

}  // namespace orbalune
