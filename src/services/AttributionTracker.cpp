#include "services/AttributionTracker.h"

#include "engine/Log.h"
#include "services/AnalyticsJournal.h"

namespace orbalune {

void AttributionTracker::Initialize() {
    isDebug = false;
    // The local package needs no developer key or application id; a phone build's package
    // takes them from its build settings.
    MarkInitialized();
}

void AttributionTracker::SendEvent(std::string_view eventName, const AnalyticsParams& eventParams) {
    if (!IsInitialized() || journal == nullptr) {
        return;
    }
    journal->Write(name(), eventName, TextMap(eventParams));
}

void AttributionTracker::OnConversionDataSuccess(std::string_view data) {
    ORB_LOG("conversion data: " + std::string(data));
}

void AttributionTracker::OnConversionDataFail(std::string_view error) {
    ORB_LOG("conversion data failed: " + std::string(error));
}

void AttributionTracker::OnAppOpenAttribution(std::string_view data) {
    ORB_LOG("app open attribution: " + std::string(data));
}

void AttributionTracker::OnAppOpenAttributionFailure(std::string_view error) {
    ORB_LOG("app open attribution failed: " + std::string(error));
}

}  // namespace orbalune
