#pragma once

#include "engine/scene/Selectable.h"
#include "engine/scene/Signal.h"

namespace orbalune::engine {

class Node;

// A value between minValue and maxValue picked along the slider's rect. The fill's right (or
// top) anchor and the handle's anchors follow the value.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    Node* fillRect = nullptr;
    Node* handleRect = nullptr;
    Signal<float> onValueChanged;

    [[nodiscard]] float minValue() const { return minValue_; }
    [[nodiscard]] float maxValue() const { return maxValue_; }
    void SetRange(float minValue, float maxValue);

    [[nodiscard]] float value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at minValue, 1 at maxValue.
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float t);

    [[nodiscard]] bool TakesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void Set(float value, bool notify);
    void FollowPointer(Vec2 screen);
    void UpdateVisuals() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace orbalune::engine
