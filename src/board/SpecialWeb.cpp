#include <cstddef>
#include <vector>

#include "board/BoardSpecials.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "game/GameManager.h"
#include "game/GlobalDefine.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

// Webs above this world height are out of sight and do not spread.
constexpr float kWebSpreadHeight = 10.0f;

bool IsGroup(int num) {
    return num >= 0 && num < GlobalDefine::webGroupCount;
}

}  // namespace

void CellControl::WebGroupCheck(int num) {
    if (!IsGroup(num)) {
        return;
    }
    std::vector<CellControl*>& group =
        gameManager->webCellControlPool[static_cast<std::size_t>(num)];
    // A depth-first walk with an explicit stack of (cell, next slot): it lists the cells in the
    // order a recursive walk through the slots would, without the recursion's depth.
    std::vector<std::pair<CellControl*, int>>& stack = cellManager->webFillStack;
    stack.clear();
    group.push_back(this);
    webGroupChecked = true;
    stack.emplace_back(this, 0);
    while (!stack.empty()) {
        const std::size_t top = stack.size() - 1;
        CellControl* x = stack[top].first;
        const int slot = stack[top].second;
        if (slot >= GlobalDefine::aroundSlotCount) {
            stack.pop_back();
            continue;
        }
        stack[top].second = slot + 1;
        CellControl* n = x->aroundCellControl[static_cast<std::size_t>(slot)];
        if (n != nullptr && n->BubbleOn && !n->webGroupChecked &&
            S::IsWebFamily(n->specialBubbleNumber[1])) {
            group.push_back(n);
            n->webGroupChecked = true;
            stack.emplace_back(n, 0);
        }
    }
}

void CellControl::WebTranslate(int num) {
    if (!IsGroup(num) || !BubbleOn || !S::IsWebFamily(specialBubbleNumber[1]) ||
        Position().y >= kWebSpreadHeight) {
        return;
    }
    for (CellControl* n : aroundCellControl) {
        if (n == nullptr || !n->BubbleOn || n->specialBubbleNumber[1] != S::kNone) {
            continue;
        }
        const int base = n->specialBubbleNumber[0];
        if (base != S::kOrdinary && base != S::kBlocker && base != S::kHardBlocker) {
            continue;
        }
        gameManager->webCellControlPool[static_cast<std::size_t>(num)].push_back(n);
        gameManager->webTranslated[static_cast<std::size_t>(num)] = true;
        n->specialBubbleNumber[1] = S::kWeb;
        n->CellSet();
        return;
    }
}

}  // namespace orbalune
