#pragma once

#include "services/AnalyticsTracker.h"

namespace orbalune {

// The app-event package: an array of (name, value) parameters sized to the event; the screen
// report's level is a whole number there.
class AppEventTracker final : public AnalyticsTracker {
public:
    ORB_LOG_CLASS(AppEventTracker);

    AppEventTracker() : AnalyticsTracker("AppEventTracker") {}

    void Initialize() override;
    void SendEvent(std::string_view eventName, const AnalyticsParams& eventParams) override;
    void ImpressionScene(std::string_view currentTime, std::string_view event_name,
                         std::string_view sceneName) override;

    // The package's answer to its dependency check (may come from another thread).
    void OnDependencyStatus(bool available);
};

}  // namespace orbalune
