/*
 * Turns pointer positions into a value within a range and shows it by moving the anchors of the
 * fill and handle. Presses and drags pass through FollowPointer and SetNormalizedValue to Set,
 * where setters and range changes also end up, so clamping, visuals and notification happen in one
 * place.
 */
#include "engine/scene/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace orbalune::engine {

void Slider::SetRange(float minValue, float maxValue) {
    // Swapped bounds are put in order, so (10, 0) becomes 0 to 10. The current value is then
    // fitted to the new range, and listeners hear of it if it changed.
    minValue_ = std::min(minValue, maxValue);
    maxValue_ = std::max(minValue, maxValue);
    Set(value_, true);
}

float Slider::normalizedValue() const {
    const float span = maxValue_ - minValue_;
    return span > 0.0f ? (value_ - minValue_) / span : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
    float v = std::clamp(value, minValue_, maxValue_);
    if (wholeNumbers) {
        v = std::round(v);
    }
    const bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, so setting the same value again refreshes the anchors
    // after direction or fillRect was assigned.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) {
        FollowPointer(e.position);
    }
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) {
        FollowPointer(e.position);
    }
}

void Slider::FollowPointer(Vec2 screen) {
    const Rect r = node().LocalRect();
    if (r.width <= 0.0f || r.height <= 0.0f) {
        return;
    }
    const Vec2 local = node().InverseTransformPoint(screen);
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // With r.x = -100 and a width of 200, a local x of 50 gives 0.75; RightToLeft turns that into
    // 0.25. Points outside the rect are clamped in SetNormalizedValue.
    float t = horizontal ? (local.x - r.x) / r.width : (local.y - r.y) / r.height;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() const {
    float t = normalizedValue();
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (fillRect != nullptr && fillRect->rect) {
        RectTransform& f = *fillRect->rect;
        // Only anchors along the sliding axis are written. At t = 0.25 reversed, the fill spans
        // 0.75 to 1 and the handle sits at 0.75.
        if (horizontal) {
            f.anchorMin.x = reversed ? 1.0f - t : 0.0f;
            f.anchorMax.x = reversed ? 1.0f : t;
        } else {
            f.anchorMin.y = reversed ? 1.0f - t : 0.0f;
            f.anchorMax.y = reversed ? 1.0f : t;
        }
    }
    if (handleRect != nullptr && handleRect->rect) {
        RectTransform& h = *handleRect->rect;
        if (reversed) {
            t = 1.0f - t;
        }
        if (horizontal) {
            h.anchorMin.x = t;
            h.anchorMax.x = t;
        } else {
            h.anchorMin.y = t;
            h.anchorMax.y = t;
        }
    }
}

}  // namespace orbalune::engine
