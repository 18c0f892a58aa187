#pragma once

#include <array>
#include <span>
#include <string>

#include "common/CodeManager.h"
#include "engine/Vec2.h"
#include "engine/physics/CollisionWorld.h"

namespace orbalune {

namespace engine {
class Node;
}

class BubbleShooter;
class CellControl;

// One pooled shot bubble. It flies the guide path of its release, bouncing where the guide line
// bounced, and is swept against its target every frame so that no speed can carry it past the
// cell it was aimed at. Without a landing plan (or with its target taken) it flies on straight,
// rebounding off the walls, until the safety checks drop it.
class BubbleControl {
public:
    ORB_LOG_CLASS(BubbleControl);

    // Launcher, wall bounces, the contact point and the target: room for every guide segment.
    static constexpr int kMaxPathPoints = 32;

    int bubbleNum = -1;
    // The body in the collision world (a trigger on the "ShotBubble" layer, enabled in flight).
    engine::ColliderId circleCollider2D = engine::kNoCollider;
    engine::Node* node = nullptr;
    engine::Node* bubbleSpriteRenderer = nullptr;
    bool bubbleTrigger = true;
    float bodyRadius = 0.5f;
    // The trigger lands the bubble when it comes this close to the target's body.
    float triggerRadius = 0.25f;

    BubbleShooter* bubbleShooter = nullptr;
    engine::CollisionWorld* collisionWorld = nullptr;

    [[nodiscard]] bool IsActive() const { return active_; }
    [[nodiscard]] engine::Vec2 Position() const { return position_; }
    [[nodiscard]] engine::Vec2 Velocity() const { return velocity_; }
    [[nodiscard]] CellControl* PlannedTarget() const { return plannedTarget_; }

    // Puts the bubble at the launcher and sets it flying.
    void Launch(engine::Vec2 start, engine::Vec2 velocity, int colorNum, const std::string& picture,
                bool triggerOn);
    // The path chosen at release: the points the centre passes through after the start (wall
    // bounces, then where the guide met its bubble), ending at the target's centre. A bubble
    // that reaches the end without landing (its target was taken) flies on along flyOn, the
    // upward direction of the guide segment that found the target.
    void PlanFlight(std::span<const engine::Vec2> points, CellControl* target, engine::Vec2 flyOn);
    void Deactivate();
    // One frame: the safety checks, then the swept move and the landing.
    void Tick(float deltaTime);

private:
    void Move(float distance);
    bool TryLand(engine::Vec2 from, engine::Vec2 to);
    [[nodiscard]] float TargetReach(const CellControl& target) const;
    void SyncNode();

    bool active_ = false;
    engine::Vec2 position_;
    engine::Vec2 velocity_;
    std::array<engine::Vec2, kMaxPathPoints> path_{};
    int pathCount_ = 0;
    int pathIndex_ = 0;
    CellControl* plannedTarget_ = nullptr;
    engine::Vec2 flyOn_;
};

}  // namespace orbalune
