/*
 * Exercises the moving bodies of the collision world: rebounds, trigger enters, callbacks that
 * change the world during a step, gravity and the life of ids. A body is swept along its path
 * within a step, so fast movers neither skip thin shapes nor report cells out of order. The
 * rebound mask picks the layers it bounces off and the trigger mask those it reports while passing
 * through. Expected positions are worked out by hand from a fixed step of 1/60 second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/physics/CollisionWorld.h"

namespace {

using orbalune::engine::BodyId;
using orbalune::engine::ColliderId;
using orbalune::engine::CollisionWorld;
using orbalune::engine::CollisionWorldSettings;
using orbalune::engine::kNoBody;
using orbalune::engine::LayerMask;
using orbalune::engine::TriggerEvent;
using orbalune::engine::Vec2;

// Layers are looked up by name; an unknown name gives -1, not an error.
const int kShot = LayerMask::NameToLayer("ShotBubble");
const int kBounce = LayerMask::NameToLayer("BallReflectWall");
const int kOn = LayerMask::NameToLayer("CellOn");
const int kOff = LayerMask::NameToLayer("CellOff");
constexpr float kStep = 1.0f / 60.0f;

// Gravity is off so that paths stay straight and the expected positions can be computed exactly.
CollisionWorldSettings NoGravity() {
    CollisionWorldSettings s;
    s.gravity = {0, 0};
    return s;
}

// A world with one moving circle and a record of its trigger-enters.
struct Scene {
    // Must stay the first member: the collider and the body below are created from it during
    // construction.
    CollisionWorld world{NoGravity()};
    ColliderId shot;
    BodyId body;
    std::vector<TriggerEvent> enters;

    explicit Scene(Vec2 at, float radius = 0.5f)
        : shot(world.AddCircle(at, radius, {kShot, "Bubble", "Shot"})), body(world.AddBody(shot)) {
        // The callback keeps a pointer to this object, so a Scene must stay where it was built; in
        // a moved or copied one it would still write to the old record.
        world.SetOnTriggerEnter(body, [this](const TriggerEvent& e) { enters.push_back(e); });
    }

    void Run(float seconds) {
        // Rounded, not cut off, because the float division may land just under a whole number and
        // lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) {
            world.Step(kStep);
        }
    }

    // Reduces the record to the colliders entered, in the order of the events, with repeats kept.
    [[nodiscard]] std::vector<ColliderId> Entered() const {
        std::vector<ColliderId> ids;
        for (const TriggerEvent& e : enters) {
            ids.push_back(e.other);
        }
        return ids;
    }
};

TEST(CollisionBody, ReboundsOffAVerticalWallAtTheMirrorAngleKeepingSpeed) {
    for (const float degrees : {30.0f, 45.0f, 60.0f, 75.0f}) {
        SCOPED_TRACE(degrees);
        Scene s({0, 0});
        // The centre at 5.5 and the width of 1 put the near face at x = 5; the height of 400 keeps
        // the steepest path from passing the end of the wall.
        s.world.AddBox({5.5f, 0}, {1, 400}, 0, {kBounce, "Wall", "WallR"});
        const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        const Vec2 v{12 * std::cos(rad), 12 * std::sin(rad)};
        s.world.SetVelocity(s.body, v);
        s.world.SetReboundMask(s.body, LayerMask::FromLayer(kBounce));
        s.Run(3.0f);
        const Vec2 after = s.world.Velocity(s.body);
        EXPECT_NEAR(after.x, -v.x, 1e-4f);
        EXPECT_NEAR(after.y, v.y, 1e-4f);
        // Contact with the face at x = 5 when the centre reaches 4.5, then straight back.
        const float tContact = 4.5f / v.x;
        // Contact can fall inside a step, so this holds only if the rest of that step is travelled
        // at the turned velocity. At 60 degrees the x speed is 6: contact comes at 0.75 s, and the
        // other 2.25 s lead from 4.5 back to -9.
        const Vec2 p = s.world.Position(s.shot);
        EXPECT_NEAR(p.x, 4.5f - v.x * (3.0f - tContact), 1e-3f);
        EXPECT_NEAR(p.y, v.y * 3.0f, 1e-3f);
    }
}

TEST(CollisionBody, BouncesBetweenTwoWallsLikeTheGuideLine) {
    Scene s({0, 0});
    s.world.AddSegment({-5.75f, -50}, {-5.75f, 50}, {kBounce, "Wall", "WallL"});
    s.world.AddSegment({5.75f, -50}, {5.75f, 50}, {kBounce, "Wall", "WallR"});
    s.world.SetReboundMask(s.body, LayerMask::FromLayer(kBounce));
    s.world.SetVelocity(s.body, Vec2{3, 1}.Normalized() * 30.0f);
    s.Run(2.0f);
    const Vec2 p = s.world.Position(s.shot);
    // The walls stand at 5.75 and the radius is 0.5, so the centre has to stay within 5.25 on both
    // sides.
    EXPECT_GE(p.x, -5.25f - 1e-4f);
    EXPECT_LE(p.x, 5.25f + 1e-4f);
    EXPECT_NEAR(s.world.Velocity(s.body).Magnitude(), 30.0f, 1e-3f);
    // Unfolded, the path is a straight line: 60 units along (3, 1).
    EXPECT_NEAR(p.y, 60.0f / std::sqrt(10.0f), 1e-2f);
}

TEST(CollisionBody, FastBodiesDoNotTunnelThroughThinWallsOrSmallTriggers) {
    // 1000 units per second covers almost 17 units a frame.
    Scene wall({0, 0}, 0.1f);
    wall.world.AddSegment({8, -1}, {8, 1}, {kBounce, "Wall", "Thin"});
    wall.world.SetReboundMask(wall.body, LayerMask::FromLayer(kBounce));
    wall.world.SetVelocity(wall.body, {1000, 0});
    wall.world.Step(kStep);
    // The centre meets the wall at 7.9 and the rest of the 16.67 units leads back, to about x =
    // -0.87.
    EXPECT_LT(wall.world.Position(wall.shot).x, 8.0f);
    EXPECT_FLOAT_EQ(wall.world.Velocity(wall.body).x, -1000.0f);

    Scene trigger({0, 0}, 0.1f);
    // The centre lies 0.15 off the path and the radii add up to 0.2, so the body only grazes it.
    const ColliderId small = trigger.world.AddCircle({8, 0.15f}, 0.1f, {kOff, "Cell", "Tiny"});
    trigger.world.SetTriggerMask(trigger.body, LayerMask::FromLayer(kOff));
    trigger.world.SetVelocity(trigger.body, {1000, 0});
    trigger.world.Step(kStep);
    // An ASSERT, because the next check reads the first record and there must be one. The position
    // in it is the one at first touch, not at the end of the step.
    ASSERT_EQ(trigger.Entered(), std::vector<ColliderId>{small});
    // First touch when the centres are 0.2 apart: x = 8 - sqrt(0.04 - 0.0225).
    EXPECT_NEAR(trigger.enters[0].position.x, 8.0f - std::sqrt(0.0175f), 1e-4f);
    // The body has already gone past, so this step must not report the same cell again.
    trigger.world.Step(kStep);
    EXPECT_EQ(trigger.enters.size(), 1u);
}

TEST(CollisionBody, TriggerEnterFiresOncePerEntryInPathOrder) {
    Scene s({0, 0});
    s.world.SetTriggerMask(s.body, LayerMask::GetMask({"CellOn", "CellOff"}));
    // Cells on the way, added far to near so that ids do not give the order.
    const ColliderId far = s.world.AddCircle({6, 0}, 0.5f, {kOn, "Cell", "CELL_2"});
    const ColliderId mid = s.world.AddCircle({4, 0}, 0.5f, {kOff, "Cell", "CELL_1"});
    s.world.AddCircle({2, 5}, 0.5f, {kOff, "Cell", "CELL_9"});  // off the path
    // Radii add up to 1, so the middle cell is touched from x = 3 to 5 and the far one from 5 on.
    // Two seconds end at x = 6, still inside the far cell.
    s.world.SetVelocity(s.body, {3, 0});
    s.Run(2.0f);  // slow: each cell is touched over several frames
    EXPECT_EQ(s.Entered(), (std::vector<ColliderId>{mid, far}));
    // The far cell is still being touched and so is not entered anew; the middle one was left at x
    // = 5 and counts as a new entry on the way back.
    s.world.SetVelocity(s.body, {-3, 0});
    s.Run(1.0f);  // back out of the far cell and into the middle one again
    EXPECT_EQ(s.Entered(), (std::vector<ColliderId>{mid, far, mid}));

    // Fast: both in a single step, still in path order.
    Scene fast({0, 0});
    fast.world.SetTriggerMask(fast.body, LayerMask::FromLayer(kOn));
    const ColliderId b = fast.world.AddCircle({6, 0}, 0.5f, {kOn, "Cell", "B"});
    const ColliderId a = fast.world.AddCircle({4, 0}, 0.5f, {kOn, "Cell", "A"});
    // Ten units in one step, with first touches at x = 3 and x = 5.
    fast.world.SetVelocity(fast.body, {600, 0});
    fast.world.Step(kStep);
    EXPECT_EQ(fast.Entered(), (std::vector<ColliderId>{a, b}));
}

TEST(CollisionBody, ACallbackThatDisablesTheBodyDropsItsLaterEnters) {
    // The step at 600 units per second passes both cells, with touches at x = 2 and x = 4.
    // Disabling the body in the first callback must drop the second event, though it lies on the
    // same path.
    Scene s({0, 0});
    s.world.SetTriggerMask(s.body, LayerMask::FromLayer(kOff));
    const ColliderId first = s.world.AddCircle({3, 0}, 0.5f, {kOff, "Cell", "CELL_1"});
    const ColliderId second = s.world.AddCircle({5, 0}, 0.5f, {kOff, "Cell", "CELL_2"});
    s.world.SetOnTriggerEnter(s.body, [&s](const TriggerEvent& e) {
        s.enters.push_back(e);
        // The landing: the cell fills and the bubble goes back to its pool.
        s.world.SetLayer(e.other, kOn);
        // Disabling goes through the moving collider's id, and the body stops with it for the rest
        // of the step.
        s.world.SetEnabled(e.self, false);
    });
    s.world.SetVelocity(s.body, {600, 0});
    s.world.Step(kStep);
    EXPECT_EQ(s.Entered(), std::vector<ColliderId>{first});
    EXPECT_EQ(s.world.Layer(first), kOn);
    // Disabled bodies stay put.
    const Vec2 p = s.world.Position(s.shot);
    s.world.Step(kStep);
    EXPECT_EQ(s.world.Position(s.shot), p);
    // Back from the pool, what it touches enters again.
    s.world.SetPosition(s.shot, {5, 0});
    s.world.SetEnabled(s.shot, true);
    // With no speed, the enter can come only from the overlap at the new place, so a body need not
    // move to be reported. The first cell is 2 units away and no longer on a watched layer.
    s.world.SetVelocity(s.body, {0, 0});
    s.world.Step(kStep);
    EXPECT_EQ(s.Entered(), (std::vector<ColliderId>{first, second}));
}

TEST(CollisionBody, ACallbackMayRemoveOrReplaceItsOwnBody) {
    Scene s({0, 0});
    s.world.SetTriggerMask(s.body, LayerMask::FromLayer(kOff));
    s.world.AddCircle({3, 0}, 0.5f, {kOff, "Cell", "CELL_1"});
    s.world.AddCircle({6, 0}, 0.5f, {kOff, "Cell", "CELL_2"});
    int replaced = 0;
    s.world.SetOnTriggerEnter(s.body, [&](const TriggerEvent& e) {
        s.enters.push_back(e);
        // The callback replaces itself while it runs. The record is written first, since setting a
        // new callback may destroy the running one and what it captured.
        s.world.SetOnTriggerEnter(e.body, [&replaced](const TriggerEvent&) { ++replaced; });
    });
    // Touches come at x = 2 and x = 5, so the first step (0 to 4) runs the old callback and the
    // second (4 to 8) the new one.
    s.world.SetVelocity(s.body, {240, 0});  // 4 units a frame: one cell each step
    s.world.Step(kStep);
    s.world.Step(kStep);
    EXPECT_EQ(s.enters.size(), 1u);
    EXPECT_EQ(replaced, 1);

    Scene gone({0, 0});
    gone.world.SetTriggerMask(gone.body, LayerMask::FromLayer(kOff));
    gone.world.AddCircle({3, 0}, 0.5f, {kOff, "Cell", "CELL_1"});
    // Touched at x = 2.5, right after the first cell at x = 2 and in the same step, so an event is
    // still due when the body is removed.
    gone.world.AddCircle({3.5f, 0}, 0.5f, {kOff, "Cell", "CELL_2"});
    gone.world.SetOnTriggerEnter(gone.body, [&gone](const TriggerEvent& e) {
        gone.enters.push_back(e);
        // Removing the collider takes its body with it, which the validity check below confirms.
        gone.world.Remove(e.self);
    });
    gone.world.SetVelocity(gone.body, {600, 0});
    gone.world.Step(kStep);
    EXPECT_EQ(gone.enters.size(), 1u);
    EXPECT_FALSE(gone.world.IsValidBody(gone.body));
}

TEST(CollisionBody, GravityScalesPerBody) {
    CollisionWorld world;  // default gravity: -9.81 down
    EXPECT_EQ(world.Gravity(), (Vec2{0, -9.81f}));
    const BodyId falling = world.AddBody(world.AddCircle({0, 0}, 0.5f, {}));
    const BodyId floating = world.AddBody(world.AddCircle({5, 0}, 0.5f, {}));
    // The factor multiplies the world's gravity for this body alone; 0 lets the other one float.
    world.SetGravityScale(falling, 5);
    world.SetGravityScale(floating, 0);
    world.SetVelocity(floating, {1, 0});
    for (int i = 0; i < 60; ++i) {
        world.Step(kStep);
    }
    // Sixty steps make one second, so the speed is 5 times 9.81, or 49.05. The fall checked next
    // is about 24.93, more than the 24.53 of smooth motion, because each step moves with the speed
    // it has just gained.
    EXPECT_NEAR(world.Velocity(falling).y, -9.81f * 5, 1e-3f);
    // Velocity first, then position, each frame: y = -g * dt^2 * n(n+1)/2.
    EXPECT_NEAR(world.Position(world.BodyCollider(falling)).y,
                -9.81f * 5 * kStep * kStep * 60 * 61 / 2, 1e-3f);
    EXPECT_NEAR(world.Position(world.BodyCollider(floating)).x, 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(world.Position(world.BodyCollider(floating)).y, 0.0f);
}

TEST(CollisionBody, OnlyCirclesCarryBodiesAndOnlyOneEach) {
    CollisionWorld world;
    const ColliderId box = world.AddBox({0, 0}, {1, 1}, 0, {});
    const ColliderId circle = world.AddCircle({0, 0}, 0.5f, {});
    EXPECT_EQ(world.AddBody(box), kNoBody);
    const BodyId body = world.AddBody(circle);
    EXPECT_NE(body, kNoBody);
    // A second request is refused and does not replace the first body, which stays attached to the
    // circle.
    EXPECT_EQ(world.AddBody(circle), kNoBody);
    EXPECT_EQ(world.BodyOf(circle), body);
    world.Remove(circle);
    EXPECT_FALSE(world.IsValidBody(body));
}

TEST(CollisionWorld, KeepsTagsNamesAndUserValues) {
    CollisionWorld world;
    const ColliderId cell = world.AddCircle({0, 0}, 0.5f, {kOn, "Cell", "CELL_12", 12});
    const ColliderId wall = world.AddSegment({0, 0}, {0, 9}, {kBounce, "Wall", "WallL"});
    EXPECT_TRUE(world.CompareTag(cell, "Cell"));
    EXPECT_FALSE(world.CompareTag(wall, "Cell"));
    EXPECT_EQ(world.Name(cell), "CELL_12");
    EXPECT_EQ(world.UserValue(cell), 12);
    // No value was given for the wall, and -1 stands for that.
    EXPECT_EQ(world.UserValue(wall), -1);
    EXPECT_EQ(world.SegmentEnd(wall), (Vec2{0, 9}));
    // Ids come back into use after removal, so a kept id may later name a different collider;
    // holders have to let go of it here.
    world.Remove(cell);
    EXPECT_FALSE(world.IsValid(cell));
    // A removed id gives an empty name and does not fail.
    EXPECT_EQ(world.Name(cell), "");
    EXPECT_EQ(world.ColliderCount(), 1);
    // Removed ids are reused.
    EXPECT_EQ(world.AddCircle({0, 0}, 0.5f, {kOn, "Cell", "CELL_13", 13}), cell);
}

TEST(LayerMask, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(kOn), "CellOn");
    // The unknown name adds no layer, which the equality check below proves: the mask equals the
    // two real layers and nothing else.
    const LayerMask cellLayer = LayerMask::GetMask({"CellOn", "LineReflectWall", "Nope"});
    EXPECT_TRUE(cellLayer.Contains(kOn));
    EXPECT_TRUE(cellLayer.Contains(LayerMask::NameToLayer("LineReflectWall")));
    EXPECT_FALSE(cellLayer.Contains(kOff));
    EXPECT_EQ(cellLayer, LayerMask::FromLayer(kOn) |
                             LayerMask::FromLayer(LayerMask::NameToLayer("LineReflectWall")));
    // 40 is beyond the layers a mask can hold, so the result is empty and does not wrap round to a
    // real layer.
    EXPECT_TRUE(LayerMask::FromLayer(40).Empty());
}

}  // namespace
