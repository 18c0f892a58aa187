// The moving bodies of CollisionWorld: gravity, swept moves with rebounds, trigger-enter.

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/physics/CollisionWorld.h"

namespace orbalune::engine {

namespace {

// Rebounds one body may take in one step (a corner takes two).
constexpr int kMaxRebounds = 4;

}  // namespace

// Turns an id into a pointer, or null when it is out of range or its slot is free. The pointer
// leads into bodies_, which AddBody can grow, so don't keep it across a call that may add a body.
CollisionWorld::Body* CollisionWorld::FindBody(BodyId id) {
    if (id < 0 || static_cast<std::size_t>(id) >= bodies_.size()) {
        return nullptr;
    }
    Body& b = bodies_[static_cast<std::size_t>(id)];
    return b.alive ? &b : nullptr;
}

const CollisionWorld::Body* CollisionWorld::FindBody(BodyId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= bodies_.size()) {
        return nullptr;
    }
    const Body& b = bodies_[static_cast<std::size_t>(id)];
    return b.alive ? &b : nullptr;
}

// Accepts only a circle without a body, since StepBody sweeps the collider by its shape radius.
// The link is stored on both sides, and RemoveBody has to undo both.
BodyId CollisionWorld::AddBody(ColliderId collider) {
    Collider* c = Find(collider);
    if (c == nullptr || c->shape.type != ShapeType::Circle || c->body != kNoBody) {
        return kNoBody;
    }
    BodyId id = 0;
    // Freed slots are reused last in, first out: after removing body 2 and then body 5, the next
    // calls return 5, then 2.
    if (!freeBodies_.empty()) {
        id = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        id = static_cast<BodyId>(bodies_.size());
        bodies_.emplace_back();
    }
    // Taken after emplace_back, which may move the elements.
    Body& b = bodies_[static_cast<std::size_t>(id)];
    b = Body{};
    b.alive = true;
    b.collider = collider;
    // Two bodies that share a slot over time get different generations, which is how Step notices
    // that a callback swapped the body behind an id.
    b.generation = ++bodyGeneration_;
    c->body = id;
    return id;
}

// The collider stays in the world and loses just its link, so it can be given a body again later.
void CollisionWorld::RemoveBody(BodyId body) {
    Body* b = FindBody(body);
    if (b == nullptr) {
        return;
    }
    if (Collider* c = Find(b->collider)) {
        c->body = kNoBody;
    }
    *b = Body{};
    freeBodies_.push_back(body);
}

bool CollisionWorld::IsValidBody(BodyId body) const {
    return FindBody(body) != nullptr;
}

ColliderId CollisionWorld::BodyCollider(BodyId body) const {
    const Body* b = FindBody(body);
    return b != nullptr ? b->collider : kNoCollider;
}

void CollisionWorld::SetVelocity(BodyId body, Vec2 velocity) {
    if (Body* b = FindBody(body)) {
        b->velocity = velocity;
    }
}

Vec2 CollisionWorld::Velocity(BodyId body) const {
    const Body* b = FindBody(body);
    return b != nullptr ? b->velocity : Vec2{};
}

void CollisionWorld::SetGravityScale(BodyId body, float scale) {
    if (Body* b = FindBody(body)) {
        b->gravityScale = scale;
    }
}

float CollisionWorld::GravityScale(BodyId body) const {
    const Body* b = FindBody(body);
    return b != nullptr ? b->gravityScale : 0.0f;
}

// With an empty mask StepBody makes no cast and the body moves straight on.
void CollisionWorld::SetReboundMask(BodyId body, LayerMask mask) {
    if (Body* b = FindBody(body)) {
        b->reboundMask = mask;
    }
}

// An empty mask switches off both the collecting of enters and the contact list.
void CollisionWorld::SetTriggerMask(BodyId body, LayerMask mask) {
    if (Body* b = FindBody(body)) {
        b->triggerMask = mask;
    }
}

void CollisionWorld::SetOnTriggerEnter(BodyId body, TriggerCallback callback) {
    if (Body* b = FindBody(body)) {
        b->onTriggerEnter = std::move(callback);
    }
}

