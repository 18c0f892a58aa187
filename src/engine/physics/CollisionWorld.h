#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Vec2.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SpatialHash.h"

namespace orbalune::engine {

// Stable small integers: an id names the same collider (or body) until it is removed; removed
// ids are handed out again by later adds.
using ColliderId = std::int32_t;
using BodyId = std::int32_t;
inline constexpr ColliderId kNoCollider = -1;
inline constexpr BodyId kNoBody = -1;

// What a collider is besides its shape, given when it is made. Tag and name are copied.
struct ColliderInfo {
    int layer = 0;                // index into the layer table, see LayerMask::NameToLayer
    std::string_view tag;         // e.g. "Cell", "Wall"
    std::string_view name;        // e.g. "CELL_12"
    std::int32_t userValue = -1;  // free for the owner, e.g. the cell number
    bool isTrigger = false;
};

// The first collider a ray or a cast meets. Empty (false) when nothing was hit.
struct RaycastHit {
    ColliderId collider = kNoCollider;
    Vec2 point;     // contact point on the collider's surface (the origin for a start inside)
    Vec2 normal;    // surface normal at the point, pointing out of the collider
    Vec2 centroid;  // ray: the point; circle cast: the cast circle's centre at contact
    float distance = 0.0f;
    float fraction = 0.0f;  // distance / max distance

    explicit operator bool() const { return collider != kNoCollider; }
};

// A body's collider began to touch another collider of its trigger mask.
struct TriggerEvent {
    BodyId body = kNoBody;
    ColliderId self = kNoCollider;   // the body's own collider
    ColliderId other = kNoCollider;  // the collider entered
    Vec2 position;                   // the body's centre when the contact began
};
using TriggerCallback = std::function<void(const TriggerEvent&)>;

struct CollisionWorldSettings {
    // Side of one bucket of the spatial index; about a collider's diameter is best.
    float bucketSize = 1.0f;
    // Number of hash buckets (rounded up to a power of two).
    int bucketCount = 8192;
    // A collider whose bounds would cover more buckets than this (long walls) is kept in a
    // short list that every query tests instead.
    int maxBucketsPerCollider = 64;
    Vec2 gravity{0.0f, -9.81f};
    // Queries and casts see trigger colliders too.
    bool queriesHitTriggers = true;
    // A ray or cast that starts inside a collider hits it at the origin with distance 0.
    bool queriesStartInColliders = true;
};

// The 2D collision world: circle, box and segment colliders with a layer, a tag, a name and a
// user value; ray and circle casts; circle and box overlaps; and moving bodies.
//
// Semantics follow the engine the game was designed against (its 2D physics queries):
// - Angles are in degrees, counter-clockwise; a box's size is its full width and height.
// - A ray that starts inside (or on) a circle or box reports it at the origin, distance 0,
//   normal opposite to the direction; a circle cast that starts overlapping reports distance
//   0 with the normal that would push it out (see queriesStartInColliders). Segments have no
//   inside: a ray from a point of one meets it at distance 0.
// - A ray reports the first hit along it; hits at the same distance go to the lower id.
// - Touching counts: a tangent ray hits, shapes whose edges touch overlap.
// - Disabled colliders are never hit, never overlap and never rebound or trigger anything;
//   neither are colliders with NaN coordinates.
// - Layer masks select colliders by their layer bit.
// - Overlap queries write collider ids into the caller's buffer in increasing id order and
//   return how many were written; when the buffer is too small, the lowest ids are kept.
//
// Building (adding colliders, tags, bodies, callbacks) allocates; do it at load time. Moving
// a collider, changing its layer or its enabled flag, every query and Step do not allocate
// once the index has warmed up. Results depend only on the calls made, never on addresses or
// hashing order. Not thread-safe: queries reuse internal scratch space.
class CollisionWorld {
public:
    explicit CollisionWorld(CollisionWorldSettings settings = {});

    // Room for this many colliders and bodies without further allocation.
    void Reserve(int colliders, int bodies);
    // Removes every collider and body.
    void Clear();

    // --- Colliders ---------------------------------------------------------------------------
    ColliderId AddCircle(Vec2 center, float radius, const ColliderInfo& info);
    ColliderId AddBox(Vec2 center, Vec2 size, float angleDegrees, const ColliderInfo& info);
    ColliderId AddSegment(Vec2 a, Vec2 b, const ColliderInfo& info);
    // Removes a collider and the body on it, if any. Unknown ids are ignored.
    void Remove(ColliderId id);

    // Cheap changes; unknown ids are ignored. A segment's position is its midpoint.
    void SetPosition(ColliderId id, Vec2 position);
    void SetLayer(ColliderId id, int layer);
    void SetEnabled(ColliderId id, bool enabled);
    void SetTrigger(ColliderId id, bool isTrigger);
    void SetUserValue(ColliderId id, std::int32_t value);
    void SetRadius(ColliderId id, float radius);          // circles only
    void SetBoxAngle(ColliderId id, float angleDegrees);  // boxes only

