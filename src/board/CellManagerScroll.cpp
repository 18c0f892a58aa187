/*
 * Decides after each change of the board whether the level is cleared and brings the camera to the
 * lowest bubble. CellBoxPositionSet finds that bubble, runs the clear check and starts a move,
 * which StepCellBoxMove advances once per call. When the camera is in place, Settle works out the
 * visible rows, runs the colour census and places the markers and launcher. The shooter is
 * released after that, once the change animation is over.
 */
#include "board/CellManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardSpecials.h"
#include "board/CollectBubbleControl.h"
#include "board/DropBubbleControl.h"
#include "board/EffectManager.h"
#include "board/IBoardAudio.h"
#include "board/IBoardShooter.h"
#include "board/PopEffect.h"
#include "board/ResourceManager.h"
#include "board/ScoreLabel.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/GlobalDefine.h"
#include "game/PrefKeys.h"
#include "level/CellCode.h"

namespace orbalune {

// The camera glide and the clear check.

namespace S = BoardSpecials;

// ---------------------------------------------------------------------------------------------
// Scrolling and the clear check

void CellManager::CellBoxPositionSet(bool gameStart) {
    if (gameManager->showLog) {
        ORB_LOG("");
    }
    // The old glide is stopped before the clear check, so LevelClear does not run with a stale
    // move still marked as running.
    moveRunning_ = false;
    if (gameManager->random != nullptr && wallClock != nullptr) {
        gameManager->random->SeedFromClock(*wallClock);
    }
    const int gridX = std::max(1, GridWidth());
    for (int i = CellCount() - 1; i >= 0; --i) {
        CellControl* b = Cell(i);
        if (b->BubbleOn) {
            bottomBubbleTransform = b;
            // Rounds up to the last cell of the bubble's row: with a width of 11, cell 25 gives 25
            // - 3 + 10 = 32. The minimum handles a last row that is cut short. On an empty grid
            // this loop sets nothing and the earlier bottom values stay.
            bottomCellIndex = std::min(CellCount() - 1, i - i % gridX + gridX - 1);
            bottomCell = Cell(bottomCellIndex);
            break;
        }
    }
    topCellIndex = 0;
    topCell = Cell(0);

    int remaining = 0;
    for (const auto& cell : *cellControlPool) {
        const int base = cell->specialBubbleNumber[0];
        // These four kinds do not stand in the way of a clear, so a field holding nothing else
        // counts as finished.
        if (cell->BubbleOn && base != S::kBlocker && base != S::kHardBlocker &&
            base != S::kBlackHole && base != S::kCloud) {
            ++remaining;
        }
    }
    const bool hitTarget = gameManager->IsHitTargetMission();
    // The two missions use separate tests: with a hit target the remaining hits decide, and
    // leftover bubbles do not matter.
    if ((hitTarget && gameManager->m_nLeftHitCount <= 0) || (!hitTarget && remaining == 0)) {
        DropAllAndClear();
    }

    // The move also starts after a clear; DropAllAndClear has by then pointed it at the first
    // cell.
    moveRunning_ = true;
    moveSettled_ = false;
    // Wide grids sweep faster by whole steps.
    // NOLINTNEXTLINE(bugprone-integer-division)
    cellSpeedMultifier = gameStart && gridX >= 31 ? static_cast<float>(gridX / 30) : 1.0f;
    // The first step runs right here, so a camera already in place can settle without waiting for
    // a frame.
    StepCellBoxMove();
}

void CellManager::DropAllAndClear() {
    for (int i = CellCount() - 1; i >= 0; --i) {
        Cell(i)->Drop();
    }
    if (gameManager->IsHitTargetMission()) {
        gameManager->hitTargetUIsShown = false;
    }
    // The lowest bubble has just been dropped, so the camera gets the first cell as its new goal.
    bottomBubbleTransform = Cell(0);
    gameManager->LevelClear();
}

float CellManager::CameraHeight() const {
    return cameraTransform != nullptr ? cameraTransform->localPosition.y : 0.0f;
}

void CellManager::MoveCamera(float dy) {
    if (cameraTransform != nullptr) {
        cameraTransform->localPosition.y += dy;
    }
}

void CellManager::StepCellBoxMove() {
    if (!moveRunning_) {
        return;
    }
    if (!moveSettled_) {
        // t is the height where the lowest bubble should sit. With the camera at 0, an offset of
        // -7 and a bubble at -8.3, the gap is 1.3; three steps of 0.433 bring t to -8.299, inside
        // the 0.3 tolerance, and the move settles. With no bubble known, b equals t and it settles
        // at once.
        const float t = CameraHeight() + bottomCellheight;
        const float b = bottomBubbleTransform != nullptr ? bottomBubbleTransform->Position().y : t;
        if (std::fabs(b - t) > 0.3f) {
            if (bubbleShooter != nullptr) {
                bubbleShooter->SetShootAble(false);
                bubbleShooter->SetIsShooting(true);
            }
            cellMove = true;
            if (b <= t) {
                // The multiplier applies to the downward sweep alone. At a game start a width of
                // 60 gives 60 / 30 = 2 and a step of 0.866, while widths 31 to 59 still give 1.
                MoveCamera(-cellBoxMoveValue.y * cellSpeedMultifier);
                return;
            }
            // Upward travel ends at this height, -8.5 for a camera size of 10. At or above it the
            // move settles even though the gap is still open.
            if (CameraHeight() < -0.85f * defaultCameraSize) {
                MoveCamera(cellBoxMoveValue.y);
                return;
            }
        }
        Settle();
        // Later calls may still wait for the animation; this flag keeps them from settling again.
        moveSettled_ = true;
    }
    if (AnimatorIsPlaying()) {
        return;
    }
    moveRunning_ = false;
    if (bubbleShooter != nullptr) {
        bubbleShooter->ShootAbleTrue();
        bubbleShooter->SetIsShooting(false);
    }
    // The start-up branch runs once per start, because it clears the flag it tests.
    if (gameManager->isGameStarting) {
        if (bubbleShooter != nullptr) {
            bubbleShooter->SetShotSpecialNumber(-1);
            bubbleShooter->ShootReady();
        }
        gameManager->isGameStarting = false;
        ORB_LOG("===== GAME START : " + std::to_string(gameManager->level) + " =====");
    }
}

void CellManager::Settle() {
    const int gridX = GridWidth();
    borderTopCell = CameraHeight() + (gridX < 12 ? borderPointDown : borderPointUp);
    // Walks back from the bottom row to the nearest cell at or above the border; the cell after it
    // is the first visible one. If no cell is that high, the top index keeps the 0 set at the
    // start of the move.
    for (int i = std::min(bottomCellIndex, CellCount() - 1); i >= 0; --i) {
        if (Cell(i)->Position().y >= borderTopCell) {
            if (i + 1 < CellCount()) {
                topCellIndex = i + 1;
                topCell = Cell(i + 1);
            }
            break;
        }
    }
    if (gameManager->showLog) {
        ORB_LOG("topCell : " + std::to_string(topCellIndex) +
                " / bottomCell : " + std::to_string(bottomCellIndex));
    }
    cellMove = false;
    // The census reads topCellIndex and bottomCellIndex, so it has to follow the scan above.
    MatchAbleCheck();
    if (markerBottomCell != nullptr && bottomCell != nullptr) {
        // The marker keeps its own x and takes over just the height of the row.
        const engine::Vec2 p = markerBottomCell->WorldPosition();
        markerBottomCell->SetWorldPosition({p.x, bottomCell->Position().y});
    }
    if (markerTopCell != nullptr && topCell != nullptr) {
        const engine::Vec2 p = markerTopCell->WorldPosition();
        markerTopCell->SetWorldPosition({p.x, topCell->Position().y});
    }
    if (bubbleShooter != nullptr) {
        bubbleShooter->AttachLauncherToCamera(gameManager->IsHitTargetMission());
    }
}

}  // namespace orbalune
