/*
 * Runs the click handlers, but only while the button is interactable.
 */
#include "engine/scene/Button.h"

namespace orbalune::engine {

bool Button::Press() {
    if (!IsInteractable()) {
        return false;
    }
    onClick.Invoke();
    return true;
}

}  // namespace orbalune::engine
