#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbalune {

// The mail account that sends support mail directly, from the player's profile folder
// ("mail.txt", KEY=value lines, # comments; values are trimmed). Nothing of it ships with the
// game. Keys: EMAIL_ACCOUNT (the sender and login), PASSWORD, SMTP_SERVER (a host name),
// SMTP_PORT (465 by default), ENABLE_SSL (true by default; only a loopback server may go
// without TLS).
struct MailSettings {
    static constexpr std::string_view kFileName = "mail.txt";
    static constexpr std::size_t kMaxValue = 512;

    std::string emailAccount;
    std::string password;
    std::string smtpServer;
    int smtpPort = 465;
    bool enableSsl = true;
    // Why lines were refused ("mail.txt:3: ..."), in file order; never a value.
    std::vector<std::string> problems;

    [[nodiscard]] bool Configured() const { return !emailAccount.empty() && !smtpServer.empty(); }
    // The server is this machine itself (localhost, 127.x.x.x, ::1).
    [[nodiscard]] bool LoopbackServer() const;

    void Parse(std::string_view text, std::string_view name = kFileName);
    // Reads the file from the profile folder; a missing file leaves the account unset.
    [[nodiscard]] static MailSettings Load(const std::filesystem::path& profileFolder);
    // A host name or an IPv4 or bracketed IPv6 address, nothing that could change the URL.
    [[nodiscard]] static bool IsHostName(std::string_view value);
};

}  // namespace orbalune
