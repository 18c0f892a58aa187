#pragma once

#include <string>

namespace orbalune {

// A plain-text message to one recipient.
struct MailMessage {
    std::string to;
    std::string subject;
    std::string body;
};

}  // namespace orbalune
