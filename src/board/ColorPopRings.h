#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace orbalune {

class CellControl;

// The pop rings of a group collection: ring k holds the cells at distance k from the seed.
// A breadth-first collection only ever appends to the last ring or opens the next one, so all
// rings live in one flat array with a start offset per ring. Both arrays are sized to the cell
// count of the largest grid once, so no collection is cut short and none allocates.
class ColorPopRings {
public:
    // Makes room for a grid of this many cells; the only operation that allocates.
    void Reserve(std::size_t cellCount);
    [[nodiscard]] std::size_t Capacity() const { return cells_.capacity(); }

    // Empties every ring.
    void Clear();
    // Appends a cell to ring k, which must be the last ring or the one after it. Returns false
    // (and drops the cell) only when the rings are full, which a reserved grid never reaches.
    bool Add(int k, CellControl* cell);

    // Number of rings, the empty trailing ones not counted.
    [[nodiscard]] int RingCount() const { return static_cast<int>(starts_.size()); }
    // Ring k; empty for k at or past RingCount().
    [[nodiscard]] std::span<CellControl* const> Ring(int k) const;
    // Every collected cell in ring order.
    [[nodiscard]] std::span<CellControl* const> All() const { return cells_; }
    [[nodiscard]] int CellCount() const { return static_cast<int>(cells_.size()); }

private:
    std::vector<CellControl*> cells_;
    std::vector<int> starts_;  // first index in cells_ of each ring
};

}  // namespace orbalune
