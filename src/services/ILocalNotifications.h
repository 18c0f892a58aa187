#pragma once

#include <cstdint>
#include <string_view>

namespace orbalune {

// A local-notification package: notifications the device shows at a time, without a server.
// Scheduling an id again replaces the pending one.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    ILocalNotifications() = default;
    ILocalNotifications(const ILocalNotifications&) = delete;
    ILocalNotifications& operator=(const ILocalNotifications&) = delete;
    ILocalNotifications(ILocalNotifications&&) = delete;
    ILocalNotifications& operator=(ILocalNotifications&&) = delete;

    virtual void Initialize() = 0;
    virtual void Schedule(std::int64_t seconds, std::string_view title, std::string_view text,
                          int id) = 0;
};

}  // namespace orbalune
