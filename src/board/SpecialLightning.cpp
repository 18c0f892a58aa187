#include <algorithm>
#include <array>

#include "board/BoardSpecials.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/IBoardAudio.h"
#include "board/IBoardShooter.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/LayerMask.h"
#include "game/GameManager.h"
#include "game/GlobalDefine.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

// The blast box is one row high, so it meets at most one row of the widest grid the editor can
// make; the buffer is on the stack so a blast allocates nothing.
constexpr std::size_t kBlastCapacity = 128;
constexpr float kBlastHeight = 0.5f;

}  // namespace

void CellControl::ReserveWorkLists(int rowWidth) {
    const auto width = static_cast<std::size_t>(std::max(rowWidth, GlobalDefine::hitTargetGridX));
    popCellControl.reserve(width);
    cellArray.reserve(width);
}

void CellControl::LightningBlast() {
    specialBubbleNumber[1] = S::kNone;
    gameManager->VibrationMedium();
    if (bubbleShooter != nullptr) {
        bubbleShooter->RestartLightningEffect(Position());
    }

    // The box spans three grid widths around the bubble: its whole row, whatever the column.
    cellArray.clear();
    popCellControl.clear();
    if (engine::CollisionWorld* world = cellManager->collisionWorld) {
        static const engine::LayerMask kCells =
            engine::LayerMask::GetMask({GlobalDefine::cellOnLayer, GlobalDefine::cellOffLayer});
        const engine::Vec2 size{3.0f * static_cast<float>(cellManager->GridWidth()), kBlastHeight};
        std::array<engine::ColliderId, kBlastCapacity> ids{};
        const int found = world->OverlapBox(Position(), size, 0.0f, kCells, ids);
        for (int k = 0; k < found && cellArray.size() < cellArray.capacity(); ++k) {
            const engine::ColliderId id = ids[static_cast<std::size_t>(k)];
            CellControl* c = cellManager->Cell(world->UserValue(id));
            if (c != nullptr && c->colliderId == id) {
                cellArray.push_back(c);
            }
        }
    }

    // Hard blockers and closed curtains are passed over; a mask takes a hit instead of popping
    // (which also empties this bubble).
    for (CellControl* c : cellArray) {
        if (!c->BubbleOn || c->specialBubbleNumber[0] == S::kHardBlocker ||
            (c->specialBubbleNumber[1] == S::kCurtain && c->specialCount != 1)) {
            continue;
        }
        if (c->specialBubbleNumber[1] == S::kMask) {
            UpdateMaskState(c, false);
        } else {
            cellManager->cellPopCount += 1;
            popCellControl.push_back(c);
        }
    }

    // Each popped cell keeps its own lists, so a second lightning bubble in the row blasts from
    // its own without disturbing this walk.
    int targets = 0;
    for (CellControl* c : popCellControl) {
        c->Pop();
        if (c->specialBubbleNumber[0] == S::kHitTarget) {
            ++targets;
        }
    }
    gameManager->m_nLeftHitCount = std::max(0, gameManager->m_nLeftHitCount - targets);
    gameManager->UpdateTargetHPState();
    if (targets > 0) {
        gameManager->BossHit();
    }
    if (IBoardAudio* audio = cellManager->audioManager) {
        audio->SpeCialBubbleSoundPlay(2);
    }
}

}  // namespace orbalune
