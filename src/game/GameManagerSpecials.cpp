// The special bubbles' end-of-turn actions, called by the turn cycle in its order. Counters and
// worn-out masks are settled here; the other actions belong to the special bubbles' own work
// on the board and do nothing until it arrives.

#include <vector>

#include "board/BoardSpecials.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "engine/Random.h"
#include "game/GameManager.h"

namespace orbalune {

namespace S = BoardSpecials;

// Marks the connected web cells from `cell` as web group `group` and lists them.
void GameManager::WebGroupCheck(CellControl& cell, int group) {
    auto& list = webCellControlPool[static_cast<std::size_t>(group)];
    std::vector<CellControl*> stack{&cell};
    cell.webGroupChecked = true;
    while (!stack.empty()) {
        CellControl* c = stack.back();
        stack.pop_back();
        list.push_back(c);
        for (CellControl* n : c->aroundCellControl) {
            if (n != nullptr && !n->webGroupChecked && n->BubbleOn &&
                S::IsWebFamily(n->specialBubbleNumber[1])) {
                n->webGroupChecked = true;
                stack.push_back(n);
            }
        }
    }
}

void GameManager::WebTranslate(CellControl& /*cell*/, int /*group*/) {
    // Web spread: the special bubbles' work sets webTranslated[group] when a web spreads.
}

void GameManager::CounterCountDown(CellControl& cell) {
    const int overlay = cell.specialBubbleNumber[1];
    if (overlay > S::kCounterFirst) {
        cell.SetContent(true, cell.specialBubbleNumber[0], overlay - 1, cell.colorNumber[0],
                        cell.colorNumber[1]);
    } else {
        // A counter at 1 becomes a hard blocker.
        cell.SetContent(true, S::kHardBlocker, S::kNone, cell.colorNumber[0], -1);
    }
}

void GameManager::CloudAloneCheck(CellControl& /*cell*/) {
    // Cloud left alone: the special bubbles' work.
}

void GameManager::CurtainChange(CellControl& /*cell*/) {
    // Curtain toggle: the special bubbles' work.
}

void GameManager::MaskChange(CellControl& cell) {
    // A worn-out mask leaves a normal bubble of its colour.
    cell.SetContent(true, S::kOrdinary, S::kNone, cell.colorNumber[0], -1);
}

void GameManager::MorphChange(CellControl& /*cell*/) {
    // Morphing to a random colour: the special bubbles' work.
}

void GameManager::MorphBombFire(CellControl& /*cell*/) {
    // Neighbours recoloured: the special bubbles' work.
}

void GameManager::GlueBombFire(CellControl& /*cell*/) {
    // Six bubbles glued: the special bubbles' work.
}

void GameManager::ColorBombFire(CellControl& /*cell*/) {
    // Six bubbles painted: the special bubbles' work.
}

void GameManager::UfoFire(CellControl& /*cell*/) {
    // A bubble dropped into an empty cell: the special bubbles' work.
}

void GameManager::PickAttackBubbles(int /*count*/, std::vector<CellControl*>& picked) {
    // Random normal bubbles of the field: the special bubbles' work.
    picked.clear();
}

void GameManager::StrikeMystery(CellControl& /*cell*/) {
    // The struck bubble becomes a mystery bubble: the special bubbles' work.
}

}  // namespace orbalune
