#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/CodeManager.h"
#include "services/MailMessage.h"
#include "services/MailSettings.h"

namespace orbalune {

namespace engine {
class IDevice;
class PreferenceStore;
}  // namespace engine

// The support mail: a message with the device and version details, handed to the desktop's
// mail composer (Compose) or sent over SMTP with the account of the player's profile (Send).
class MailManager {
public:
    ORB_LOG_CLASS(MailManager);

    static constexpr std::string_view kProductName = "Orbalune";

    [[nodiscard]] MailMessage PrepareMailMessage() const;
    // False when there is no support address or the desktop did not take the mailto: address.
    bool Compose();
    // True when the server took the message; either way one log line says how it went.
    bool Send();

    // The support address (EmailAddress): configuration, empty until given.
    std::string emailAddress;
    // Opens the composer and names the device in the message.
    engine::IDevice* device = nullptr;
    const engine::PreferenceStore* preferenceStore = nullptr;
    // The player's profile folder, which may hold the sending account (MailSettings).
    std::filesystem::path profileFolder;
    // Sends over SMTP (SmtpMailer::Send, given by the window): empty when the server took the
    // message, else why not. Without one, Send says this build sends no mail.
    std::function<std::string(const MailSettings&, const MailMessage&)> sender;
};

}  // namespace orbalune
