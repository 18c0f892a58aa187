#pragma once

#include "engine/scene/Signal.h"
#include "engine/scene/Widget.h"

namespace orbalune::engine {

// A panel that hands its pointer presses on, as the play area does to the shooter. The up
// always comes to the panel that took the down, wherever the pointer is by then.
class PointerPanel : public Widget {
public:
    Signal<const PointerEvent&> onPointerDown;
    Signal<const PointerEvent&> onPointerUp;

    [[nodiscard]] bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEvent& e) override { onPointerUp.Invoke(e); }
};

}  // namespace orbalune::engine
