/*
 * Keeps the collider table of the 2D collision world and the indexes that queries read from it.
 * Adding a collider takes a slot whose number is its id, fills in the shape, then files it either
 * in the spatial hash or in the list of large colliders. Later changes go through an id lookup and
 * must leave four things in step with the collider: its bucket range, the per-layer counts, its
 * select bits and the grid bounds. Setters that alter geometry therefore end in a reindex, while
 * layer and enabled changes only adjust counts and bits. Getters answer unknown ids with a neutral
 * value instead of failing.
 */
#include "engine/physics/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace orbalune::engine {

namespace {

// Beyond this a collider is kept out of the spatial hash.
constexpr float kFarCoordinate = 1e6f;

// False also for NaN.
bool Indexable(const Aabb& box) {
    return std::fabs(box.min.x) < kFarCoordinate && std::fabs(box.min.y) < kFarCoordinate &&
           std::fabs(box.max.x) < kFarCoordinate && std::fabs(box.max.y) < kFarCoordinate;
}

void Warn(std::string_view operation, const std::string& message) {
    Log::Warning("[CollisionWorld." + std::string(operation) + "] " + message);
}

}  // namespace

CollisionWorld::CollisionWorld(CollisionWorldSettings settings)
    : settings_(settings), hash_(settings.bucketSize, settings.bucketCount) {
    // The hash may settle on another bucket size than the one asked for, so the settings take over
    // the size really in use.
    settings_.bucketSize = hash_.BucketSize();
    pendingEnters_.reserve(256);
}

// Negative counts are treated as 0, since a cast to size_t would turn them into huge requests. The
// three arrays indexed by collider id get the same room.
void CollisionWorld::Reserve(int colliders, int bodies) {
    colliders_.reserve(static_cast<std::size_t>(std::max(colliders, 0)));
    visitStamp_.reserve(static_cast<std::size_t>(std::max(colliders, 0)));
    selectBits_.reserve(static_cast<std::size_t>(std::max(colliders, 0)));
    bodies_.reserve(static_cast<std::size_t>(std::max(bodies, 0)));
}

// Ids start from 0 again afterwards, so ids kept from before may name new colliders. The tag table
// stays, and later adds with the same tags find their old entries. The grid bounds shrink only
// here; removing colliders one by one leaves them as wide as they were.
void CollisionWorld::Clear() {
    hash_.Clear();
    colliders_.clear();
    freeColliders_.clear();
    large_.clear();
    bodies_.clear();
    freeBodies_.clear();
    visitStamp_.clear();
    selectBits_.clear();
    pendingEnters_.clear();
    liveColliders_ = 0;
    gridLayerCounts_.fill(0);
    gridLayers_ = {};
    gridBounds_ = {};
    gridBoundsSet_ = false;
}

// --- Colliders -------------------------------------------------------------------------------

const CollisionWorld::Collider* CollisionWorld::Find(ColliderId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= colliders_.size()) {
        return nullptr;
    }
    const Collider& c = colliders_[static_cast<std::size_t>(id)];
    return c.alive ? &c : nullptr;
}

// Takes any id, kNoCollider included. A removed slot stays in the array with alive false, which is
// why the range test alone is not enough. The pointer lasts only until colliders_ grows.
CollisionWorld::Collider* CollisionWorld::Find(ColliderId id) {
    if (id < 0 || static_cast<std::size_t>(id) >= colliders_.size()) {
        return nullptr;
    }
    Collider& c = colliders_[static_cast<std::size_t>(id)];
    return c.alive ? &c : nullptr;
}

