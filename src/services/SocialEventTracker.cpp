/*
 * Passes named events with text parameters to the journal, and drops them silently while the
 * tracker is not yet initialised or no journal is set.
 */
#include "services/SocialEventTracker.h"

#include "services/AnalyticsJournal.h"

namespace orbalune {

void SocialEventTracker::InitializePackage() {
    // The local package initialises at once; its completion activates the app.
    MarkInitialized();
}

void SocialEventTracker::Initialize() {
    if (IsInitialized()) {
        activated_ = true;
        return;
    }
    InitializePackage();
    activated_ = true;
}

void SocialEventTracker::ActivateApp() {
    autoLogAppEvents_ = false;
    // May run before Initialize; the package is then started here, and a later Initialize just
    // sets the flag.
    if (!IsInitialized()) {
        InitializePackage();
    }
    activated_ = true;
}

void SocialEventTracker::SendEvent(std::string_view eventName, const AnalyticsParams& eventParams) {
    if (!IsInitialized() || journal == nullptr) {
        return;
    }
    journal->Write(name(), eventName, TextMap(eventParams));
}

}  // namespace orbalune
