/*
 * Keeps a list of changes with a position that splits done steps from undone ones; Undo and Redo
 * only move that position and hand back the step for the caller to apply. Push cuts off the undone
 * tail, appends, then trims the front to the caps, adjusting the byte total and saved position as
 * steps go.
 */
#include "editor/EditorHistory.h"

namespace orbalune {

namespace {

std::size_t GridBytes(const std::optional<GridSnapshot>& grid) {
    if (!grid) {
        return 0;
    }
    return sizeof(GridSnapshot) + grid->cellData.size() * sizeof(std::string);
}

}  // namespace

bool EditorChange::Empty() const {
    return cells.empty() && !gridBefore && !gridAfter && !valuesBefore && !valuesAfter;
}

std::size_t EditorChange::Bytes() const {
    return sizeof(EditorChange) + label.size() + cells.size() * sizeof(CellEdit) +
           GridBytes(gridBefore) + GridBytes(gridAfter) +
           (valuesBefore ? sizeof(EditorValues) : 0) + (valuesAfter ? sizeof(EditorValues) : 0);
}

void EditorHistory::Push(EditorChange change) {
    if (change.Empty()) {
        return;
    }
    while (steps_.size() > position_) {
        bytes_ -= steps_.back().Bytes();
        steps_.pop_back();
    }
    if (savedAt_ > static_cast<std::ptrdiff_t>(position_)) {
        savedAt_ = -1;  // the saved state was undone and is now dropped
    }
    bytes_ += change.Bytes();
    steps_.push_back(std::move(change));
    ++position_;
    // The oldest steps go first, one at a time, but the newest always stays.
    while (steps_.size() > 1 && (steps_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
        bytes_ -= steps_.front().Bytes();
        steps_.pop_front();
        --position_;
        // Dropping the front shifts every index down by one: a saved position of 3 becomes 2,
        // while 0 becomes -1, its state having come before the dropped step.
        savedAt_ = savedAt_ > 0 ? savedAt_ - 1 : -1;
    }
}

const EditorChange* EditorHistory::Undo() {
    if (position_ == 0) {
        return nullptr;
    }
    --position_;
    // The pointer leads into the list, so a later Push or Clear can end its life.
    return &steps_[position_];
}

const EditorChange* EditorHistory::Redo() {
    if (position_ >= steps_.size()) {
        return nullptr;
    }
    return &steps_[position_++];
}

void EditorHistory::Clear() {
    steps_.clear();
    position_ = 0;
    savedAt_ = 0;
    bytes_ = 0;
}

}  // namespace orbalune