// Forgets the triggers touched at the end of the last step, so the next step reports an enter even
// for one the body is still inside.
void CollisionWorld::ResetContacts(BodyId body) {
    if (Body* b = FindBody(body)) {
        b->contactCount = 0;
    }
}

// Moves all bodies first and fires callbacks afterwards, so a callback sees the bodies at the end
// of their moves.
void CollisionWorld::Step(float dt) {
    // The negated test also rejects NaN.
    if (!(dt > 0.0f)) {
        return;
    }
    // A nested step would clear pendingEnters_ while the loop below is walking it.
    if (stepping_) {
        Log::Warning("[CollisionWorld.Step] called from a trigger callback; ignored");
        return;
    }
    stepping_ = true;
    pendingEnters_.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        StepBody(static_cast<BodyId>(i), dt);
    }
    // Gives a firing order that doesn't depend on how candidates were found. If body 3 meets
    // trigger 9 after 0.5 units and trigger 4 after 2.0, 9 fires first; at equal distances 4
    // would.
    std::sort(pendingEnters_.begin(), pendingEnters_.end(),
              [](const PendingEnter& a, const PendingEnter& b) {
                  if (a.body != b.body) {
                      return a.body < b.body;
                  }
                  if (a.travelled != b.travelled) {
                      return a.travelled < b.travelled;
                  }
                  return a.other < b.other;
              });
    // Callbacks may change the world, so each event is checked again just before it fires,
    // and nothing is held across a call.
    for (const PendingEnter& e : pendingEnters_) {
        const Body* b = FindBody(e.body);
        if (b == nullptr || !b->onTriggerEnter) {
            continue;
        }
        const Collider* self = Find(b->collider);
        const Collider* other = Find(e.other);
        if (self == nullptr || !self->enabled || other == nullptr || !other->enabled) {
            continue;
        }
        // The callback leaves its slot while it runs (a move, never an allocation), so it can
        // remove or replace its own body safely; it goes back unless it was replaced.
        const std::uint32_t generation = b->generation;
        TriggerCallback& slot = bodies_[static_cast<std::size_t>(e.body)].onTriggerEnter;
        TriggerCallback callback = std::move(slot);
        // Emptied explicitly, because the test after the call takes a filled slot to mean that the
        // callback was replaced.
        slot = nullptr;
        callback(TriggerEvent{e.body, b->collider, e.other, e.position});
        Body* after = FindBody(e.body);
        // A removed body gives null, a reused slot a different generation, and a newly set
        // callback a filled slot; in these cases the old callback is dropped.
        if (after != nullptr && after->generation == generation && !after->onTriggerEnter) {
            after->onTriggerEnter = std::move(callback);
        }
    }
    pendingEnters_.clear();
    stepping_ = false;
}

void CollisionWorld::StepBody(BodyId id, float dt) {
    Body& b = bodies_[static_cast<std::size_t>(id)];
    if (!b.alive) {
        return;
    }
    const Collider& c = colliders_[static_cast<std::size_t>(b.collider)];
    // A disabled collider freezes its body: no gravity builds up and the contact list stays as it
    // was.
    if (!c.enabled) {
        return;
    }
    const float radius = c.shape.radius;
    Vec2 pos = c.shape.center;
    // Gravity goes in before the move: from rest, with gravity -10, scale 1 and dt 0.1, the speed
    // becomes -1 and the body moves -0.1.
    b.velocity += settings_.gravity * (b.gravityScale * dt);
    // Skips the body's own collider, triggers, and walls it is already leaving; without the last
    // rule a rebound would hit the same wall again at distance 0.
    const CastFilter walls{b.reboundMask, b.collider, true, true};

    // Sweep what is left of the step after each rebound, so a fast body meets a thin wall
    // instead of jumping over it.
    float remaining = dt;
    float travelled = 0.0f;
    for (int bounce = 0; bounce <= kMaxRebounds && remaining > 0.0f; ++bounce) {
        const Vec2 move = b.velocity * remaining;
        const float length = move.Magnitude();
        // A resting body still gets a sweep of length 0, so a trigger that moved onto it is
        // noticed. The direction is just a placeholder.
        if (length <= 0.0f) {
            CollectEnters(id, pos, {1.0f, 0.0f}, 0.0f, travelled);
            break;
        }
        const Vec2 dir = move / length;
        // The leg after the fourth rebound makes no cast and uses up the rest of the step.
        const RaycastHit hit = b.reboundMask.Empty() || bounce == kMaxRebounds
                                   ? RaycastHit{}
                                   : CircleCastFiltered(pos, radius, dir, length, walls);
        if (!hit) {
            CollectEnters(id, pos, dir, length, travelled);
            pos += move;
            break;
        }
        CollectEnters(id, pos, dir, hit.distance, travelled);
        pos = hit.centroid;
        travelled += hit.distance;
        b.velocity = b.velocity.Reflect(hit.normal);
        // With dt 0.02, a move of 0.4 and a hit at 0.1, a quarter is used and 0.015 remains.
        remaining *= 1.0f - hit.distance / length;
    }
    // Must come before UpdateContacts, which reads the position from the collider.
    SetPosition(b.collider, pos);
    UpdateContacts(id);
}