// Fills a slot but does not index it: the caller must set the shape and then call Index. The id
// removed last is reused first. Otherwise all arrays indexed by collider id grow together, so that
// one id is valid in each.
ColliderId CollisionWorld::NewCollider(const ColliderInfo& info) {
    ColliderId id = 0;
    if (!freeColliders_.empty()) {
        id = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        id = static_cast<ColliderId>(colliders_.size());
        colliders_.emplace_back();
        visitStamp_.push_back(0);
        selectBits_.push_back(0);
    }
    Collider& c = colliders_[static_cast<std::size_t>(id)];
    // A reused slot still holds the values of its former collider, such as its body, tag and
    // enabled flag, so it is reset before being filled.
    c = Collider{};
    c.alive = true;
    c.layer = info.layer;
    if (info.layer < 0 || info.layer >= LayerMask::kLayerCount) {
        Warn("Add", "layer " + std::to_string(info.layer) + " out of range for \"" +
                        std::string(info.name) + "\", using 0");
        c.layer = 0;
    }
    c.userValue = info.userValue;
    c.trigger = info.isTrigger;
    c.name.assign(info.name);
    if (!info.tag.empty()) {
        // Tags are stored once and colliders keep an index. The index is taken before the append
        // because emplace_back may invalidate the iterator. With "Cell" and "Wall" stored, a new
        // tag finds end, gets index 2, and is then appended at that place.
        const auto it = std::find(tags_.begin(), tags_.end(), info.tag);
        c.tag = static_cast<int>(it - tags_.begin());
        if (it == tags_.end()) {
            tags_.emplace_back(info.tag);
        }
    }
    ++liveColliders_;
    SyncSelectBits(id);
    return id;
}

ColliderId CollisionWorld::AddCircle(Vec2 center, float radius, const ColliderInfo& info) {
    const ColliderId id = NewCollider(info);
    colliders_[static_cast<std::size_t>(id)].shape = Shape::Circle(center, radius);
    Index(id);
    return id;
}

ColliderId CollisionWorld::AddBox(Vec2 center, Vec2 size, float angleDegrees,
                                  const ColliderInfo& info) {
    const ColliderId id = NewCollider(info);
    Collider& c = colliders_[static_cast<std::size_t>(id)];
    c.shape = Shape::Box(center, size, angleDegrees);
    // The angle is kept beside the shape so that BoxAngle returns the number the caller gave.
    c.angle = angleDegrees;
    Index(id);
    return id;
}

ColliderId CollisionWorld::AddSegment(Vec2 a, Vec2 b, const ColliderInfo& info) {
    const ColliderId id = NewCollider(info);
    colliders_[static_cast<std::size_t>(id)].shape = Shape::Segment(a, b);
    Index(id);
    return id;
}

void CollisionWorld::Remove(ColliderId id) {
    Collider* c = Find(id);
    if (c == nullptr) {
        return;
    }
    // The body goes first, while the collider it rides on is still alive and indexed.
    if (c->body != kNoBody) {
        RemoveBody(c->body);
    }
    Unindex(id);
    c->alive = false;
    // Must follow the change of alive: the bits become 0, so queries no longer select this id.
    SyncSelectBits(id);
    c->name.clear();
    freeColliders_.push_back(id);
    --liveColliders_;
    // A reused id must not count as already touched.
    for (Body& b : bodies_) {
        auto* const end = b.contacts.begin() + b.contactCount;
        // Closes the gap and keeps the order of the rest: contacts 4, 7, 9 without 7 become 4, 9
        // and the count drops from 3 to 2.
        auto* const it = std::remove(b.contacts.begin(), end, id);
        b.contactCount = static_cast<int>(it - b.contacts.begin());
    }
}

Aabb CollisionWorld::Bounds(const Collider& c) const {
    return c.shape.Bounds();
}

// Call with -1 before changing the layer, enabled or large flag and with +1 after, so that both
// calls see the right state. Colliders that are large or disabled count for nothing here. A
// layer's bit stays set while its count is above 0: going from 2 to 1 keeps it, from 1 to 0 clears
// it, and queries for that layer alone then skip the hash.
void CollisionWorld::CountLayer(const Collider& c, int delta) {
    if (!c.large && c.enabled) {
        const auto layer = static_cast<std::size_t>(c.layer);
        gridLayerCounts_[layer] += delta;
        const LayerMask bit = LayerMask::FromLayer(c.layer);
        gridLayers_ = gridLayerCounts_[layer] > 0 ? gridLayers_ | bit
                                                  : LayerMask(gridLayers_.value & ~bit.value);
    }
}

