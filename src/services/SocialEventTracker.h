#pragma once

#include "services/AnalyticsTracker.h"

namespace orbalune {

// The social-network package: parameters as text to value. It is activated (with its own
// automatic event logging off) by the services' start.
class SocialEventTracker final : public AnalyticsTracker {
public:
    ORB_LOG_CLASS(SocialEventTracker);

    SocialEventTracker() : AnalyticsTracker("SocialEventTracker") {}

    void Initialize() override;
    void SendEvent(std::string_view eventName, const AnalyticsParams& eventParams) override;
    void ActivateApp();

    [[nodiscard]] bool autoLogAppEvents() const { return autoLogAppEvents_; }
    [[nodiscard]] bool activated() const { return activated_; }

private:
    void InitializePackage();

    bool autoLogAppEvents_ = true;
    bool activated_ = false;
};

}  // namespace orbalune
