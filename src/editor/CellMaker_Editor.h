#pragma once

#include <string>
#include <vector>

#include "common/CodeManager.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"
#include "engine/Vec2.h"

namespace orbalune {

class EditorManager;

// A row number beside the grid.
struct RowLabel {
    int row = 0;
    engine::Vec2 position{};  // in the row-label container's space
};

// Builds the editor grid and carries out the grid operations. A grid of more than syncLoadMax
// cells is built over several frames, syncLines rows a frame, with its progress in
// loadingPercent.
class CellMaker_Editor {
public:
    ORB_LOG_CLASS(CellMaker_Editor);

    static constexpr int kMinSize = 2;
    static constexpr int kMaxSize = 256;
    // Radius of a cell's hit circle: neighbouring circles touch.
    static constexpr float kCellRadius = 0.5f;

    explicit CellMaker_Editor(EditorManager& manager) : manager_(manager) {}
    ~CellMaker_Editor();
    CellMaker_Editor(const CellMaker_Editor&) = delete;
    CellMaker_Editor& operator=(const CellMaker_Editor&) = delete;
    CellMaker_Editor(CellMaker_Editor&&) = delete;
    CellMaker_Editor& operator=(CellMaker_Editor&&) = delete;

    // --- settings ---
    float lineHeight = 0.866f;
    int syncLoadMax = 1000;
    int syncLines = 10;
    float loadStep1 = 0.1f;
    float loadStep2 = 0.1f;
    float loadStep3 = 0.8f;
    engine::Vec2 cellBoxPosition{-0.25f, 9.5f};
    engine::Vec2 cellBoxPositionEven{0.25f, 9.5f};
    bool showLog = false;

    // --- state ---
    int cellNumbering = 0;
    bool isLoading = false;
    bool isAsync = false;
    float loadingPercent = 0.0f;
    std::vector<RowLabel> rowLabels;
    // Where the cell container and the row-label container sit in the world.
    engine::Vec2 containerPosition{};

    // Starts building a gridX x gridY grid of empty cells; a running build is stopped.
    void CreateGrid(int gridX, int gridY);
    // Builds at once, whatever the size (undo, recovery and the headless editor's resize go
    // through the same cells as a timed build).
    void CreateGridNow(int gridX, int gridY);

    // direction 0 left, 1 right, 2 top, 3 bottom.
    void AddGrid(int direction, int size);
    void DeleteGrid(int direction, int size);
    void MoveGrid(int direction, int size);

    void CameraSet(int gridX);
    // Appends (newIndex -1) or inserts a cell at local position (x, y).
    void CreateCell(float x, float y, bool isLocalPosition, int newIndex);
    void CreateRowNum(int gridX, int index, int newIndex);
    void AddCells(int direction, int size);
    void RemoveCells(int direction, int size);

    // Local position of cell (row, column) in a grid gridX wide.
    [[nodiscard]] engine::Vec2 CellPosition(int row, int column, int gridX) const;
    // The cell whose hit circle overlaps a circle of `radius` at a world point (the nearest when
    // several do), or -1.
    [[nodiscard]] int CellAt(engine::Vec2 world, float radius) const;
    // Every cell a ray from `from` towards `to`, as long as their distance, passes through, in
    // order, each once.
    void CellsAlong(engine::Vec2 from, engine::Vec2 to, std::vector<int>& out) const;
    // World position of a cell's centre.
    [[nodiscard]] engine::Vec2 CellWorld(int cell) const;
    // Gives every cell its row-major number, position and neighbours again.
    void Renumber();

private:
    engine::Sequence CreateGridSequence(int gridX, int gridY);
    void BeginGrid(int gridX);
    void BuildRow(int row, int gridX);
    void FinishGrid(int gridX, int gridY);
    [[nodiscard]] bool ShiftAllowed(int size) const;
    [[nodiscard]] int Width() const;

    EditorManager& manager_;
    engine::SequenceHandle build_;
};

}  // namespace orbalune
