#pragma once

#include <chrono>
#include <string>

#include "services/MailMessage.h"
#include "services/MailSettings.h"

namespace orbalune {

// Sends one message over SMTP with libcurl: implicit TLS on port 465, STARTTLS required on any
// other port, certificates checked; plain SMTP only to a loopback server with ENABLE_SSL false.
class SmtpMailer {
public:
    // The payload as sent: the header lines, an empty line, the body.
    [[nodiscard]] static std::string Payload(const MailMessage& message, const std::string& from,
                                             std::chrono::system_clock::time_point when);
    // Empty when the server took the message, else why not (never the password).
    [[nodiscard]] static std::string Send(const MailSettings& settings, const MailMessage& message,
                                          std::chrono::seconds timeout = std::chrono::seconds(30));
};

}  // namespace orbalune
