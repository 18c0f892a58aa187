/*
 * Lays out the editor's staggered bubble grid, finds the cells under a point or a line, and
 * resizes or shifts the grid. A build clears the manager's cell pool, appends cells row by row,
 * then records the new size, numbers the cells and fills cellData with empty codes; CreateGrid may
 * spread this over frames, CreateGridNow does it in one call. The grid operations change cellData,
 * the row-major list of cell codes, then lay the cells out again if the size changed, and call
 * Reload. Both size fields must be set before Renumber, which reads them.
 */
#include "editor/CellMaker_Editor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/EditorManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace orbalune {

namespace {

constexpr std::string_view kEmptyCode = "X-1-10x";

std::string SizeRangeText(const EditorManager& m) {
    return m.text.Get(EditorMsg::SizeRange, {std::to_string(CellMaker_Editor::kMinSize),
                                             std::to_string(CellMaker_Editor::kMaxSize)});
}

// Every row laid into a grid `newWidth` wide: columns from `skip` on, as many as both widths
// hold; new columns are empty.
std::vector<std::string> Rewidth(std::vector<std::string>& data, int width, int height,
                                 int newWidth, int skip) {
    const auto w = static_cast<std::size_t>(width);
    const auto nw = static_cast<std::size_t>(newWidth);
    // skip must not exceed width, or the unsigned subtraction wraps. Deleting 3 columns on the
    // left of 10 gives nw 7 and skip 3, so 7 are kept and old column 3 becomes column 0.
    const std::size_t kept = std::min(w - static_cast<std::size_t>(skip), nw);
    std::vector<std::string> next(nw * static_cast<std::size_t>(height), std::string(kEmptyCode));
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        for (std::size_t column = 0; column < kept; ++column) {
            // The codes are moved out, so data holds spent strings afterwards and the caller must
            // replace it with the result.
            next[row * nw + column] =
                std::move(data[row * w + column + static_cast<std::size_t>(skip)]);
        }
    }
    return next;
}

// The buffer shifted by `size` towards a side (0 left, 1 right, 2 up, 3 down) in a grid
// `width` wide; what moves in is empty.
std::vector<std::string> Shifted(const std::vector<std::string>& data, int width, int direction,
                                 int size) {
    const auto count = static_cast<long>(data.size());
    const long w = width;
    std::vector<std::string> next(data.size(), std::string(kEmptyCode));
    for (long i = 0; i < count; ++i) {
        const long column = i % w;
        long from = -1;
        switch (direction) {
            case 0:
                // The column test stops a row from drawing on the next one: in a grid 4 wide moved
                // left by 1, cell 3 would otherwise take cell 4, the first of the row below.
                from = column + size < w ? i + size : -1;
                break;
            case 1:
                from = column - size >= 0 ? i - size : -1;
                break;
            case 2:
                // Whole rows keep the column, so the range test below is enough for up and down; a
                // size of the full height or more leaves everything empty.
                from = i + static_cast<long>(size) * w;
                break;
            default:
                from = i - static_cast<long>(size) * w;
                break;
        }
        if (from >= 0 && from < count) {
            next[static_cast<std::size_t>(i)] = data[static_cast<std::size_t>(from)];
        }
    }
    return next;
}

}  // namespace

// A suspended build would resume on a destroyed object, so the sequences started with this one as
// owner are stopped first.
CellMaker_Editor::~CellMaker_Editor() {
    manager_.runtime().sequences().StopAll(this);
}

// Never 0, because Shifted takes the remainder by this width.
int CellMaker_Editor::Width() const {
    return std::max(manager_.gridSizeX, 1);
}

// Odd rows sit half a cell to the right. In a grid 11 wide half is 5, so column 0 is at x -5 in
// row 0 and -4.5 in row 1; y falls by lineHeight per row.
engine::Vec2 CellMaker_Editor::CellPosition(int row, int column, int gridX) const {
    const int half = gridX / 2;  // the centre column, as the grid is built
    const float x = static_cast<float>(column - half) + ((row % 2) != 0 ? 0.5f : 0.0f);
    return {x, -lineHeight * static_cast<float>(row)};
}

engine::Vec2 CellMaker_Editor::CellWorld(int cell) const {
    const auto& pool = manager_.cellControlPool;
    if (cell < 0 || static_cast<std::size_t>(cell) >= pool.size()) {
        return containerPosition;
    }
    return containerPosition + pool[static_cast<std::size_t>(cell)].position;
}

