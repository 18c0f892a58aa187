/*
 * Shows desktop notifications through libnotify, which is set up by the first Notify call. The
 * outcome of that one attempt is remembered: after a failure later calls return false at once, and
 * the destructor shuts the library down only if setup succeeded. A build without libnotify always
 * returns false.
 */
#include "platform/sdl/LibnotifyNotifier.h"

#include <cstdlib>
#include <string>

#if defined(ORBALUNE_HAVE_LIBNOTIFY)
#include <libnotify/notify.h>
#endif

namespace orbalune::platform {

LibnotifyNotifier::~LibnotifyNotifier() {
#if defined(ORBALUNE_HAVE_LIBNOTIFY)
    if (initialized_) {
        notify_uninit();
    }
#endif
}

bool LibnotifyNotifier::Notify(std::string_view title, std::string_view text) {
#if defined(ORBALUNE_HAVE_LIBNOTIFY)
    if (!initTried_) {
        initTried_ = true;
        // Without a session bus there is nobody to ask (and asking would only fail slowly).
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        initialized_ = bus != nullptr && *bus != '\0' && notify_init("Orbalune") != 0;
        if (!initialized_) {
            ORB_LOG("no desktop notification service; notifications go to the log");
        }
    }
    if (!initialized_) {
        return false;
    }
    // A string_view need not end in a null character, which the C calls below rely on, so both
    // texts are copied.
    const std::string summary(title);
    const std::string body(text);
    NotifyNotification* note = notify_notification_new(summary.c_str(), body.c_str(), nullptr);
    if (note == nullptr) {
        return false;
    }
    GError* error = nullptr;
    const bool shown = notify_notification_show(note, &error) != 0;
    if (error != nullptr) {
        ORB_WARN("no notification service answered: " + std::string(error->message));
        g_error_free(error);
    }
    // Drops our own reference, whether or not showing it worked.
    g_object_unref(G_OBJECT(note));
    return shown;
#else
    (void)title;
    (void)text;
    (void)initTried_;
    (void)initialized_;
    return false;
#endif
}

}  // namespace orbalune::platform