// Call after each change of alive, enabled or layer, since queries choose candidates by these bits
// without looking at the collider itself.
void CollisionWorld::SyncSelectBits(ColliderId id) {
    const Collider& c = colliders_[static_cast<std::size_t>(id)];
    selectBits_[static_cast<std::size_t>(id)] =
        c.alive && c.enabled ? LayerMask::FromLayer(c.layer).value : 0U;
}

void CollisionWorld::Index(ColliderId id) {
    Collider& c = colliders_[static_cast<std::size_t>(id)];
    const Aabb box = Bounds(c);
    const BucketRange range = hash_.RangeOf(box);
    // Far-flung or broken (NaN) coordinates stay out of the hash, so they cannot stretch the
    // indexed area that rays walk; the exact tests still see them.
    c.large = !Indexable(box) || range.Count() > settings_.maxBucketsPerCollider;
    // With buckets of side 1 and the default limit of 64, a level wall 100 long covers at least
    // 100 buckets and goes to the large list, while a small circle is hashed.
    if (c.large) {
        large_.push_back(id);
        c.range = {};
    } else {
        hash_.Insert(id, range);
        c.range = range;
        gridBounds_ = gridBoundsSet_ ? gridBounds_.Union(box) : box;
        gridBoundsSet_ = true;
    }
    // Comes last because CountLayer reads the large flag set above.
    CountLayer(c, +1);
}

// Erases by the stored range, not by the current shape, because setters have already changed the
// shape when they get here. The layer count is lowered before the large flag is reset, as it
// depends on that flag.
void CollisionWorld::Unindex(ColliderId id) {
    Collider& c = colliders_[static_cast<std::size_t>(id)];
    CountLayer(c, -1);
    if (c.large) {
        large_.erase(std::remove(large_.begin(), large_.end(), id), large_.end());
    } else {
        hash_.Erase(id, c.range);
    }
    c.range = {};
    c.large = false;
}

// Call after the shape has changed. Even when the buckets stay the same the box can reach past the
// grid bounds, and queries are clipped to those, so the bounds must grow on the short path too.
// Large colliders take the long path each time, which lets them return to the hash once they fit.
void CollisionWorld::Reindex(ColliderId id) {
    Collider& c = colliders_[static_cast<std::size_t>(id)];
    const Aabb box = Bounds(c);
    const BucketRange range = hash_.RangeOf(box);
    if (!c.large && range == c.range && Indexable(box)) {
        // Moving inside the same buckets (most frames of a flying bubble) costs nothing more.
        gridBounds_ = gridBounds_.Union(box);
        return;
    }
    Unindex(id);
    Index(id);
}

// Only the centre changes, so a segment keeps its length and direction and moves as a whole.
void CollisionWorld::SetPosition(ColliderId id, Vec2 position) {
    Collider* c = Find(id);
    if (c == nullptr || c->shape.center == position) {
        return;
    }
    c->shape.center = position;
    Reindex(id);
}

void CollisionWorld::SetLayer(ColliderId id, int layer) {
    Collider* c = Find(id);
    if (c == nullptr || c->layer == layer) {
        return;
    }
    // Unlike an add, which falls back to layer 0, a bad layer here leaves the collider as it was.
    // The test also protects gridLayerCounts_, which is indexed by layer.
    if (layer < 0 || layer >= LayerMask::kLayerCount) {
        Warn("SetLayer",
             "layer " + std::to_string(layer) + " out of range for \"" + c->name + "\"");
        return;
    }
    CountLayer(*c, -1);
    c->layer = layer;
    SyncSelectBits(id);
    CountLayer(*c, +1);
}

// The collider keeps its place in the buckets or the large list while disabled; its zero select
// bits hide it. Switching it on again needs no new insertion.
void CollisionWorld::SetEnabled(ColliderId id, bool enabled) {
    Collider* c = Find(id);
    if (c == nullptr || c->enabled == enabled) {
        return;
    }
    CountLayer(*c, -1);
    c->enabled = enabled;
    SyncSelectBits(id);
    CountLayer(*c, +1);
    // A disabled collider touches nothing, so its body starts afresh when it comes back.
    if (!enabled && c->body != kNoBody) {
        ResetContacts(c->body);
    }
}

