/*
 * Scrolls a content node inside a view by writing its anchoredPosition, in answer to drags, wheel
 * steps and a per-frame step. Moves from all these paths go through SetContentPosition.
 * CalculateOffset compares ViewBounds with ContentBounds to tell how far a proposed move would
 * leave the content out of bounds, and the movement type decides what is done with that. While a
 * drag lasts, Step leaves the content alone and samples its speed into velocity_; after the drag,
 * Step spends that speed as a fling or springs the content back.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Time.h"
#include "engine/scene/Node.h"

namespace orbalune::engine {
namespace {

// Critically damped spring toward target, as engines smooth a value over smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps the division below finite when smoothTime is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x without calling exp: at x = 1 it gives 1 / 2.715, about 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Do not overshoot.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        speed = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

// The give of content pulled past its end: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // The result approaches viewSize but never reaches it. With a view of 1000, a pull of 100
    // gives 1000 * (1 - 1 / 1.055), about 52.
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           sign;
}

}  // namespace

Node& ScrollView::View() const {
    return viewport != nullptr ? *viewport : node();
}

Vec2 ScrollView::contentPosition() const {
    return content != nullptr && content->rect ? content->rect->anchoredPosition : Vec2{};
}

// Not const: it moves the content node and reports it.
// NOLINTNEXTLINE(readability-make-member-function-const)
void ScrollView::SetContentPosition(Vec2 position) {
    if (content == nullptr || !content->rect) {
        return;
    }
    // A locked axis keeps its present coordinate, so callers can pass a full vector without
    // checking the axis flags.
    if (!horizontal) {
        position.x = content->rect->anchoredPosition.x;
    }
    if (!vertical) {
        position.y = content->rect->anchoredPosition.y;
    }
    // Returning here keeps listeners from hearing about moves that changed nothing.
    if (position == content->rect->anchoredPosition) {
        return;
    }
    content->rect->anchoredPosition = position;
    onValueChanged.Invoke(normalizedPosition());
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    const Rect r = View().LocalRect();
    return {r.Min(), r.Max()};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    if (content == nullptr || !content->rect) {
        return ViewBounds();
    }
    // The content is a child of the viewport: its rect moved by its local transform.
    const Rect r = content->LocalRect();
    const Affine2 m = content->LocalMatrix();
    const Vec2 a = m.Apply(r.Min());
    const Vec2 b = m.Apply(r.Max());
    // The corners are sorted again because a negative scale swaps them.
    Bounds bounds{{std::min(a.x, b.x), std::min(a.y, b.y)},
                  {std::max(a.x, b.x), std::max(a.y, b.y)}};
    // Content smaller than the view sits at its pivot's side rather than anywhere.
    const Bounds view = ViewBounds();
    const Vec2 pivot = content->rect->pivot;
    for (int axis = 0; axis < 2; ++axis) {
        float& lo = axis == 0 ? bounds.min.x : bounds.min.y;
        float& hi = axis == 0 ? bounds.max.x : bounds.max.y;
        const float viewSize = axis == 0 ? view.max.x - view.min.x : view.max.y - view.min.y;
        // Where content is smaller, the bounds are widened to the view's size, so the offset has
        // one resting place instead of a range. With a view 500 high, content 300 high and pivot y
        // 1, lo drops by 200 and hi stays, which rests the content against the top.
        const float excess = viewSize - (hi - lo);
        if (excess > 0.0f) {
            const float p = axis == 0 ? pivot.x : pivot.y;
            lo -= excess * p;
            hi += excess * (1.0f - p);
        }
    }
    return bounds;
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    // The bounds are shifted by delta without touching the node, so callers can test a move before
    // making it. A locked axis reports no offset.
    if (horizontal) {
        c.min.x += delta.x;
        c.max.x += delta.x;
        if (c.min.x > view.min.x) {
            offset.x = view.min.x - c.min.x;
        } else if (c.max.x < view.max.x) {
            offset.x = view.max.x - c.max.x;
        }
    }
    if (vertical) {
        c.min.y += delta.y;
        c.max.y += delta.y;
        // The top edge is tested first. With a view from 0 to 500 and content from -300 to 500, a
        // delta of -40 puts the content's top at 460 and the offset is +40.
        if (c.max.y < view.max.y) {
            offset.y = view.max.y - c.max.y;
        } else if (c.min.y > view.min.y) {
            offset.y = view.min.y - c.min.y;
        }
    }
    return offset;
}

Vec2 ScrollView::normalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    auto axis = [](float viewMin, float contentMin, float contentSize, float viewSize) {
        // With a view from 0 to 500 and content from -300 to 500, room is 300 and the result is
        // 300 / 300 = 1, the top end. Pulled past an end, the result leaves the range 0 to 1.
        const float room = contentSize - viewSize;
        if (room <= 0.0f) {
            return contentMin > viewMin ? 1.0f : 0.0f;
        }
        return (viewMin - contentMin) / room;
    };
    return {axis(view.min.x, c.min.x, c.max.x - c.min.x, view.max.x - view.min.x),
            axis(view.min.y, c.min.y, c.max.y - c.min.y, view.max.y - view.min.y)};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    Vec2 target = contentPosition();
    const float roomX = (c.max.x - c.min.x) - (view.max.x - view.min.x);
    const float roomY = (c.max.y - c.min.y) - (view.max.y - view.min.y);
    if (roomX > 0.0f) {
        // Solves normalizedPosition for the content's minimum edge, then shifts the anchored
        // position by the difference. An axis with no room keeps its place.
        target.x += (view.min.x - position.x * roomX) - c.min.x;
    }
    if (roomY > 0.0f) {
        target.y += (view.min.y - position.y * roomY) - c.min.y;
    }
    SetContentPosition(target);
    // Any speed left from a fling would carry the content away from the position just set.
    StopMovement();
}

bool ScrollView::ViewLocal(Vec2 screen, Vec2& out) const {
    bool ok = false;
    const Affine2 inv = View().WorldMatrix().Inverse(&ok);
    // out is written even when the inverse fails, so callers must check the result before using
    // it.
    out = inv.Apply(screen);
    return ok;
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    if (content == nullptr || !ViewLocal(e.position, pointerStartLocal_)) {
        return;
    }
    dragging_ = true;
    // Grabbing the content stops a running fling.
    velocity_ = {};
    contentStart_ = contentPosition();
}

void ScrollView::OnDrag(const PointerEvent& e) {
    Vec2 local{};
    if (!dragging_ || !ViewLocal(e.position, local)) {
        return;
    }
    // Measured from the start of the drag rather than the last event, so the rubber give below
    // does not build up from one event to the next.
    Vec2 position = contentStart_ + (local - pointerStartLocal_);
    const Vec2 offset = CalculateOffset(position - contentPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        if (offset.x != 0.0f) {
            // position already sits at the edge here, and offset points back inside, so
            // subtracting puts part of the pull back. Pulled 100 past the edge in a view of 1000,
            // the content shows about 52 past it.
            position.x -= RubberDelta(offset.x, view.max.x - view.min.x);
        }
        if (offset.y != 0.0f) {
            position.y -= RubberDelta(offset.y, view.max.y - view.min.y);
        }
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent& /*e*/) {
    // velocity_ is kept on purpose: Step turns it into the fling.
    dragging_ = false;
}

