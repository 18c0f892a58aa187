#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"

namespace orbalune {

// The addresses the settings and the rating windows open, read from the data folder's
// "Links.txt" (KEY=value lines, # comments). Only web addresses (https:// or http://, no
// spaces or control characters) and a plain e-mail address are kept, so a broken file can
// never hand the system something else to open; what is refused is logged with its line.
class Links {
public:
    ORB_LOG_CLASS(Links);

    static constexpr std::string_view kFileName = "Links.txt";
    // Longer values are refused; the file itself is read bounded.
    static constexpr std::size_t kMaxValue = 2048;

    std::string privacyPolicy;
    std::string termsOfService;
    std::string storeReview;
    std::string supportMail;
    // Why lines were refused ("Links.txt:3: ..."), in file order.
    std::vector<std::string> problems;

    // Parses the text of the file; name is used in the problem lines.
    void Parse(std::string_view text, std::string_view name = kFileName);
    // Reads the file from the data folder; a missing file leaves every address empty.
    void Load(const std::string& dataFolder);

    [[nodiscard]] static bool IsWebAddress(std::string_view value);
    [[nodiscard]] static bool IsMailAddress(std::string_view value);
    // The mailto: address of a message to `to`, its subject and body percent-encoded.
    [[nodiscard]] static std::string MailTo(std::string_view to, std::string_view subject,
                                            std::string_view body);
};

}  // namespace orbalune
