#pragma once

#include "services/AnalyticsTracker.h"

namespace orbalune {

// The attribution package: parameters as text to text.
class AttributionTracker final : public AnalyticsTracker {
public:
    ORB_LOG_CLASS(AttributionTracker);

    AttributionTracker() : AnalyticsTracker("AttributionTracker") {}

    bool isDebug = false;

    void Initialize() override;
    void SendEvent(std::string_view eventName, const AnalyticsParams& eventParams) override;

    // The package's attribution answers only reach the log.
    void OnConversionDataSuccess(std::string_view data);
    void OnConversionDataFail(std::string_view error);
    void OnAppOpenAttribution(std::string_view data);
    void OnAppOpenAttributionFailure(std::string_view error);
};

}  // namespace orbalune
