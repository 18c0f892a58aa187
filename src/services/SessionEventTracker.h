#pragma once

#include "services/AnalyticsTracker.h"

namespace orbalune {

// The session package: parameters as text to text; an item's report names the item and the
// count together.
class SessionEventTracker final : public AnalyticsTracker {
public:
    ORB_LOG_CLASS(SessionEventTracker);

    SessionEventTracker() : AnalyticsTracker("SessionEventTracker") {}

    static constexpr std::string_view kAppVersion = "1.0";

    void Initialize() override;
    void SendEvent(std::string_view eventName, const AnalyticsParams& eventParams) override;
    // "option3" is the item name followed directly by the count (item 2, count 5: "25").
    void ClickItem(std::string_view currentTime, std::string_view event_name,
                   std::string_view description, std::string_view item_name, int count) override;
};

}  // namespace orbalune