    [[nodiscard]] bool IsValid(ColliderId id) const;
    [[nodiscard]] int ColliderCount() const { return liveColliders_; }
    [[nodiscard]] ShapeType TypeOf(ColliderId id) const;
    [[nodiscard]] Vec2 Position(ColliderId id) const;
    [[nodiscard]] float Radius(ColliderId id) const;       // circles; 0 otherwise
    [[nodiscard]] Vec2 BoxSize(ColliderId id) const;       // boxes; zero otherwise
    [[nodiscard]] float BoxAngle(ColliderId id) const;     // boxes, degrees; 0 otherwise
    [[nodiscard]] Vec2 SegmentStart(ColliderId id) const;  // segments; the position otherwise
    [[nodiscard]] Vec2 SegmentEnd(ColliderId id) const;    // segments; the position otherwise
    [[nodiscard]] int Layer(ColliderId id) const;
    [[nodiscard]] bool IsEnabled(ColliderId id) const;
    [[nodiscard]] bool IsTrigger(ColliderId id) const;
    [[nodiscard]] std::int32_t UserValue(ColliderId id) const;
    [[nodiscard]] std::string_view Tag(ColliderId id) const;
    [[nodiscard]] std::string_view Name(ColliderId id) const;
    [[nodiscard]] bool CompareTag(ColliderId id, std::string_view tag) const;
    // The body riding on a collider, kNoBody if none.
    [[nodiscard]] BodyId BodyOf(ColliderId id) const;

    // --- Queries -----------------------------------------------------------------------------
    // First collider of the mask met by the ray from origin along direction (any length; it is
    // normalised) within maxDistance. A zero direction hits only what contains the origin.
    [[nodiscard]] RaycastHit Raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                     LayerMask mask) const;
    // The same for a circle of the given radius swept along the ray.
    [[nodiscard]] RaycastHit CircleCast(Vec2 origin, float radius, Vec2 direction,
                                        float maxDistance, LayerMask mask) const;
    // Colliders of the mask that overlap the circle.
    int OverlapCircle(Vec2 center, float radius, LayerMask mask,
                      std::span<ColliderId> results) const;
    // Colliders of the mask that overlap the box of the given full size, turned by the angle.
    int OverlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask,
                   std::span<ColliderId> results) const;
    // The lowest-id collider of the mask containing the point, kNoCollider if none.
    [[nodiscard]] ColliderId OverlapPoint(Vec2 point, LayerMask mask) const;

    // --- Bodies ------------------------------------------------------------------------------
    // A moving body on a circle collider (it moves the collider); kNoBody for another shape or
    // a collider that already has a body. Starts at rest, gravity scale 1, empty masks.
    BodyId AddBody(ColliderId collider);
    void RemoveBody(BodyId body);
    [[nodiscard]] bool IsValidBody(BodyId body) const;
    [[nodiscard]] ColliderId BodyCollider(BodyId body) const;

    void SetVelocity(BodyId body, Vec2 velocity);
    [[nodiscard]] Vec2 Velocity(BodyId body) const;
    void SetGravityScale(BodyId body, float scale);
    [[nodiscard]] float GravityScale(BodyId body) const;
    // Non-trigger colliders of this mask stop the body and reflect its velocity (speed kept).
    void SetReboundMask(BodyId body, LayerMask mask);
    // Colliders of this mask (trigger or not) report a trigger-enter when the body begins to
    // touch them, once per entry: the body must separate before the next enter. Up to 24
    // colliders touched at once are remembered; a further one would enter again each step.
    void SetTriggerMask(BodyId body, LayerMask mask);
    void SetOnTriggerEnter(BodyId body, TriggerCallback callback);
    // Forgets the contacts of a body, so what it touches now enters again (on reuse from a pool).
    void ResetContacts(BodyId body);

    [[nodiscard]] Vec2 Gravity() const { return settings_.gravity; }
    void SetGravity(Vec2 gravity) { settings_.gravity = gravity; }

    // Moves every enabled body by dt seconds, in body id order: gravity, then a swept move that
    // rebounds on the first wall in its way (no tunnelling through thin walls), then the
    // trigger-enter callbacks of the step in order of contact along the path, lower id first.
    // A callback may move, disable, remove or re-callback bodies (its own too) and change
    // colliders; later enters of a body or collider that was disabled or removed are dropped.
    // Step called from a callback is ignored.
    void Step(float dt);

    [[nodiscard]] const CollisionWorldSettings& Settings() const { return settings_; }