void CellMaker_Editor::CreateGrid(int gridX, int gridY) {
    manager_.runtime().sequences().StopSequence(build_);
    build_ = manager_.runtime().sequences().StartSequence(this, CreateGridSequence(gridX, gridY));
}

void CellMaker_Editor::CreateGridNow(int gridX, int gridY) {
    manager_.runtime().sequences().StopSequence(build_);
    isLoading = true;
    cellNumbering = 0;
    BeginGrid(gridX);
    manager_.cellControlPool.reserve(static_cast<std::size_t>(gridX) *
                                     static_cast<std::size_t>(gridY));
    for (int row = 0; row < gridY; ++row) {
        BuildRow(row, gridX);
    }
    FinishGrid(gridX, gridY);
}

// The target list, its centre and the line ends are cell numbers of the old grid, so they are
// dropped together with the pool. CameraSet also zeroes containerPosition, which FinishGrid sets
// again.
void CellMaker_Editor::BeginGrid(int gridX) {
    CameraSet(gridX);
    manager_.cellControlPool.clear();
    rowLabels.clear();
    manager_.targetCellControlPool.clear();
    manager_.targetCenterCellControl = -1;
    manager_.lineStartCell = -1;
    manager_.lineEndCell = -1;
}

void CellMaker_Editor::BuildRow(int row, int gridX) {
    for (int column = 0; column < gridX; ++column) {
        // gridX is passed in because the manager's gridSizeX keeps the old width until FinishGrid.
        const engine::Vec2 p = CellPosition(row, column, gridX);
        CreateCell(p.x, p.y, true, -1);
    }
}

void CellMaker_Editor::FinishGrid(int gridX, int gridY) {
    manager_.gridSizeX = gridX;
    manager_.gridSizeY = gridY;
    for (int row = 0; row < gridY; ++row) {
        CreateRowNum(gridX, row, -1);
    }
    containerPosition = (gridX % 2) != 0 ? cellBoxPosition : cellBoxPositionEven;
    Renumber();
    manager_.cellData.assign(manager_.cellControlPool.size(), std::string(kEmptyCode));
    for (auto& cell : manager_.cellControlPool) {
        cell.CellSet(manager_.resources);
    }
    manager_.UpdateView();
    loadingPercent = 1.0f;
    isLoading = false;
}

// Only a grid above syncLoadMax waits between steps: with 1000, 25 x 40 runs straight through and
// 32 x 32 is spread over frames.
engine::Sequence CellMaker_Editor::CreateGridSequence(int gridX, int gridY) {
    isLoading = true;
    loadingPercent = 0.0f;
    cellNumbering = 0;
    isAsync = static_cast<long>(gridX) * gridY > syncLoadMax;
    engine::Log::Info(ORB_PREFIX() + std::to_string(gridX) + " x " + std::to_string(gridY));
    if (isAsync) {
        co_await engine::NextFrame();
    }
    BeginGrid(gridX);
    if (isAsync) {
        loadingPercent = loadStep1;
        co_await engine::NextFrame();
    }
    if (isAsync) {
        loadingPercent = loadStep1 + loadStep2;
        co_await engine::NextFrame();
    }
    manager_.cellControlPool.reserve(static_cast<std::size_t>(gridX) *
                                     static_cast<std::size_t>(gridY));
    const int pairs = gridY / 2;
    // Rows are built in pairs, syncLines / 2 pairs a frame; the minimum of 1 keeps the remainder
    // below from dividing by 0.
    const int pairsPerFrame = std::max(syncLines / 2, 1);
    for (int j = 0; j < pairs; ++j) {
        if (isAsync && j % pairsPerFrame == 0) {
            // With the default steps, 100 rows make 50 pairs, and at j = 25 the progress is 0.1 +
            // 0.1 + 0.8 * 25 / 50 = 0.6.
            loadingPercent =
                std::min(loadStep1 + loadStep2 +
                             loadStep3 * static_cast<float>(j) / static_cast<float>(pairs),
                         1.0f);
            co_await engine::NextFrame();
        }
        BuildRow(2 * j, gridX);
        BuildRow(2 * j + 1, gridX);
    }
    if (gridY % 2 != 0) {
        if (isAsync) {
            co_await engine::NextFrame();
        }
        BuildRow(gridY - 1, gridX);
    }
    if (isAsync) {
        loadingPercent = 1.0f;
        co_await engine::NextFrame();
    }
    FinishGrid(gridX, gridY);
    if (isAsync) {
        // FinishGrid has just cleared the flag; raising it again keeps the finished grid reported
        // as loading for one more frame.
        isLoading = true;
        co_await engine::NextFrame();
        isLoading = false;
    }
}

