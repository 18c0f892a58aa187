// The target search, the target ring and firing.

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/BubblePictures.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/IBoardAudio.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "game/GlobalDefine.h"
#include "shooter/BubbleControl.h"
#include "shooter/BubbleShooter.h"
#include "shooter/GuideGeometry.h"

namespace orbalune {

namespace {

// snprintf cuts the text to the buffer and ends it with a zero, so even huge coordinates cannot
// write past the 64 characters.
std::string FormatPoint(engine::Vec2 p) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "(%.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y));
    return text.data();
}

}  // namespace

// Cell and segment index are cleared together. The stored hit point, centre and radius keep old
// values, which PlanLaunchedFlight reads only when the index is 0 or more.
void BubbleShooter::SetTargetCellNull(bool showLogLocal) {
    if (showLogLocal && showLog) {
        ORB_LOG("");
    }
    targetCellControl = nullptr;
    targetSegmentIndex = -1;
}

// A call during scrolling leaves shooting blocked, so another call is needed once the board rests.
void BubbleShooter::ShootAbleTrue() {
    if (!shootAble && !BoardScrolling()) {
        shootAble = true;
    }
}

// Follows the guide segments in order to the first cell or ceiling piece and lets ProbeTarget
// choose the empty cell there. The segment boxes are hidden first, so those of an earlier, longer
// line do not stay visible.
void BubbleShooter::TargetCellControlSet() {
    for (engine::Node* box : guideLinebox) {
        SetShown(box, false);
    }
    const bool inGame = gameManager != nullptr && gameManager->inGame;
    const bool aiming = !isShooting && shootAble && !bubbleColorChanging && inGame && pointerDown;
    // shootTargetSet lets one search through although isShooting already rules out aiming.
    // ShootBubble sets it, and it is used up below.
    if (!aiming && !shootTargetSet) {
        // The ring goes with the guide line: nothing is aimed once the finger is up.
        SetShown(targetOutline, false);
        return;
    }
    shootTargetSet = false;
    targetSegmentIndex = -1;

    const int n = guideSegmentCount;
    bool metBubble = false;
    for (int i = 0; i < n; ++i) {
        const GuideHit hit = CastSegment(i, cellLayer);
        if (!hit) {
            continue;
        }
        // With the guide line off, only the boxes of segments 0 and 1 can show; hits on later
        // bounces still count for the target.
        if (guideLineOn || i <= 1) {
            SetShown(guideLinebox[static_cast<std::size_t>(i)], true);
        }
        const std::string_view tag = collisionWorld->Tag(hit.collider);
        // A ceiling piece leads, like a cell, to the empty top-row cell below it.
        if (tag == GlobalDefine::cellTag || tag == "Ceiling") {
            metBubble = true;
            ProbeTarget(i, hit);
            break;
        }
        // A wall only ends this segment; the next one carries on from the bounce.
        if (tag == GlobalDefine::wallTag) {
            continue;
        }
        ORB_WARN(std::string(collisionWorld->Name(hit.collider)));
    }

    // A line that meets no bubble and no ceiling within its bounces lands nowhere: an earlier
    // frame's target must not take a shot aimed this way.
    if (!metBubble) {
        SetTargetCellNull(false);
    }
    if (targetCellControl != nullptr) {
        if (targetOutline != nullptr) {
            targetOutline->SetWorldPosition(targetCellControl->Position());
        }
        // No ring without its guide line (a pointer level with the launcher or below it).
        const bool guideShown = guideLineEnableBox != nullptr && guideLineEnableBox->activeSelf();
        SetShown(targetOutline, guideLineOn && guideShown);
    } else {
        SetShown(targetOutline, false);
        ORB_WARN("targetCellControl == null");
    }

    // The laser flies straight, so just the box of segment 0 may stay. The target cell is kept,
    // because the booster preview does nothing without one.
    if (specialBubbleNumber == 3) {
        for (std::size_t i = 1; i < guideLinebox.size(); ++i) {
            SetShown(guideLinebox[i], false);
        }
        SetShown(targetOutline, false);
    }
}

// Looks for an empty cell where the shot would come to rest. The probe is the hit centre mirrored
// through the hit point: centre (2, 5) and hit point (2, 4.5) give (2, 4).
bool BubbleShooter::ProbeTarget(int segment, const GuideHit& hit) {
    const engine::Vec2 direction = guideDirection[static_cast<std::size_t>(segment)];
    const engine::Vec2 centre = collisionWorld->Position(hit.collider);
    // The centre of a bubble of the hit one's size touching it where the ray met it.
    const engine::Vec2 probe = hit.point * 2.0f - centre;
    // Segment, point, centre and radius describe one hit and are stored together, since
    // PlanLaunchedFlight later combines them to find where the bubble touches.
    targetSegmentIndex = segment;
    targetHitPoint = hit.point;
    targetHitCentre = centre;
    targetHitRadius = collisionWorld->Radius(hit.collider);
    // The circle grows step by step, so a cell within a smaller radius wins over one farther out.
    // Within one step, the first empty cell in the query's order is taken.
    for (int j = 0; j < kProbeSteps; ++j) {
        const float radius = kProbeStartRadius + kProbeRadiusStep * static_cast<float>(j);
        const int found = collisionWorld->OverlapCircle(
            probe, radius, cellOffLayer, std::span<engine::ColliderId>(overlapScratch_));
        for (int k = 0; k < found; ++k) {
            CellControl* cell = CellOfCollider(overlapScratch_[static_cast<std::size_t>(k)]);
            if (cell != nullptr && !cell->BubbleOn) {
                targetCellControl = cell;
                lastGuideVector = direction;
                return true;
            }
        }
    }
    ORB_WARN(std::string(collisionWorld->Name(hit.collider)));
    ORB_WARN(FormatPoint(probe));
    lastGuideVector = direction;
    return false;
}

