/*
 * Builds one support message and passes it on by either of two routes. Compose turns it into a
 * mailto: address for the device to open, so the player still does the sending; Send hands it to
 * the sender callback with the account read from the profile folder. Both need a plain support
 * address, and both log the failure and return false instead of throwing one of their own.
 */
#include "services/MailManager.h"

#include "common/VersionManager.h"
#include "engine/services/IDevice.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"
#include "services/MailAddress.h"
#include "services/MailSettings.h"

namespace orbalune {

MailMessage MailManager::PrepareMailMessage() const {
    // Without a store, the group falls back to the key's default value, so the version line keeps
    // its shape.
    const std::string group = preferenceStore != nullptr
                                  ? preferenceStore->Get(PrefKeys::kAbTestGroup)
                                  : std::string(PrefKeys::kAbTestGroup.defaultValue);
    const std::string model = device != nullptr ? device->Model() : "unknown";
    const std::string os = device != nullptr ? device->OperatingSystem() : "unknown";
    MailMessage message;
    message.to = emailAddress;
    message.subject = std::string(kProductName) + " CS Report";
    message.body = "Please write your questions : \r\n\r\n\r\n\r\n\r\nDevice : " + model +
                   "\r\nOS : " + os + "\r\nGame Version : v" +
                   std::string(VersionManager::VersionString()) + "-" + group;
    return message;
}

bool MailManager::Compose() {
    if (!MailAddress::IsPlain(emailAddress)) {
        ORB_WARN("no support address");
        return false;
    }
    if (device == nullptr) {
        ORB_WARN("nothing here opens the mail app");
        return false;
    }
    const MailMessage message = PrepareMailMessage();
    if (!device->OpenUrl(MailAddress::MailTo(message.to, message.subject, message.body))) {
        ORB_WARN("the desktop did not open its mail app");
        return false;
    }
    ORB_LOG("Choose an app to send email");
    return true;
}

bool MailManager::Send() {
    const MailMessage message = PrepareMailMessage();
    // Loaded on each call, so a changed account file counts from the next Send. Problems found in
    // it are only warnings; Configured decides below whether sending goes ahead.
    const MailSettings settings = MailSettings::Load(profileFolder);
    for (const std::string& problem : settings.problems) {
        ORB_WARN(problem);
    }
    std::string error;
    // The first obstacle found becomes the reported reason, and the sender is called only when
    // none is left. An error that is still empty afterwards means success.
    if (!MailAddress::IsPlain(message.to)) {
        error = "no support address";
    } else if (!settings.Configured()) {
        error =
            "no mail account in " + (profileFolder / std::string(MailSettings::kFileName)).string();
    } else if (!sender) {
        error = "this build sends no mail";
    } else {
        error = sender(settings, message);
    }
    if (error.empty()) {
        ORB_LOG("Successfully sent \"" + message.subject + "\"");
        return true;
    }
    ORB_ERROR("Failed to send \"" + message.subject + "\": " + error);
    return false;
}

}  // namespace orbalune
