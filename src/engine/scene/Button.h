#pragma once

#include "engine/scene/Selectable.h"
#include "engine/scene/Signal.h"

namespace orbalune::engine {

class Button : public Selectable {
public:
    Signal<> onClick;

    // The click itself; false when the button cannot be used now. Scripts and the test harness
    // tap buttons through this, the same path as the pointer.
    bool Press();

    void OnPointerClick(const PointerEvent& e) override { Press(); }
};

}  // namespace orbalune::engine
