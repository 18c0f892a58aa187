#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"
#include "editor/CellControl_Editor.h"
#include "editor/CellMaker_Editor.h"
#include "editor/DrawingTool.h"
#include "editor/EditorHistory.h"
#include "editor/EditorText.h"
#include "editor/EditorValues.h"
#include "editor/InsertDeleteTool.h"
#include "editor/MoveTool.h"
#include "editor/PrintLog.h"
#include "editor/ResourceManager_Editor.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"
#include "engine/Vec2.h"
#include "engine/input/Key.h"
#include "engine/scene/Color.h"
#include "level/LevelProblem.h"
#include "level/LevelRow.h"

namespace orbalune::engine {
class Runtime;
}

namespace orbalune {

// The editor's question and help windows; at most one is open.
enum class EditorPopup { None, SaveQuestion, TestQuestion, GridQuestion, Help, Recover };

// The text fields of the editor screen, for the keyboard focus.
enum class EditorField {
    None,
    Value0,  // Value0 + i: level-value field i
    Value11 = Value0 + EditorValues::kFieldCount - 1,
    GridWidth,
    GridHeight,
    TargetLevel,
    InsertCount,
    MoveCount,
    LastLevel,
};

// What the mouse does this frame, in world units; the screen fills it (or a script).
struct EditorPointer {
    engine::Vec2 world{};
    bool overGrid = false;  // not over a panel
    bool leftDown = false;  // went down this frame
    bool leftHeld = false;
    bool leftUp = false;  // released this frame
    bool rightHeld = false;
    bool shift = false;
    bool control = false;
    float wheel = 0.0f;  // +1 a step forward
};

// Where the game scene for test play comes from: the program that hosts the editor loads it
// and says when it is up; the editor knows nothing of the game.
class IEditorTestHost {
public:
    virtual ~IEditorTestHost() = default;
    // Starts loading the game scene; false when it cannot.
    virtual bool BeginLoadGame() = 0;
    // The scene is up and playing.
    [[nodiscard]] virtual bool GameLoaded() const = 0;
};

// One problem of the level as it stands, for the problems panel: `refused` when a save would
// refuse it.
struct EditorProblem {
    std::string text;
    bool refused = false;
};

// The level editor: the grid and its tools, the palette, the level's values, saving and
// loading, the summary and test play. Runs headless; the editor screen shows its state and
// feeds it input, and `orbalune edit` drives it from a script.
class EditorManager {
public:
    ORB_LOG_CLASS(EditorManager);

