// The booster preview of every aiming frame: the cells a ready booster would hit, and in boss
// and treasure levels the target outlines when the aimed shot would hit the target. It runs
// every frame, so it works in the buffers reserved with the board and never allocates.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "board/BoardSpecials.h"
#include "board/BubblePictures.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

bool IsHitTarget(const CellControl& c) {
    return c.specialBubbleNumber[0] == S::kHitTarget || c.specialBubbleNumber[1] == S::kHitTarget;
}

}  // namespace

void BubbleShooter::HideBoosterOutlines() {
    for (CellControl* c : outlinedCells_) {
        SetShown(c->outLine, false);
    }
    outlinedCells_.clear();
}

void BubbleShooter::CollectArea(engine::Vec2 centre, engine::Vec2 boxSize, float angle,
                                float radius, engine::LayerMask mask) {
    cellArray.clear();
    if (collisionWorld == nullptr) {
        return;
    }
    const std::span<engine::ColliderId> out(boosterScratch_);
    const int found = radius > 0.0f ? collisionWorld->OverlapCircle(centre, radius, mask, out)
                                    : collisionWorld->OverlapBox(centre, boxSize, angle, mask, out);
    for (int k = 0; k < found; ++k) {
        if (CellControl* cell = CellOfCollider(boosterScratch_[static_cast<std::size_t>(k)])) {
            cellArray.push_back(cell);
        }
    }
}

void BubbleShooter::CollectLaserLine() {
    // The straight aimed line, without reflections: the laser box turned onto guide segment 0.
    // Only the part ahead of the launcher and between the side walls can meet a cell, so the
    // box is cut to it; the cells it holds are the same, the query walks far fewer candidates.
    const engine::Vec2 d = guideDirection[0];
    const float angle = std::atan2(-d.x, d.y) * 180.0f / std::numbers::pi_v<float>;
    const engine::Vec2 from = ShooterPosition();
    float length = laserSize.y * 0.5f;
    if (std::abs(d.x) > 1e-4f && cellManager != nullptr) {
        const float half = static_cast<float>(cellManager->GridWidth()) * 0.5f + 1.0f;
        const float wall = d.x > 0.0f ? half : -half;
        length = std::clamp((wall - from.x) / d.x + laserSize.x, 0.0f, length);
    }
    CollectArea(from + d * (length * 0.5f), {laserSize.x, length}, angle, 0.0f, cellOnLayer);
}

void BubbleShooter::SpecialBubblePopPreview() {
    HideBoosterOutlines();
    if (cellManager != nullptr && boosterScratch_.size() < cellManager->cellControlPool->size()) {
        // Rows were added since the last reservation; widen once, outside any turn.
        ReserveBoosterBuffers();
    }
    const bool previewing = targetCellControl != nullptr && pointerDown && CanAim();
    if (!previewing) {
        cellArray.clear();
        PreviewHitTargetOutline(false);
        return;
    }
    const engine::Vec2 target = targetCellControl->Position();
    switch (specialBubbleNumber) {
        case 0:
            CollectArea(target, {}, 0.0f, kBombRadius, cellOnLayer);
            break;
        case 1:
            cellArray.clear();
            targetCellControl->RainbowPopOutLineCheck();
            for (CellControl* c : cellManager->colorPopCellPool.All()) {
                outlinedCells_.push_back(c);
            }
            break;
        case 2:
            CollectArea(target, electricBoxSize, 0.0f, 0.0f, cellOnLayer);
            break;
        case 3:
            CollectLaserLine();
            break;
        default:
            cellArray.clear();
            break;
    }
    if (specialBubbleNumber == 0 || specialBubbleNumber == 2 || specialBubbleNumber == 3) {
        for (CellControl* c : cellArray) {
            SetShown(c->outLine, true);
            outlinedCells_.push_back(c);
        }
    }
    PreviewHitTargetOutline(true);
}

void BubbleShooter::PreviewHitTargetOutline(bool previewing) {
    const bool hitTargetLevel = gameManager != nullptr && gameManager->IsHitTargetMission();
    bool on = false;
    if (previewing && hitTargetLevel) {
        switch (specialBubbleNumber) {
            case -1:
                on = targetCellControl->IsContainsAroundPopSpecialBubble(S::kHitTarget) ||
                     WouldHitTargetWithColor();
                break;
            case 1:
                on = targetCellControl->IsContainsAroundPopSpecialBubble(S::kHitTarget) ||
                     std::ranges::any_of(cellManager->colorPopCellPool.All(),
                                         [](const CellControl* c) { return IsHitTarget(*c); });
                break;
            default:
                on = std::ranges::any_of(cellArray, [](const CellControl* c) {
                    return c->specialBubbleNumber[0] == S::kHitTarget;
                });
                break;
        }
    }
    for (engine::Node* outline : hitTargetOutline) {
        SetShown(outline, on);
    }
}

bool BubbleShooter::WouldHitTargetWithColor() const {
    CellControl& t = *targetCellControl;
    // Glue of any colour beside the target stops the group test here.
    const bool glueNear = std::ranges::any_of(t.aroundCellControl, [](const CellControl* n) {
        return n != nullptr && n->BubbleOn && S::IsGlueFamily(n->specialBubbleNumber[1]);
    });
    if (glueNear || cellManager == nullptr) {
        return false;
    }
    // The group the current colour would make there; the target cell stays empty.
    const int kept = t.colorNumber[0];
    t.colorNumber[0] = bubbleColorNum[0];
    cellManager->glueColorPopCheck = true;
    t.CollectGroup();
    cellManager->glueColorPopCheck = false;
    t.colorNumber[0] = kept;
    return std::ranges::any_of(cellManager->colorPopCellPool.All(), [](const CellControl* c) {
        return c->IsContainsAroundPopSpecialBubble(S::kHitTarget);
    });
}

}  // namespace orbalune
