#pragma once

namespace orbalune {

// The local-notification service as the screens see it: the player's agreement to be notified,
// passed on whenever the switches are applied, and each claim of the daily bonus.
class IPushManager {
public:
    virtual ~IPushManager() = default;
    IPushManager() = default;
    IPushManager(const IPushManager&) = delete;
    IPushManager& operator=(const IPushManager&) = delete;
    IPushManager(IPushManager&&) = delete;
    IPushManager& operator=(IPushManager&&) = delete;

    virtual void PushAgree(bool agree) = 0;
    virtual void DailyRewardPush() {}
};

}  // namespace orbalune