// Fires the current bubble or booster. A refused shot returns before any counter or flag changes,
// so it costs nothing.
void BubbleShooter::ShootBubble() {
    const bool clear = gameManager != nullptr && gameManager->clear;
    if (!shootAble || bubbleColorChanging || leftBubbleCount <= 0 || BoardScrolling() || clear ||
        !GuideGeometry::AboveLimit(pointerAngle) || !TimeRunsNormally()) {
        return;
    }
    if (showLog && targetCellControl != nullptr) {
        ORB_LOG("CELL_" + std::to_string(targetCellControl->cellNumber));
    }

    for (engine::Node* outline : hitTargetOutline) {
        SetShown(outline, false);
    }
    // Blocks a second shot and asks TargetCellControlSet for one more search, which the isShooting
    // flag would otherwise prevent.
    shootAble = false;
    isShooting = true;
    shootTargetSet = true;
    if (cellManager != nullptr) {
        cellManager->cellPopCount = 0;
    }
    ++shootCount;

    if (cellManager != nullptr && cellManager->audioManager != nullptr) {
        cellManager->audioManager->ShootSoundSoundPlay();
    }
    if (gameManager != nullptr) {
        // Cleared for each shot, so that ShootReady can tell from it whether the combo went on.
        gameManager->comboCountUp = false;
        gameManager->previousBoomGauge = gameManager->itemGaugeValue[0];
    }
    SetNextShown(true);

    BubbleControl* bubble = nullptr;
    // Takes the first idle bubble. The pool keeps ownership; launched_ only points to it, for
    // PlanLaunchedFlight.
    for (const auto& pooled : bubbleRighdbodyPool) {
        if (!pooled->IsActive()) {
            bubble = pooled.get();
            break;
        }
    }
    if (specialBubbleNumber == 3) {
        // Paid before its pops, so a laser from a full gauge keeps the combo as it was.
        SpecialBubbleShotBookkeeping();
        LaserShot();
    } else if (bubble != nullptr) {
        // The colour number is passed even for a booster; only the picture differs.
        bubble->Launch(ShooterPosition(), shootAngle * shootSpeed, bubbleColorNum[0],
                       specialBubbleNumber >= 0 ? BoosterPicture(specialBubbleNumber)
                                                : PictureOf(bubbleColorNum[0]),
                       true);
        launched_ = bubble;
    }

    SetCurrentBubbleShown(false);
    --leftBubbleCount;
    if (leftBubbleCountLabel != nullptr && leftBubbleCountLabel->text) {
        leftBubbleCountLabel->text->text = std::to_string(leftBubbleCount);
    }

    if (gameManager != nullptr) {
        // The upper bound is raised to at least 0, because std::clamp is undefined when the low
        // bound exceeds the high one. With a maximum of 5, a count of 3 becomes 2 and a count of 0
        // stays 0.
        gameManager->m_nLeftRegenCount = std::clamp(gameManager->m_nLeftRegenCount - 1, 0,
                                                    std::max(gameManager->m_nMaxLeftRegenCount, 0));
    }

    // A plain shot leaves its colour for the repeat check in ShootReady. The test for 3 keeps the
    // laser, already booked above, from being booked again here.
    if (specialBubbleNumber == -1) {
        shootBubbleColor = bubbleColorNum[0];
    } else if (specialBubbleNumber != 3) {
        SpecialBubbleShotBookkeeping();
    }

    if (cellManager != nullptr) {
        // Goes through the whole board rather than outlinedCells_, so the list can simply be
        // emptied afterwards.
        for (const auto& cell : *cellManager->cellControlPool) {
            SetShown(cell->outLine, false);
        }
    }
    outlinedCells_.clear();
    if (gameManager != nullptr) {
        gameManager->TutorialShotCounted();
    }
    ClearCellArray();
}

void BubbleShooter::PlanLaunchedFlight() {
    if (launched_ == nullptr || targetCellControl == nullptr) {
        return;
    }
    // The centre follows the guide: the wall bounces of the segments before the one that found
    // the target, the point where its body first touches the hit bubble, then the target cell.
    std::array<engine::Vec2, BubbleControl::kMaxPathPoints> points{};
    std::size_t count = 0;
    // Leaves room in the fixed array for the contact point and the target cell. A target on
    // segment 2 gives two bounces, the contact and the cell: four points. An index of -1 skips the
    // loop and leaves only the cell.
    const int last = std::min(targetSegmentIndex, static_cast<int>(points.size()) - 3);
    for (int s = 1; s <= last; ++s) {
        points[count++] = guideStart[static_cast<std::size_t>(s)];
    }
    if (targetSegmentIndex >= 0) {
        const engine::Vec2 start = guideStart[static_cast<std::size_t>(last)];
        // Two circles touch when their centres are as far apart as their radii together: with
        // radii 0.5 and 0.25 the flying centre stops 0.75 from the hit one. If the sweep finds no
        // contact, the hit point itself is used.
        const auto t = GuideGeometry::SweepToCircle(start, targetHitPoint, targetHitCentre,
                                                    targetHitRadius + launched_->bodyRadius);
        points[count++] = t ? start + (targetHitPoint - start) * *t : targetHitPoint;
    }
    points[count++] = targetCellControl->Position();
    const engine::Vec2 flyOn =
        targetSegmentIndex >= 0 ? guideDirection[static_cast<std::size_t>(last)] : shootAngle;
    launched_->PlanFlight(std::span<const engine::Vec2>(points.data(), count), targetCellControl,
                          flyOn);
}

}  // namespace orbalune
