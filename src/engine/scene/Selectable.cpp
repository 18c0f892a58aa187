/*
 * Decides whether a control can be used now and keeps its pressed flag, which feeds the reported
 * state.
 */
#include "engine/scene/Selectable.h"

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"

namespace orbalune::engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    // One enabled CanvasGroup with interactable off, on this node or any ancestor, is enough to
    // refuse.
    for (const Node* n = &node(); n != nullptr; n = n->parent()) {
        const CanvasGroup* group = n->GetComponent<CanvasGroup>();
        if (group != nullptr && group->isActiveAndEnabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

Selectable::State Selectable::state() const {
    // Disabled outranks pressed, so a control switched off mid-press reports Disabled.
    if (!IsInteractable()) {
        return State::Disabled;
    }
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(const PointerEvent& /*e*/) {
    pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEvent& /*e*/) {
    pressed_ = false;
}

}  // namespace orbalune::engine