    static constexpr int kCursorPoints = 19;
    static constexpr int centerCursorIndex = 14;
    static constexpr int kSpecial0Toggles = 7;   // none, then 0 to 5
    static constexpr int kSpecial1Toggles = 23;  // none, 0-4, counter, 14-29
    static constexpr int kCounterToggle = 6;
    static constexpr double kAutosaveSeconds = 30.0;
    static constexpr double kProblemsInterval = 0.25;
    static constexpr engine::Color kLabelYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::Color kLabelGreen{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color kLabelWhite{1.0f, 1.0f, 1.0f, 1.0f};

    // `levelRoot` holds "LevelData/"; `resourcesLevelFolder` is where CopyToResources copies.
    EditorManager(engine::Runtime& runtime, std::filesystem::path levelRoot,
                  std::filesystem::path resourcesLevelFolder);
    ~EditorManager();
    EditorManager(const EditorManager&) = delete;
    EditorManager& operator=(const EditorManager&) = delete;
    EditorManager(EditorManager&&) = delete;
    EditorManager& operator=(EditorManager&&) = delete;

    // --- parts ---
    CellMaker_Editor cellMaker{*this};
    InsertDeleteTool insertDeleteTool;
    MoveTool moveTool;
    PrintLog printLog;
    ResourceManager_Editor resources;
    EditorHistory history;
    EditorText text;
    IEditorTestHost* testHost = nullptr;

    // --- grid ---
    int gridSizeX = 11;
    int gridSizeY = 90;
    std::vector<CellControl_Editor> cellControlPool;
    std::vector<std::string> cellData;
    std::vector<int> targetCellControlPool;
    int targetCenterCellControl = -1;
    int lineStartCell = -1;
    int lineEndCell = -1;

    // --- brush ---
    int colorNumber_0 = 0;
    int colorNumber_1 = -1;
    int specialNumber_0 = -1;
    int specialNumber_1 = -1;
    std::array<engine::Vec2, kCursorPoints> cursorOffsets{};
    std::array<bool, kCursorPoints> cursorToggle{};
    std::array<bool, kCursorPoints> cursorOn{};
    int currentCursorCount = 1;
    engine::Vec2 pointerWorld{};

    // --- palette (the toggles' state; -1: none on) ---
    int colorToggle0 = 0;
    std::array<bool, 6> colorSelectable0{true, true, true, true, true, true};
    int colorToggle1 = -1;
    std::array<bool, 6> colorSelectable1{true, true, true, true, true, true};
    bool secondColorBoxShown = false;
    int special0Toggle = 0;
    int special1Toggle = 0;
    bool special1BoxShown = true;
    int currentSpecialBubbles = 0;
    std::array<bool, 2> groupTab{true, false};
    int countBubbleCount = 1;
    // The brush preview: four layers and the counter's text.
    CellLook preview;
    std::string previewCount;
    // [0] total, [1] plain, [2] special, [3..8] colours 0 to 5.
    std::array<int, 9> displayCount{};
    std::string tooltip;
    engine::Vec2 tooltipPosition{-200.0f, 2000.0f};

    // --- level values ---
    EditorValues values;
    int level = 1;
    std::vector<LevelRow> levelData;
    std::string gridWidthField;
    std::string gridHeightField;
    std::string targetLevelField;
    std::string lastLevelField;
    int lastLevel = 0;
    // Grid-size presets: 0 is 11 x 90, 1 is 21 x 90, 2 is 100 x 100, 3 custom.
    std::array<bool, 4> presetToggle{};
    bool tutorialSwitch = false;
    std::array<bool, 3> screenModeToggle{true, false, false};

    // --- state ---
    DrawingTool currentTool = DrawingTool::PEN;
    bool levelEdit = false;
    bool isPopupOn = false;
    bool isManualChanged = false;
    bool isLoadScene = false;
    bool started = false;
    EditorPopup popup = EditorPopup::None;
    bool askNextLoad = false;  // the save question's remembered direction
    EditorField focused = EditorField::None;
    engine::Color levelLabelColor = kLabelYellow;
    std::string levelLabel;
    std::string versionLabel;
    // Objects hidden during test play are the whole editor screen: it shows while this is false.
    bool hiddenForTest = false;

    // --- view ---
    float cameraSize = 10.0f;
    float cameraPosX = -4.5f;
    float cameraPosY = 2.0f;
    float cameraPosXInit = -4.5f;
    float cameraPosYInit = 2.0f;
    float horizontalScroll = 0.5f;
    float verticalScroll = 0.0f;

    // --- problems panel ---
    std::vector<EditorProblem> problems;

    // ------------------------------------------------------------------ start and frames
    // The start sequence: builds nothing until the first level is loaded at its size.
    void Start();
    // One frame: the view, the targeting and the mouse, the log line, autosave. Keys come
    // through OnKeyDown.
    void Update(const EditorPointer& pointer);
    void OnKeyDown(engine::Key key, engine::KeyModifiers modifiers);
    // The grid builder or a rebuild, a scene load or test play is running.
    [[nodiscard]] bool Busy() const;

    // ------------------------------------------------------------------ grid and tools
    void SelectTool(DrawingTool newTool);
    void GridChangeAsk();
    void GridChange();
    void GridPreset1(bool isOn);
    void GridPreset2(bool isOn);
    void GridPreset3(bool isOn);
    void GridCustomChanged();
    void GridInfoReload();
    void Reload();
    void AllCellSet();
    void CursorToggleCheck();
    void ShowHelp();
    void TogglePopup(bool setPopup);
    void IgnoreEdit();
    void DebugLog(const std::string& message, engine::Color color, bool isLoading = false);
    void TargetCellCheck(const EditorPointer& pointer);
    void DrawCell();
    void EraseCell();
    // Sets one cell's code in the buffer and redraws it, recording it in the open stroke.
    void SetCell(int cell, std::string_view code);
    // The view from the scroll values.
    void UpdateView();

    // ------------------------------------------------------------------ palette
    void CellValueSet();
    void CopyCell(int cell);
    void CountBubbleCountControl(int num);
    void CheckSpecialBubbles();
    void SetSpecialBubblesIndex(int index);
    void ToggleSpecialBubbles(bool isOn);
    void SpecialBubblesOn(int index);
    void CursorSet();
    void DisplaySet();
    void OnPointerEnter(std::string_view hover);
    void OnPointerExit();
    // The palette's toggles as a click sets them, then CellValueSet.
    void SetColorToggle0(int color);
    void SetColorToggle1(int color);
    void SetSpecial0Toggle(int toggle);
    void SetSpecial1Toggle(int toggle);
    // The special number a layer-1 toggle carries (the counter carries 5).
    [[nodiscard]] static int Special1Number(int toggle);
    // Whether a layer-1 toggle is shown with the current group.
    [[nodiscard]] bool Special1Visible(int toggle) const;

    // ------------------------------------------------------------------ values, save, load
    bool DataSave();
    void LoadData();
    void LevelSet();
    void TargetLevelLoad();
    void PreviousLevelLoad();
    void NextLevelLoad();
    void AskSave(bool nextLoad);
    void Ask(bool YN);
    void DataClear();
    void LevelClear();
    void ItemSet();
    void RewardItemDataSet();
    void RewardItemClear();
    void DrifficultySet();
    void SequenceBubbleAdd(int num);
    void SequenceBubbleDelete();
    void SequenceBubbleClear();
    // A value field edited by hand (one undo step).
    void SetField(int index, std::string_view textValue);
    void SetBooster(int index, bool on);
    void SetReward(int index, bool on);
    void SetDifficulty(int index);
    void SetMission(int index);
    // The 20 columns and their texts as a save writes them now.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> SaveRow() const;
    // The first save check that fails, as its message; empty when a save may go on.
    [[nodiscard]] std::optional<EditorMsg> SaveRefusal() const;
    [[nodiscard]] std::filesystem::path LevelPath(int levelNumber) const;
    [[nodiscard]] std::filesystem::path AutosavePath(int levelNumber) const;
    // Writes the side file when there are changes it does not hold yet.
    void Autosave();
    // The recovery window's answer.
    void Recover(bool restore);
    // Refreshes the problems panel.
    void CheckProblems();

    // ------------------------------------------------------------------ summary
    bool SaveLevelSummary(bool summaryEditor);
    void SetLastLevel();
    bool CopyToResources(std::string fileName);

    // ------------------------------------------------------------------ test play
    void GoToTest();
    void TestMode();
    void ActivateTestMode(bool isGame);
    void ToggleScreenMode(int toggle, bool isOn);
    // The game scene came back (Escape there).
    void TestEnded();
    // The test question's answer: save first (and stay when that fails) or drop the changes.
    void AskTest(bool save);
    // The grid question's answer: rebuild at the typed size, or keep the grid.
    void AskGrid(bool change);

    // ------------------------------------------------------------------ undo
    void UndoStep();
    void RedoStep();
    // Opens a stroke: every SetCell until EndStroke is one step.
    void BeginStroke(std::string label);
    void EndStroke();
    // Records the grid before an operation and pushes the step after it.
    void BeginGridChange();
    void EndGridChange(std::string label);
    void BeginValuesChange();
    void EndValuesChange(std::string label);
    // Puts a grid back at once (undo, redo, recovery).
    void ApplyGrid(const GridSnapshot& grid);
    [[nodiscard]] GridSnapshot Snapshot() const;

    [[nodiscard]] const std::filesystem::path& levelRoot() const { return levelRoot_; }
    [[nodiscard]] engine::Runtime& runtime() { return runtime_; }
    [[nodiscard]] double Now() const;
    // Marks the level changed (label yellow).
    void MarkEdited();

private:
    engine::Sequence StartSequence();
    engine::Sequence GridChangeSequence();
    engine::Sequence LoadSceneSequence();
    void AfterLoadingField();
    void ApplyCells(const std::vector<std::string_view>& codes);
    void ApplyValuesFromRow(const LevelRow& row);
    void GoAfterAsk();
    void RefreshEditedFromHistory();
    void HandleMouse(const EditorPointer& pointer);
    void HandleWheel(float wheel, bool control);
    // Adds a cell's change to the open stroke (nothing when unchanged or no stroke is open).
    void RecordEdit(int cell, const std::string& before, const std::string& after);
    // palette/values helpers
    // Runs one change of the values as an undo step, or inside the step already open.
    void ValuesStep(std::string label, const std::function<void()>& change);

    engine::Runtime& runtime_;
    std::filesystem::path levelRoot_;
    std::filesystem::path resourcesLevelFolder_;
    engine::SequenceHandle startSeq_;
    engine::SequenceHandle gridChangeSeq_;
    engine::SequenceHandle loadSceneSeq_;
    std::optional<EditorChange> openStroke_;
    std::optional<GridSnapshot> gridBefore_;
    std::optional<EditorValues> valuesBefore_;
    int stepsSinceAutosave_ = 0;
    bool autosaveDirty_ = false;
    double lastAutosave_ = 0.0;
    bool problemsDirty_ = true;
    double lastProblemsCheck_ = -1.0;
    // The level whose file exists but could not be read (-1: none); its save keeps the file.
    int unreadableLevel_ = -1;
    int lastGridPercent_ = -1;
    bool leftWasHeld_ = false;
    bool rightWasHeld_ = false;
};

}  // namespace orbalune
