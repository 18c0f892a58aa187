#pragma once

#include "engine/scene/Signal.h"
#include "engine/scene/Widget.h"

namespace orbalune::engine {

class Node;
class Time;

// A viewport that scrolls its content by dragging, flinging and the wheel. content must be a
// direct child of viewport (viewport defaults to this widget's node). Positions are the
// content's anchoredPosition, in canvas units; velocity in canvas units per second. It moves on
// real time, so it scrolls while the game is paused.
class ScrollView : public Widget {
public:
    enum class MovementType {
        Unrestricted,  // no bounds
        Elastic,       // may be pulled past the ends and springs back
        Clamped,       // never past the ends
    };

    Node* content = nullptr;
    Node* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring-back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 1.0f;   // canvas units per wheel step
    // Fired whenever the content moves, with the normalized position.
    Signal<Vec2> onValueChanged;

    ScrollView() { receivesUpdates = true; }

    [[nodiscard]] Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    [[nodiscard]] bool isDragging() const { return dragging_; }

    [[nodiscard]] Vec2 contentPosition() const;
    // Moves the content (no clamping) and reports the change when it moved.
    void SetContentPosition(Vec2 position);
    // 0 to 1 along each axis: x 0 at the left end, y 0 at the bottom end.
    [[nodiscard]] Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);

    // How far the content must move on each axis to sit inside its bounds, were it moved by
    // delta first.
    [[nodiscard]] Vec2 CalculateOffset(Vec2 delta) const;

    [[nodiscard]] bool TakesDrag() const override { return true; }
    [[nodiscard]] bool TakesScroll() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const ScrollEvent& e) override;

    // One step of the fling and spring-back; LateUpdate calls it with the real frame time.
    void Step(float dt);

protected:
    void LateUpdate(const Time& time) override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min;
        Vec2 max;
    };
    [[nodiscard]] Node& View() const;
    [[nodiscard]] Bounds ViewBounds() const;
    [[nodiscard]] Bounds ContentBounds() const;
    [[nodiscard]] bool ViewLocal(Vec2 screen, Vec2& out) const;

    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 pointerStartLocal_{};
    Vec2 contentStart_{};
    Vec2 prevPosition_{};
    bool hasPrev_ = false;
};

}  // namespace orbalune::engine
