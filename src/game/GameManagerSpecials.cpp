// The special bubbles' end-of-turn actions, called by the turn cycle in its order. Webs,
// counters, clouds, curtains, masks and morphs act on their cells (CellControl); the bombs and
// strikes belong to the strike work on the board and do nothing until it arrives.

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
