// The special bubbles' end-of-turn actions, called by the turn cycle in its order. Webs,
// counters, clouds, curtains, masks and morphs act on their cells (CellControl); the bombs and
// the target's strikes are the board's (BombControl).

#include <span>
#include <vector>

#include "board/BoardSpecials.h"
#include "board/BombControl.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "engine/Random.h"
#include "game/GameManager.h"

namespace orbalune {

namespace S = BoardSpecials;

// Marks the connected web cells from `cell` as web group `group` and lists them.
void GameManager::WebGroupCheck(CellControl& cell, int group) {
    cell.WebGroupCheck(group);
}

void GameManager::WebTranslate(CellControl& cell, int group) {
    cell.WebTranslate(group);
}

void GameManager::CounterCountDown(CellControl& cell) {
    cell.CounterCountDown();
}

void GameManager::CloudAloneCheck(CellControl& cell) {
    cell.CloudAloneCheck();
}

void GameManager::CurtainChange(CellControl& cell) {
    cell.ChangeCurtain();
}

void GameManager::MaskChange(CellControl& cell) {
    cell.ChangeToNormal();
}

void GameManager::MorphChange(CellControl& cell) {
    cell.ChangeColor(true, cell.colorNumber[1] >= 0, 0, -1);
}

void GameManager::MorphBombFire(CellControl& cell) {
    BombControl::MorphBombFire(cell);
}

void GameManager::GlueBombFire(CellControl& cell) {
    BombControl::GlueBombFire(cell);
}

void GameManager::ColorBombFire(CellControl& cell) {
    BombControl::ColorBombFire(cell);
}

void GameManager::UfoFire(CellControl& cell) {
    BombControl::UfoFire(cell);
}

void GameManager::PickAttackBubbles(int count, std::vector<CellControl*>& picked) {
    picked.clear();
    if (cellManager == nullptr) {
        return;
    }
    const std::span<CellControl* const> picks = BombControl::PickAttackBubbles(*cellManager, count);
    picked.assign(picks.begin(), picks.end());
}

void GameManager::StrikeMystery(CellControl& cell) {
    BombControl::StrikeMystery(cell, hitTargetPosition);
}

}  // namespace orbalune