// Up to 11 columns share a fixed view; wider grids scale it, so 20 columns give a size of 15, an x
// of -8 and an initial y of -1.2. verticalScroll then lowers y by 62 per unit.
void CellMaker_Editor::CameraSet(int gridX) {
    EditorManager& m = manager_;
    if (gridX <= 11) {
        m.cameraSize = 10.0f;
        m.cameraPosX = m.cameraPosXInit = -4.5f;
        m.cameraPosYInit = 2.0f;
    } else {
        const auto w = static_cast<float>(gridX);
        m.cameraSize = 0.5f * w + 5.0f;
        m.cameraPosX = m.cameraPosXInit = -0.2f * w - 4.0f;
        m.cameraPosYInit = -0.41f * w + 7.0f;
    }
    m.cameraPosY = m.cameraPosYInit - 62.0f * m.verticalScroll;
    containerPosition = {};
}

// Numbers come from a running counter, so they match the pool order only while cells are appended
// from 0; after an insert the following cells keep their old numbers until Renumber. A newIndex
// outside the pool appends.
void CellMaker_Editor::CreateCell(float x, float y, bool isLocalPosition, int newIndex) {
    auto& pool = manager_.cellControlPool;
    CellControl_Editor cell;
    cell.cellNumber = cellNumbering++;
    cell.position = isLocalPosition ? engine::Vec2{x, y} : engine::Vec2{x, y} - containerPosition;
    if (newIndex < 0 || static_cast<std::size_t>(newIndex) >= pool.size()) {
        pool.push_back(cell);
    } else {
        pool.insert(pool.begin() + newIndex, cell);
    }
}

void CellMaker_Editor::CreateRowNum(int gridX, int index, int newIndex) {
    RowLabel label;
    label.row = index;
    const float x = gridX < 12 ? -6.2f : -0.5f * static_cast<float>(gridX) - 1.5f;
    label.position = {x, -lineHeight * static_cast<float>(index)};
    if (newIndex < 0 || static_cast<std::size_t>(newIndex) >= rowLabels.size()) {
        rowLabels.push_back(label);
    } else {
        rowLabels.insert(rowLabels.begin() + newIndex, label);
    }
}

void CellMaker_Editor::Renumber() {
    EditorManager& m = manager_;
    const int w = m.gridSizeX;
    const int h = m.gridSizeY;
    auto& pool = m.cellControlPool;
    // Cells are kept or dropped by pool index, and only number, position and neighbours are
    // rewritten below. After a width change the colours and specials therefore sit at other rows
    // and columns than before, while cellData holds the right layout.
    pool.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row) {
        const bool odd = (row % 2) != 0;
        for (int column = 0; column < w; ++column) {
            const int index = row * w + column;
            CellControl_Editor& cell = pool[static_cast<std::size_t>(index)];
            cell.cellNumber = index;
            cell.position = CellPosition(row, column, w);
            auto at = [w, h](int r, int c) {
                return (r < 0 || r >= h || c < 0 || c >= w) ? -1 : r * w + c;
            };
            // Left, right, then the row above and the row below (left, right of each), as the
            // offsets (-1, 0), (1, 0), (-0.5, -0.866), (0.5, -0.866), (-0.5, 0.866), (0.5, 0.866).
            const int lowerLeft = odd ? column : column - 1;
            // Row + 1 lies at the lower y, so it supplies the -0.866 offsets and comes before row
            // - 1. In a grid 4 wide and at least 3 high, cell 6 (row 1, column 2) gets 5, 7, 10,
            // 11, 2, 3.
            cell.aroundCellControl = {at(row, column - 1),    at(row, column + 1),
                                      at(row + 1, lowerLeft), at(row + 1, lowerLeft + 1),
                                      at(row - 1, lowerLeft), at(row - 1, lowerLeft + 1)};
        }
    }
    cellNumbering = w * h;
    rowLabels.clear();
    for (int row = 0; row < h; ++row) {
        CreateRowNum(w, row, -1);
    }
    containerPosition = (w % 2) != 0 ? cellBoxPosition : cellBoxPositionEven;
}

