#include "services/SessionEventTracker.h"

#include "services/AnalyticsJournal.h"

namespace orbalune {

void SessionEventTracker::Initialize() {
    MarkInitialized();
    // The package's start-up check: a plain event and a timed one ended at once. Before
    // consent the journal drops them, as it drops everything.
    SendEvent("test_event", {});
    SendEvent("timed_test_event", {{"test_param_1", "value_1"}, {"test_param_2", "value_2"}});
}

void SessionEventTracker::SendEvent(std::string_view eventName,
                                    const AnalyticsParams& eventParams) {
    if (!IsInitialized() || journal == nullptr) {
        return;
    }
    journal->Write(name(), eventName, TextMap(eventParams));
}

void SessionEventTracker::ClickItem(std::string_view currentTime, std::string_view event_name,
                                    std::string_view /*description*/, std::string_view item_name,
                                    int count) {
    SendEvent(event_name, ClickItemParams(currentTime, event_name,
                                          std::string(item_name) + std::to_string(count)));
}

}  // namespace orbalune
