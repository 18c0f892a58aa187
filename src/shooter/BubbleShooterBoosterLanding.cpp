// What a booster does where it lands. The landing cell stays empty; a black hole next to it
// has already swallowed the shot before this runs.

#include <algorithm>
#include <string>

#include "board/BoardSpecials.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/IBoardAudio.h"
#include "common/CodeManager.h"
#include "engine/Log.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

constexpr int kBomb = 0;
constexpr int kRainbow = 1;
constexpr int kLightning = 2;

void RestartAt(engine::Node* effect, engine::Vec2 at) {
    if (effect != nullptr) {
        effect->SetWorldPosition(at);
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

}  // namespace

void BubbleShooter::RestartLightningEffect(engine::Vec2 at) {
    RestartAt(lazerEffect, at);
    lazerLeft_ = kLazerEffectTime;
}

void BubbleShooter::SpecialBubblePop(CellControl& cell, int number) {
    // The landing effect is the cell's own, so it logs under the cell's name.
    engine::Log::Info(CodeManager::Prefix(CellControl::kLogClass, "SpecialBubblePop") +
                      std::to_string(number));
    if (gameManager == nullptr || cellManager == nullptr) {
        return;
    }
    switch (number) {
        case kBomb:
            gameManager->VibrationSuccess();
            RestartAt(boomEffect, cell.Position());
            boomLeft_ = kBoomEffectTime;
            CollectArea(cell.Position(), {}, 0.0f, kBombRadius, cellOnLayer | cellOffLayer);
            AreaPop(cell);
            AddItemUseMission(kBomb);
            gameManager->NextTurn(true);
            break;
        case kLightning:
            gameManager->VibrationMedium();
            RestartAt(lazerEffect, cell.Position());
            lazerLeft_ = kLazerEffectTime;
            CollectArea(cell.Position(), electricBoxSize, 0.0f, 0.0f, cellOnLayer | cellOffLayer);
            AreaPop(cell);
            gameManager->NextTurn(true);
            break;
        case kRainbow:
            RainbowPop(cell);
            break;
        default:
            // Not a booster that lands (the laser never flies): hand the turn on.
            ORB_WARN("CELL_" + std::to_string(cell.cellNumber) + " : " + std::to_string(number));
            gameManager->NextTurn(false);
            break;
    }
    if (cellManager->audioManager != nullptr) {
        cellManager->audioManager->SpeCialBubbleSoundPlay(number);
    }
}

// Bomb and lightning: everything occupied in the area pops at once, masks lose a layer, hard
// blockers and closed curtains stand.
void BubbleShooter::AreaPop(CellControl& cell) {
    boosterPopList_.clear();
    for (CellControl* c : cellArray) {
        if (!c->BubbleOn || c->specialBubbleNumber[0] == S::kHardBlocker ||
            (c->specialBubbleNumber[1] == S::kCurtain && c->specialCount == 0)) {
            continue;
        }
        if (c->specialBubbleNumber[1] == S::kMask) {
            cell.UpdateMaskState(c, false);
            continue;
        }
        boosterPopList_.push_back(c);
        ++cellManager->cellPopCount;
    }
    int targets = 0;
    for (CellControl* c : boosterPopList_) {
        c->colorPopAdded = true;
        if (c->specialBubbleNumber[0] == S::kHitTarget) {
            ++targets;
        }
    }
    for (CellControl* c : boosterPopList_) {
        c->Pop();
    }
    gameManager->m_nLeftHitCount = std::max(0, gameManager->m_nLeftHitCount - targets);
    gameManager->UpdateTargetHPState();
    if (targets > 0) {
        gameManager->BossHit();
    }
    cellArray.clear();
}

// Rainbow: the group of every colour around the landing cell pops ring by ring, as a normal
// group does; the pop sequence hands the turn on when it ends.
void BubbleShooter::RainbowPop(CellControl& cell) const {
    cellManager->ResetCollection();
    cellManager->colorPopCellPool.Add(0, &cell);
    cell.colorPopAdded = true;
    for (int color = 0; color < GlobalDefine::colorCount; ++color) {
        cell.colorNumber[0] = color;
        cell.AddColorPopList(1);
    }
    cell.AddColorPopListStart();
    cellManager->cellPopCount += cellManager->colorPopCellPool.CellCount();
    cellManager->ColorPop();
}

}  // namespace orbalune