int CellMaker_Editor::CellAt(engine::Vec2 world, float radius) const {
    const EditorManager& m = manager_;
    const int w = m.gridSizeX;
    const int h = m.gridSizeY;
    // While a timed build is filling the pool, its size can disagree with the recorded grid, and
    // an index found here could lie outside it.
    if (m.cellControlPool.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        return -1;
    }
    const engine::Vec2 local = world - containerPosition;
    const float rowF = -local.y / lineHeight;
    // Far or non-finite points are turned away before lround, whose result must fit an int.
    if (!std::isfinite(rowF) || !std::isfinite(local.x) || rowF < -2.0f ||
        rowF > static_cast<float>(h) + 2.0f) {
        return -1;
    }
    const int row0 = static_cast<int>(std::lround(rowF));
    const float reach = kCellRadius + radius;
    int best = -1;
    // Starting at reach squared lets one comparison test both the hit and the nearest. With radius
    // 0, the point midway between three touching cells is about 0.577 from each centre, beyond
    // 0.5, and gives -1.
    float bestDistance = reach * reach;
    for (int row = row0 - 1; row <= row0 + 1; ++row) {
        if (row < 0 || row >= h) {
            continue;
        }
        const float shift = (row % 2) != 0 ? 0.5f : 0.0f;
        const int half = w / 2;
        const float colF = local.x + static_cast<float>(half) - shift;
        if (colF < -2.0f || colF > static_cast<float>(w) + 2.0f) {
            continue;
        }
        const int col0 = static_cast<int>(std::lround(colF));
        for (int column = col0 - 1; column <= col0 + 1; ++column) {
            if (column < 0 || column >= w) {
                continue;
            }
            const engine::Vec2 d = local - CellPosition(row, column, w);
            const float distance = d.x * d.x + d.y * d.y;
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = row * w + column;
            }
        }
    }
    return best;
}

void CellMaker_Editor::CellsAlong(engine::Vec2 from, engine::Vec2 to, std::vector<int>& out) const {
    const engine::Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    constexpr float kStep = 0.05f;
    // Samples lie about 0.05 apart, a tenth of the hit radius; past a length of 1000 the cap of
    // 20000 steps widens the gaps. A non-finite length leaves just the two end points to test.
    const int steps = std::isfinite(length) ? std::min(static_cast<int>(length / kStep), 20000) : 0;
    // The list is not cleared, so cells already in it from an earlier call are skipped too, and
    // the first visit fixes the order.
    auto add = [&out](int cell) {
        if (cell >= 0 && std::find(out.begin(), out.end(), cell) == out.end()) {
            out.push_back(cell);
        }
    };
    for (int i = 0; i <= steps; ++i) {
        const float t = steps == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps);
        add(CellAt(from + d * t, 0.0f));
    }
    add(CellAt(to, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Grid operations

bool CellMaker_Editor::ShiftAllowed(int size) const {
    if (size < 1) {
        manager_.DebugLog(manager_.text.Get(EditorMsg::CountAtLeastOne), PrintLog::kYellow);
        return false;
    }
    return true;
}

// Codes pushed past an edge are lost, and a size as large as the grid's extent empties it. Each
// refusal comes before BeginGridChange, so no change is opened without its EndGridChange.
void CellMaker_Editor::MoveGrid(int direction, int size) {
    if (!ShiftAllowed(size) || direction < 0 || direction > 3 || manager_.Busy()) {
        return;
    }
    if (showLog) {
        engine::Log::Info(ORB_PREFIX() + "direction: " + std::to_string(direction) +
                          " / size: " + std::to_string(size));
    }
    manager_.BeginGridChange();
    manager_.cellData = Shifted(manager_.cellData, Width(), direction, size);
    manager_.Reload();
    manager_.MarkEdited();
    manager_.EndGridChange(manager_.text.Get(EditorMsg::LabelMove));
}

void CellMaker_Editor::AddGrid(int direction, int size) {
    if (size <= 0) {
        manager_.DebugLog(manager_.text.Get(EditorMsg::CountAtLeastOne), PrintLog::kYellow);
        return;
    }
    if (direction < 0 || direction > 3 || manager_.Busy()) {
        return;
    }
    const bool horizontal = direction <= 1;
    const long along = horizontal ? manager_.gridSizeX : manager_.gridSizeY;
    if (along + size > kMaxSize) {
        manager_.DebugLog(SizeRangeText(manager_), PrintLog::kRed);
        return;
    }
    if (showLog) {
        engine::Log::Info(ORB_PREFIX() + "direction: " + std::to_string(direction) +
                          " / size: " + std::to_string(size));
    }
    manager_.BeginGridChange();
    const int w = Width();
    const int h = manager_.gridSizeY;
    auto& data = manager_.cellData;
    data.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), std::string(kEmptyCode));
    if (horizontal) {
        // Each row grows at its end; a left insert then shifts everything right.
        const int nw = w + size;
        std::vector<std::string> next = Rewidth(data, w, h, nw, 0);
        data = std::move(next);
        manager_.gridSizeX = nw;
    } else {
        data.resize(data.size() + static_cast<std::size_t>(size) * static_cast<std::size_t>(w),
                    std::string(kEmptyCode));
        manager_.gridSizeY = h + size;
    }
    AddCells(direction, size);
    manager_.MarkEdited();
    if (direction == 0 || direction == 2) {
        // The new space is at the end; shifting moves it to the front.
        manager_.cellData = Shifted(manager_.cellData, Width(), direction == 0 ? 1 : 3, size);
    }
    manager_.Reload();
    manager_.DebugLog(
        manager_.text.Get(EditorMsg::SizeChanged,
                          {std::to_string(manager_.gridSizeX), std::to_string(manager_.gridSizeY)}),
        PrintLog::kGreen);
    manager_.EndGridChange(manager_.text.Get(EditorMsg::LabelInsert));
}