// Queues the triggers first met on one straight leg. Those in the contact list from the last step
// are skipped, so staying inside a trigger doesn't fire again.
void CollisionWorld::CollectEnters(BodyId id, Vec2 from, Vec2 dir, float length,
                                   float travelledBefore) {
    const Body& b = bodies_[static_cast<std::size_t>(id)];
    if (b.triggerMask.Empty()) {
        return;
    }
    const float radius = colliders_[static_cast<std::size_t>(b.collider)].shape.radius;
    const Vec2 to = from + dir * length;
    const Aabb swept = Aabb{{std::min(from.x, to.x), std::min(from.y, to.y)},
                            {std::max(from.x, to.x), std::max(from.y, to.y)}}
                           .Expanded(radius);
    const auto firstOfBody = pendingEnters_.size();
    ForEachCandidate(swept, b.triggerMask, [&](ColliderId other) {
        const Collider& c = colliders_[static_cast<std::size_t>(other)];
        if (other == b.collider || !c.alive || !c.enabled || !b.triggerMask.Contains(c.layer)) {
            return;
        }
        // Entries past contactCount are leftovers and must not be searched.
        const auto* const contactsEnd = b.contacts.begin() + b.contactCount;
        if (std::find(b.contacts.begin(), contactsEnd, other) != contactsEnd) {
            return;
        }
        ShapeHit h;
        // Starting inside counts as a hit at distance 0.
        if (!geometry::CircleCast(c.shape, from, radius, dir, length, true, h)) {
            return;
        }
        // Touched on an earlier leg of this step already.
        for (std::size_t i = 0; i < firstOfBody; ++i) {
            const PendingEnter& p = pendingEnters_[i];
            if (p.body == id && p.other == other) {
                return;
            }
        }
        // Distances add up over the legs: 1.2 before this leg and a hit at 0.3 give 1.5, so the
        // sort in Step can compare hits from different legs.
        pendingEnters_.push_back(
            {id, other, travelledBefore + h.distance, from + dir * h.distance});
    });
}

// Rebuilds the list from the final position. A trigger crossed and left within the step is not in
// it, so coming back fires again.
void CollisionWorld::UpdateContacts(BodyId id) {
    Body& b = bodies_[static_cast<std::size_t>(id)];
    b.contactCount = 0;
    if (b.triggerMask.Empty()) {
        return;
    }
    const Shape self = colliders_[static_cast<std::size_t>(b.collider)].shape;
    ForEachCandidate(self.Bounds(), b.triggerMask, [&](ColliderId other) {
        const Collider& c = colliders_[static_cast<std::size_t>(other)];
        // Once kMaxContacts are stored, further overlaps are not remembered and can be reported as
        // enters again.
        if (other == b.collider || !c.alive || !c.enabled || !b.triggerMask.Contains(c.layer) ||
            b.contactCount >= kMaxContacts || !geometry::Overlap(self, c.shape)) {
            return;
        }
        b.contacts[static_cast<std::size_t>(b.contactCount++)] = other;
    });
}

}  // namespace orbalune::engine
