#pragma once

namespace orbalune {

// The local-notification service as the settings see it: the player's agreement to be
// notified, passed on whenever the switches are applied.
class IPushManager {
public:
    virtual ~IPushManager() = default;
    IPushManager() = default;
    IPushManager(const IPushManager&) = delete;
    IPushManager& operator=(const IPushManager&) = delete;
    IPushManager(IPushManager&&) = delete;
    IPushManager& operator=(IPushManager&&) = delete;

    virtual void PushAgree(bool agree) = 0;
};

}  // namespace orbalune