void CellMaker_Editor::DeleteGrid(int direction, int size) {
    if (size < 1) {
        manager_.DebugLog(manager_.text.Get(EditorMsg::CountAtLeastOne), PrintLog::kYellow);
        return;
    }
    if (direction < 0 || direction > 3 || manager_.Busy()) {
        return;
    }
    const bool horizontal = direction <= 1;
    const long along = horizontal ? manager_.gridSizeX : manager_.gridSizeY;
    // At least kMinSize must remain: 5 columns can lose 3 but not 4. This also keeps size below
    // the width, as Rewidth's skip requires.
    if (along - size < kMinSize) {
        manager_.DebugLog(SizeRangeText(manager_), PrintLog::kRed);
        return;
    }
    manager_.BeginGridChange();
    const int w = Width();
    const int h = manager_.gridSizeY;
    auto& data = manager_.cellData;
    data.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), std::string(kEmptyCode));
    if (horizontal) {
        // Deleting on the left drops the first columns, on the right the last.
        const int nw = w - size;
        std::vector<std::string> next = Rewidth(data, w, h, nw, direction == 0 ? size : 0);
        data = std::move(next);
        manager_.gridSizeX = nw;
    } else {
        const auto drop = static_cast<std::size_t>(size) * static_cast<std::size_t>(w);
        if (direction == 2) {
            data.erase(data.begin(), data.begin() + static_cast<long>(drop));
        } else {
            data.resize(data.size() - drop);
        }
        manager_.gridSizeY = h - size;
    }
    RemoveCells(direction, size);
    manager_.Reload();
    manager_.MarkEdited();
    manager_.DebugLog(
        manager_.text.Get(EditorMsg::SizeChanged,
                          {std::to_string(manager_.gridSizeX), std::to_string(manager_.gridSizeY)}),
        PrintLog::kGreen);
    manager_.EndGridChange(manager_.text.Get(EditorMsg::LabelDelete));
}

void CellMaker_Editor::AddCells(int /*direction*/, int /*size*/) {
    // Cells are values: the grid of the new size is laid out again, every cell at its place.
    Renumber();
    manager_.GridInfoReload();
}

// The pool gets shorter at its end whichever side was deleted; the side matters only for cellData,
// which is cut before this call.
void CellMaker_Editor::RemoveCells(int /*direction*/, int /*size*/) {
    Renumber();
    manager_.GridInfoReload();
}

}  // namespace orbalune
