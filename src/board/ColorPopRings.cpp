/*
 * Keeps the rings as slices of one flat cell array, which is why Add takes them in ascending order
 * and Ring can return a view without copying.
 */
#include "board/ColorPopRings.h"

namespace orbalune {

void ColorPopRings::Reserve(std::size_t cellCount) {
    if (cells_.capacity() < cellCount) {
        cells_.reserve(cellCount);
    }
    // One ring per cell at most, plus the opening ring of an expansion that finds nothing.
    if (starts_.capacity() < cellCount + 1) {
        starts_.reserve(cellCount + 1);
    }
}

void ColorPopRings::Clear() {
    cells_.clear();
    starts_.clear();
}

bool ColorPopRings::Add(int k, CellControl* cell) {
    // Refusing at capacity keeps push_back from moving the array, so spans handed out earlier stay
    // valid during adds.
    if (cells_.size() == cells_.capacity()) {
        return false;
    }
    const int last = RingCount() - 1;
    if (k == last + 1) {
        starts_.push_back(static_cast<int>(cells_.size()));
    } else if (k != last) {
        return false;
    }
    cells_.push_back(cell);
    return true;
}

std::span<CellControl* const> ColorPopRings::Ring(int k) const {
    if (k < 0 || k >= RingCount()) {
        return {};
    }
    const auto begin = static_cast<std::size_t>(starts_[static_cast<std::size_t>(k)]);
    // A ring ends where the next one starts, and the last at the cell count. With starts 0, 1, 4
    // and 6 cells, ring 1 is cells 1 to 3.
    const std::size_t end = k + 1 < RingCount()
                                ? static_cast<std::size_t>(starts_[static_cast<std::size_t>(k) + 1])
                                : cells_.size();
    return std::span<CellControl* const>(cells_).subspan(begin, end - begin);
}

}  // namespace orbalune
