#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorValues.h"

namespace orbalune {

// The whole grid: its size and its cell buffer.
struct GridSnapshot {
    int gridX = 0;
    int gridY = 0;
    std::vector<std::string> cellData;
};

// One undoable change: what it replaced and what it put there. A paint stroke or a fill keeps
// the codes of the cells it touched; a grid operation the grid before and after; a value
// change the values before and after.
struct EditorChange {
    struct CellEdit {
        int cell = 0;
        std::array<char, 7> before{};
        std::array<char, 7> after{};
    };
    std::string label;
    std::vector<CellEdit> cells;
    std::optional<GridSnapshot> gridBefore;
    std::optional<GridSnapshot> gridAfter;
    std::optional<EditorValues> valuesBefore;
    std::optional<EditorValues> valuesAfter;

    [[nodiscard]] bool Empty() const;
    [[nodiscard]] std::size_t Bytes() const;
};

// Undo and redo: a capped list of changes. A change made after some undos drops the undone
// ones. `savedAt` is the position that matches the file on disk, so undoing back to it clears
// the edited marker.
class EditorHistory {
public:
    static constexpr std::size_t kMaxSteps = 256;
    static constexpr std::size_t kMaxBytes = std::size_t{96} << 20U;

    void Push(EditorChange change);
    // The change to undo or redo and the position moved, or nothing.
    const EditorChange* Undo();
    const EditorChange* Redo();
    void Clear();
    void MarkSaved() { savedAt_ = static_cast<std::ptrdiff_t>(position_); }
    [[nodiscard]] bool AtSaved() const {
        return savedAt_ == static_cast<std::ptrdiff_t>(position_);
    }
    [[nodiscard]] std::size_t UndoCount() const { return position_; }
    [[nodiscard]] std::size_t RedoCount() const { return steps_.size() - position_; }
    [[nodiscard]] std::size_t Bytes() const { return bytes_; }

private:
    std::deque<EditorChange> steps_;
    std::size_t position_ = 0;    // steps before this are done
    std::ptrdiff_t savedAt_ = 0;  // -1: the saved state is no longer reachable
    std::size_t bytes_ = 0;
};

}  // namespace orbalune
