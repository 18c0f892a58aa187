/*
 * Passes events to the journal as arrays of name and value pairs once the dependency status has
 * come back as available.
 */
#include "services/AppEventTracker.h"

#include "engine/Log.h"
#include "services/AnalyticsJournal.h"

namespace orbalune {

void AppEventTracker::Initialize() {
    // The local package has nothing to fix: it answers at once that all is there.
    OnDependencyStatus(true);
}

void AppEventTracker::OnDependencyStatus(bool available) {
    if (available) {
        MarkInitialized();
        return;
    }
    // The tracker stays uninitialised here, so SendEvent goes on dropping events.
    ORB_ERROR("Could not resolve all dependencies: unavailable");
}

void AppEventTracker::SendEvent(std::string_view eventName, const AnalyticsParams& eventParams) {
    if (!IsInitialized() || journal == nullptr) {
        return;
    }
    journal->Write(name(), eventName, ParameterArray(eventParams));
}

void AppEventTracker::ImpressionScene(std::string_view currentTime, std::string_view event_name,
                                      std::string_view sceneName) {
    AnalyticsParams params = ImpressionSceneParams(currentTime, event_name, sceneName);
    for (AnalyticsParam& p : params) {
        // This key is present only for windows that report a level. Marking it makes
        // ParameterArray write 0012 as the number 12.
        if (p.key == "option2") {
            p.integer = true;
        }
    }
    SendEvent(event_name, params);
}

}  // namespace orbalune
