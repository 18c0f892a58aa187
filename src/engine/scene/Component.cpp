/*
 * Fires OnEnable and OnDisable in pairs by comparing the wanted state with live_.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"

namespace orbalune::engine {

void Component::SetEnabled(bool value) {
    if (enabled_ == value) {
        return;
    }
    enabled_ = value;
    SyncLive();
}

void Component::SyncLive() {
    if (destroyed_ || node_ == nullptr) {
        return;
    }
    const bool want = enabled_ && node_->activeInHierarchy();
    if (want == live_) {
        return;
    }
    // Stored before the hook runs, so a hook that calls SetEnabled compares against the new state.
    live_ = want;
    if (want) {
        OnEnable();
    } else {
        OnDisable();
    }
}

}  // namespace orbalune::engine