private:
    static constexpr int kMaxContacts = 24;
    // Slack around the indexed area so rounding at its border never skips a bucket.
    static constexpr float kBoundsMargin = 1e-3f;

    struct Collider {
        Shape shape;
        float angle = 0.0f;  // box, degrees
        int layer = 0;
        std::int32_t userValue = -1;
        int tag = -1;  // index into tags_
        std::string name;
        BodyId body = kNoBody;
        bool alive = false;
        bool enabled = true;
        bool trigger = false;
        bool large = false;  // in large_ instead of the hash
        BucketRange range;   // buckets it is listed in (when not large)
    };

    struct Body {
        ColliderId collider = kNoCollider;
        Vec2 velocity;
        float gravityScale = 1.0f;
        LayerMask reboundMask;
        LayerMask triggerMask;
        TriggerCallback onTriggerEnter;
        std::array<ColliderId, kMaxContacts> contacts{};
        int contactCount = 0;
        std::uint32_t generation = 0;  // tells a reused id from the body that had it before
        bool alive = false;
    };

    struct PendingEnter {
        BodyId body = kNoBody;
        ColliderId other = kNoCollider;
        float travelled = 0.0f;
        Vec2 position;
    };

    [[nodiscard]] const Collider* Find(ColliderId id) const;
    Collider* Find(ColliderId id);
    Body* FindBody(BodyId id);
    [[nodiscard]] const Body* FindBody(BodyId id) const;
    ColliderId NewCollider(const ColliderInfo& info);
    void Index(ColliderId id);
    void Unindex(ColliderId id);
    void Reindex(ColliderId id);
    [[nodiscard]] Aabb Bounds(const Collider& c) const;
    [[nodiscard]] bool Selectable(const Collider& c, LayerMask mask) const;
    void CountLayer(const Collider& c, int delta);
    void SyncSelectBits(ColliderId id);
    [[nodiscard]] bool GridHasAny(LayerMask mask) const {
        return (gridLayers_.value & mask.value) != 0;
    }

    // Calls visit(id) once for every enabled collider of the mask that may touch the box,
    // large ones included; skips the hash when it holds nothing enabled of the mask.
    template <typename Visit>
    void ForEachCandidate(const Aabb& box, LayerMask mask, Visit&& visit) const;
    void TestRayCandidate(ColliderId id, Vec2 origin, Vec2 dir, float maxDistance, LayerMask mask,
                          RaycastHit& best) const;
    struct CastFilter {
        LayerMask mask;
        ColliderId exclude = kNoCollider;
        bool solidOnly = false;        // skip triggers (rebounds)
        bool onlyApproaching = false;  // skip start overlaps the cast moves away from
    };
    [[nodiscard]] RaycastHit CircleCastFiltered(Vec2 origin, float radius, Vec2 dir,
                                                float maxDistance, const CastFilter& filter) const;
    void StepBody(BodyId id, float dt);
    void CollectEnters(BodyId id, Vec2 from, Vec2 dir, float length, float travelledBefore);
    void UpdateContacts(BodyId id);
    [[nodiscard]] std::uint32_t NextStamp() const;

    CollisionWorldSettings settings_;
    SpatialHash hash_;
    std::vector<Collider> colliders_;
    std::vector<ColliderId> freeColliders_;
    std::vector<ColliderId> large_;
    std::vector<Body> bodies_;
    std::vector<BodyId> freeBodies_;
    std::uint32_t bodyGeneration_ = 0;
    std::vector<std::string> tags_;
    int liveColliders_ = 0;
    // Enabled colliders per layer in the hash, so a query skips the walk when none can match.
    std::array<int, LayerMask::kLayerCount> gridLayerCounts_{};
    LayerMask gridLayers_;  // the layers whose count is above 0
    // Grows to hold every collider ever in the hash; a ray walks only inside it.
    Aabb gridBounds_;
    bool gridBoundsSet_ = false;

    // Scratch, reused by every query and step.
    mutable std::vector<std::uint32_t> visitStamp_;
    // Per collider: its layer bit while alive and enabled, else 0. Kept apart from the
    // colliders so that candidates of other layers are skipped without touching them.
    std::vector<std::uint32_t> selectBits_;
    mutable std::uint32_t stamp_ = 0;
    std::vector<PendingEnter> pendingEnters_;
    bool stepping_ = false;
};

template <typename Visit>
void CollisionWorld::ForEachCandidate(const Aabb& box, LayerMask mask, Visit&& visit) const {
    for (const ColliderId id : large_) {
        if ((selectBits_[static_cast<std::size_t>(id)] & mask.value) != 0) {
            visit(id);
        }
    }
    if (!gridBoundsSet_ || !GridHasAny(mask)) {
        return;
    }
    const Aabb area = gridBounds_.Expanded(kBoundsMargin);
    if (!box.Overlaps(area)) {
        return;
    }
    const Aabb clipped{{std::max(box.min.x, area.min.x), std::max(box.min.y, area.min.y)},
                       {std::min(box.max.x, area.max.x), std::min(box.max.y, area.max.y)}};
    const BucketRange range = hash_.RangeOf(clipped);
    const std::uint32_t stamp = NextStamp();
    for (int y = range.y0; y <= range.y1; ++y) {
        for (int x = range.x0; x <= range.x1; ++x) {
            for (const ColliderId id : hash_.Bucket(x, y)) {
                const auto at = static_cast<std::size_t>(id);
                if ((selectBits_[at] & mask.value) != 0 && visitStamp_[at] != stamp) {
                    visitStamp_[at] = stamp;
                    visit(id);
                }
            }
        }
    }
}

}  // namespace orbalune::engine
