#include <algorithm>

#include "board/BoardSpecials.h"
#include "board/CellControl.h"

namespace orbalune {

namespace S = BoardSpecials;

void CellControl::CounterCountDown() {
    const int overlay = specialBubbleNumber[1];
    if (!BubbleOn || !S::IsCounter(overlay)) {
        return;
    }
    if (overlay > S::kCounterFirst) {
        specialBubbleNumber[1] = overlay - 1;
    } else {
        // Run out: a colourless hard blocker that only falls.
        specialBubbleNumber[0] = S::kHardBlocker;
        specialBubbleNumber[1] = S::kNone;
        colorNumber[1] = -1;
    }
    CellSet();
}

void CellControl::CloudAloneCheck() {
    // The cloud list is the level's; a cell there may since hold a shot that is no cloud, and
    // that one hangs by the floating check alone.
    if (!BubbleOn || specialBubbleNumber[0] != S::kCloud) {
        return;
    }
    const bool touched = std::ranges::any_of(
        aroundCellControl, [](const CellControl* n) { return n != nullptr && n->BubbleOn; });
    if (!touched) {
        Drop();
    }
}

}  // namespace orbalune
