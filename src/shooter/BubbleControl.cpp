/*
 * Flies one pooled shot bubble from the launcher to the cell it was aimed at. Launch resets the
 * flight state and drops an earlier plan, so PlanFlight has to come after it; Tick then checks the
 * limits and hands Move the distance for the frame. Move spends that distance in straight pieces,
 * first along the planned corners and then freely off the walls, and gives each piece to TryLand,
 * which sweeps it against the target.
 */
#include "shooter/BubbleControl.h"

#include <algorithm>
#include <string>

#include "board/BubblePictures.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "shooter/GuideGeometry.h"

namespace orbalune {

namespace {

// A frame's move never needs more pieces than this (wall bounces of a very fast shot).
constexpr int kMaxPiecesPerFrame = 64;

}  // namespace

void BubbleControl::Launch(engine::Vec2 start, engine::Vec2 velocity, int colorNum,
                           const std::string& picture, bool triggerOn) {
    position_ = start;
    velocity_ = velocity;
    bubbleNum = colorNum;
    bubbleTrigger = triggerOn;
    // Bubbles are reused, so without these resets a new shot would follow the path of the previous
    // one.
    pathCount_ = 0;
    pathIndex_ = 0;
    plannedTarget_ = nullptr;
    flyOn_ = {};
    active_ = true;
    if (collisionWorld != nullptr && circleCollider2D != engine::kNoCollider) {
        collisionWorld->SetPosition(circleCollider2D, position_);
        collisionWorld->SetEnabled(circleCollider2D, true);
    }
    SetPicture(bubbleSpriteRenderer, picture);
    if (node != nullptr) {
        node->SetActive(true);
    }
    SyncNode();
}

void BubbleControl::PlanFlight(std::span<const engine::Vec2> points, CellControl* target,
                               engine::Vec2 flyOn) {
    // Points past the 32nd are dropped; the bubble then leaves the path at the last one kept.
    const auto count = std::min<std::size_t>(points.size(), kMaxPathPoints);
    std::copy_n(points.begin(), count, path_.begin());
    pathCount_ = static_cast<int>(count);
    pathIndex_ = 0;
    plannedTarget_ = target;
    flyOn_ = flyOn.Normalized();
}

void BubbleControl::Deactivate() {
    active_ = false;
    plannedTarget_ = nullptr;
    pathCount_ = 0;
    if (collisionWorld != nullptr && circleCollider2D != engine::kNoCollider) {
        collisionWorld->SetEnabled(circleCollider2D, false);
    }
    if (node != nullptr) {
        node->SetActive(false);
    }
}

void BubbleControl::Tick(float deltaTime) {
    if (!active_ || bubbleShooter == nullptr) {
        return;
    }
    GameManager* gameManager = bubbleShooter->gameManager;
    CellManager* cellManager = bubbleShooter->cellManager;
    CellControl* target = bubbleShooter->targetCellControl;
    const float topY = cellManager != nullptr && cellManager->topCell != nullptr
                           ? cellManager->topCell->Position().y
                           : 0.0f;
    // Two units above the top cell and with no target there is nothing to land on, so the shot is
    // given up and the turn goes on. A top cell at y = 5 puts the limit at 7; without a top cell
    // it is 2.
    if (target == nullptr && position_.y > topY + 2.0f) {
        ORB_WARN("Unexpected : targetCellControl : null");
        Deactivate();
        if (gameManager != nullptr) {
            gameManager->NextTurn(false);
        }
        return;
    }
    // Only logged here: TryLand refuses an occupied target, so the bubble flies on.
    if (target != nullptr && target->BubbleOn) {
        ORB_WARN("Unexpected : targetCellControl : BubbleOn (" +
                 std::to_string(target->cellNumber) + ")");
    }
    if (gameManager != nullptr && position_.y > gameManager->roof) {
        // Deactivated first, so FlyingBubble no longer reports this bubble while the turn changes.
        Deactivate();
        gameManager->NextTurn(false);
        return;
    }
    // The length of velocity_ is the speed, and Move changes its direction only. At 36 units per
    // second a frame of 1/60 s gives 0.6 units.
    Move(velocity_.Magnitude() * deltaTime);
}

void BubbleControl::Move(float distance) {
    float remaining = distance;
    // With 0.6 to fly and 0.25 left to the next corner, the first pass ends on the corner and the
    // second flies 0.35 of what follows.
    for (int piece = 0; piece < kMaxPiecesPerFrame && remaining > 0.0f && active_; ++piece) {
        if (pathIndex_ < pathCount_) {
            // Guided: along the path of the release, corner by corner.
            const engine::Vec2 corner = path_[static_cast<std::size_t>(pathIndex_)];
            const engine::Vec2 leg = corner - position_;
            const float legLength = leg.Magnitude();
            const engine::Vec2 dir = leg.Normalized();
            // A corner the bubble already stands on gives no usable direction, so the heading is
            // kept and the piece snaps to the corner.
            if (legLength > 1e-6f) {
                velocity_ = dir * velocity_.Magnitude();
            }
            const float step = std::min(remaining, legLength);
            const engine::Vec2 end = legLength > 1e-6f ? position_ + dir * step : corner;
            if (TryLand(position_, end)) {
                return;
            }
            position_ = end;
            remaining -= step;
            if (step >= legLength) {
                position_ = corner;
                ++pathIndex_;
                if (pathIndex_ == pathCount_ && flyOn_ != engine::Vec2{}) {
                    // Never down and away from the roof: on up the aimed line.
                    velocity_ = flyOn_ * velocity_.Magnitude();
                }
            }
            continue;
        }
        // Free flight: straight on, rebounding off the side walls.
        const engine::Vec2 dir = velocity_.Normalized();
        if (dir == engine::Vec2{}) {
            break;
        }
        engine::RaycastHit hit;
        if (collisionWorld != nullptr) {
            // The ray starts slightly ahead, so the wall the bubble has just rebounded from is not
            // hit again.
            hit = collisionWorld->Raycast(position_ + dir * GuideGeometry::kRayStartOffset, dir,
                                          remaining, bubbleShooter->ballReflectWallLayer);
        }
        if (hit) {
            const float travelled = hit.distance + GuideGeometry::kRayStartOffset;
            if (TryLand(position_, hit.point)) {
                return;
            }
            position_ = hit.point;
            velocity_ = velocity_.Reflect(hit.normal);
            remaining -= travelled;
            continue;
        }
        const engine::Vec2 end = position_ + dir * remaining;
        if (TryLand(position_, end)) {
            return;
        }
        position_ = end;
        remaining = 0.0f;
    }
    SyncNode();
}

float BubbleControl::TargetReach(const CellControl& target) const {
    float cellRadius = 0.5f;
    if (collisionWorld != nullptr && collisionWorld->IsValid(target.colliderId)) {
        cellRadius = collisionWorld->Radius(target.colliderId);
    }
    // Measured from centre to centre: 0.25 + 0.5 = 0.75 with the defaults.
    return triggerRadius + cellRadius;
}

bool BubbleControl::TryLand(engine::Vec2 from, engine::Vec2 to) {
    CellControl* target = bubbleShooter->targetCellControl;
    // Lands only on the cell this flight was planned for. If the shooter's target has changed
    // since, or the cell has been filled, the bubble passes through.
    if (!bubbleTrigger || target == nullptr || target != plannedTarget_ || target->BubbleOn) {
        return false;
    }
    const auto t = GuideGeometry::SweepToCircle(from, to, target->Position(), TargetReach(*target));
    if (!t) {
        return false;
    }
    // t is a fraction of the piece: flying from y = 2 to y = 3 with t = 0.4 stops the bubble at y
    // = 2.4.
    position_ = from + (to - from) * *t;
    SyncNode();
    target->BubblePlace();
    Deactivate();
    return true;
}

void BubbleControl::SyncNode() {
    if (collisionWorld != nullptr && circleCollider2D != engine::kNoCollider) {
        collisionWorld->SetPosition(circleCollider2D, position_);
    }
    if (node != nullptr) {
        node->SetWorldPosition(position_);
    }
}

}  // namespace orbalune
