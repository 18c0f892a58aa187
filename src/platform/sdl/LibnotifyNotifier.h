#pragma once

#include <string_view>

#include "common/CodeManager.h"
#include "engine/services/INotifier.h"

namespace orbalune::platform {

// The desktop's notification service through libnotify (the freedesktop notification daemon
// on the session bus). Where no daemon answers, or the build has no libnotify, Notify says
// false and the caller logs the notification instead.
class LibnotifyNotifier final : public engine::INotifier {
public:
    ORB_LOG_CLASS(LibnotifyNotifier);

    LibnotifyNotifier() = default;
    ~LibnotifyNotifier() override;
    LibnotifyNotifier(const LibnotifyNotifier&) = delete;
    LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;
    LibnotifyNotifier(LibnotifyNotifier&&) = delete;
    LibnotifyNotifier& operator=(LibnotifyNotifier&&) = delete;

    bool Notify(std::string_view title, std::string_view text) override;

private:
    // Set up on the first notification, not at start: most runs show none.
    bool initTried_ = false;
    bool initialized_ = false;
};

}  // namespace orbalune::platform