void ScrollView::OnScroll(const ScrollEvent& e) {
    Vec2 delta = e.scrollDelta;
    // Wheel up shows what lies above: the content goes down.
    delta.y = -delta.y;
    // With one axis unlocked, the stronger wheel direction drives it, so a sideways wheel still
    // scrolls a vertical list. A scroll of (3, 1) becomes y = 3.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0.0f;
    } else if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0.0f;
    }
    Vec2 position = contentPosition() + delta * scrollSensitivity;
    // Only Clamped is held at the ends here; Elastic may pass them, and Step springs it back.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - contentPosition());
    }
    SetContentPosition(position);
}

void ScrollView::LateUpdate(const Time& time) {
    Step(time.unscaledDeltaTime());
}

void ScrollView::Step(float dt) {
    // A dt of zero would also divide by zero in the speed sample below.
    if (content == nullptr || !content->rect || dt <= 0.0f) {
        return;
    }
    const Vec2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = contentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& pos = axis == 0 ? position.x : position.y;
            float& speed = axis == 0 ? velocity_.x : velocity_.y;
            const float off = axis == 0 ? offset.x : offset.y;
            const bool spring = movementType == MovementType::Elastic && off != 0.0f;
            if (spring && std::fabs(off) < 0.01f) {
                // The spring only nears its end; settle on it rather than creep forever.
                pos += off;
                speed = 0.0f;
            } else if (spring) {
                // off is measured afresh each step, so pos + off is the edge itself.
                pos = SmoothDamp(pos, pos + off, speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate. At 0.135 and a
                // 1/60 s step, a speed of 1000 falls to about 967.
                speed *= std::pow(decelerationRate, dt);
                // Decay alone never reaches zero, so slow speeds are cut off to let the fling end.
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                pos += speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        // SetVelocity can give speed to a locked axis; it is dropped here, since the content
        // cannot move that way.
        if (!horizontal) {
            velocity_.x = 0.0f;
        }
        if (!vertical) {
            velocity_.y = 0.0f;
        }
        if (movementType == MovementType::Clamped) {
            // Tests the position after the fling moved it. Hitting an end also ends the speed on
            // that axis.
            const Vec2 clampOffset = CalculateOffset(position - contentPosition());
            position += clampOffset;
            if (clampOffset.x != 0.0f) {
                velocity_.x = 0.0f;
            }
            if (clampOffset.y != 0.0f) {
                velocity_.y = 0.0f;
            }
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        const Vec2 now = contentPosition();
        if (hasPrev_) {
            const Vec2 fresh = (now - prevPosition_) / dt;
            // Blends the new sample in, about a sixth at 1/60 s, so one jerky frame does not
            // decide the fling. The cap stops long frames from overshooting the sample. Holding
            // the pointer still lets the speed fade before release.
            const float k = std::min(dt * 10.0f, 1.0f);
            velocity_ = velocity_ + (fresh - velocity_) * k;
        }
    }
    // Recorded on steps without a drag too, so the first sample of a drag has a recent position to
    // compare with.
    prevPosition_ = contentPosition();
    hasPrev_ = true;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // The content may be moved while disabled; forgetting the old position keeps that jump from
    // being read as speed.
    hasPrev_ = false;
}

}  // namespace orbalune::engine