void CollisionWorld::SetTrigger(ColliderId id, bool isTrigger) {
    if (Collider* c = Find(id)) {
        c->trigger = isTrigger;
    }
}

void CollisionWorld::SetUserValue(ColliderId id, std::int32_t value) {
    if (Collider* c = Find(id)) {
        c->userValue = value;
    }
}

void CollisionWorld::SetRadius(ColliderId id, float radius) {
    Collider* c = Find(id);
    if (c == nullptr || c->shape.type != ShapeType::Circle) {
        return;
    }
    // Negative radii become 0. So does NaN, but only with 0 as the first argument, because
    // std::max returns its first argument when the comparison is false.
    c->shape.radius = std::max(0.0f, radius);
    Reindex(id);
}

void CollisionWorld::SetBoxAngle(ColliderId id, float angleDegrees) {
    Collider* c = Find(id);
    if (c == nullptr || c->shape.type != ShapeType::Box) {
        return;
    }
    // The shape stores half extents and Shape::Box takes the full size, hence the doubling: a 4 by
    // 2 box is kept as 2 by 1 and passed on as 4 by 2.
    c->shape = Shape::Box(c->shape.center, c->shape.half * 2.0f, angleDegrees);
    c->angle = angleDegrees;
    Reindex(id);
}

bool CollisionWorld::IsValid(ColliderId id) const {
    return Find(id) != nullptr;
}

// An unknown id also reads as Circle; use IsValid to tell the two apart.
ShapeType CollisionWorld::TypeOf(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr ? c->shape.type : ShapeType::Circle;
}

Vec2 CollisionWorld::Position(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr ? c->shape.center : Vec2{};
}

float CollisionWorld::Radius(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr && c->shape.type == ShapeType::Circle ? c->shape.radius : 0.0f;
}

Vec2 CollisionWorld::BoxSize(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr && c->shape.type == ShapeType::Box ? c->shape.half * 2.0f : Vec2{};
}

float CollisionWorld::BoxAngle(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr && c->shape.type == ShapeType::Box ? c->angle : 0.0f;
}

// A segment is stored as its midpoint and half the vector from start to end. From (0, 0) to (4, 2)
// that is centre (2, 1) and half (2, 1), so subtracting gives the start and adding gives the end.
Vec2 CollisionWorld::SegmentStart(ColliderId id) const {
    const Collider* c = Find(id);
    if (c == nullptr) {
        return {};
    }
    return c->shape.type == ShapeType::Segment ? c->shape.center - c->shape.half : c->shape.center;
}

Vec2 CollisionWorld::SegmentEnd(ColliderId id) const {
    const Collider* c = Find(id);
    if (c == nullptr) {
        return {};
    }
    return c->shape.type == ShapeType::Segment ? c->shape.center + c->shape.half : c->shape.center;
}

int CollisionWorld::Layer(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr ? c->layer : -1;
}

bool CollisionWorld::IsEnabled(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr && c->enabled;
}

bool CollisionWorld::IsTrigger(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr && c->trigger;
}

// -1 is also the default user value, so it does not prove that the id is unknown.
std::int32_t CollisionWorld::UserValue(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr ? c->userValue : -1;
}

// The view points into tags_, so copy it if it must outlive the adding of a collider with a new
// tag.
std::string_view CollisionWorld::Tag(ColliderId id) const {
    const Collider* c = Find(id);
    if (c == nullptr || c->tag < 0) {
        return {};
    }
    return tags_[static_cast<std::size_t>(c->tag)];
}

// The view points into the collider itself: removing it or growing the collider array ends its
// use.
std::string_view CollisionWorld::Name(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr ? std::string_view(c->name) : std::string_view();
}

// Without the validity test an unknown id would match an empty tag, because Tag returns an empty
// view for it. A live collider without a tag does match one.
bool CollisionWorld::CompareTag(ColliderId id, std::string_view tag) const {
    return IsValid(id) && Tag(id) == tag;
}

BodyId CollisionWorld::BodyOf(ColliderId id) const {
    const Collider* c = Find(id);
    return c != nullptr ? c->body : kNoBody;
}

}  // namespace orbalune::engine
