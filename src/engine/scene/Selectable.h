#pragma once

#include "engine/scene/Widget.h"

namespace orbalune::engine {

// A control the player can use: button, toggle, slider, input field.
class Selectable : public Widget {
public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;

    // interactable, live, and no CanvasGroup above it turns controls off.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] State state() const;
    [[nodiscard]] bool isPressed() const { return pressed_; }

    [[nodiscard]] bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace orbalune::engine
