/*
 * Turns the text of a mail account file into checked settings. Load reads the file through the
 * engine's resource reader, hands the text to Parse, then looks at the file's permissions. Parse
 * judges each key on its own: a refused value leaves its field as it was and adds a line to
 * problems, so a bad line does not discard the good ones. Whether the result is complete enough to
 * send with is a separate question, answered by Configured.
 */
#include "services/MailSettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>

#include "common/KeyValueLines.h"
#include "engine/Resources.h"
#include "services/MailAddress.h"

namespace orbalune {

namespace {}  // namespace

// Characters such as '/' and '@' are refused, and ':' passes only inside brackets, because
// SmtpMailer::Send pastes this value straight into its URL.
bool MailSettings::IsHostName(std::string_view value) {
    if (value.empty() || value.size() > 253) {
        return false;
    }
    if (value.front() == '[') {
        // The size test refuses "[]"; "[::1]" passes, its inner "::1" being hex digits, colons or
        // dots.
        return value.size() > 2 && value.back() == ']' &&
               std::all_of(value.begin() + 1, value.end() - 1, [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                          (c >= 'A' && c <= 'F') || c == ':' || c == '.';
               });
    }
    return value.front() != '-' && value.front() != '.' && std::ranges::all_of(value, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-';
           });
}

bool MailSettings::LoopbackServer() const {
    return smtpServer == "localhost" || smtpServer == "[::1]" || smtpServer.starts_with("127.");
}

void MailSettings::Parse(std::string_view text, std::string_view name) {
    KeyValueLines::Read(
        text, name, problems,
        [&](const std::string& where, std::string_view key, std::string_view value) {
            // Tested before the key is looked at, so an overlong value is refused under an unknown
            // key too. The message quotes at most 40 characters of the key and nothing of the
            // value, which may be the password.
            if (value.size() > kMaxValue) {
                problems.push_back(where + std::string(key.substr(0, 40)) + " is too long");
            } else if (key == "EMAIL_ACCOUNT") {
                if (MailAddress::IsPlain(value)) {
                    emailAccount = value;
                } else {
                    problems.push_back(where + "EMAIL_ACCOUNT is not a plain e-mail address");
                }
            } else if (key == "PASSWORD") {
                // Kept without a check of its content; an empty value means SmtpMailer::Send does
                // not log in.
                password = value;
            } else if (key == "SMTP_SERVER") {
                if (IsHostName(value)) {
                    smtpServer = value;
                } else {
                    problems.push_back(where + "SMTP_SERVER is not a host name");
                }
            } else if (key == "SMTP_PORT") {
                int port = 0;
                // from_chars needs no terminating zero, which a string_view does not promise. It
                // stops at the first non-digit, so "465x" yields 465 with ptr short of the end and
                // is refused, while "70000" parses whole and fails the range test.
                const auto [ptr, error] =
                    std::from_chars(value.data(), value.data() + value.size(), port);
                if (error != std::errc{} || ptr != value.data() + value.size() || port < 1 ||
                    port > 65535) {
                    problems.push_back(where + "SMTP_PORT is not a port number (1 to 65535)");
                } else {
                    smtpPort = port;
                }
            } else if (key == "ENABLE_SSL") {
                if (value == "true" || value == "false") {
                    enableSsl = value == "true";
                } else {
                    problems.push_back(where + "ENABLE_SSL is not true or false");
                }
            } else {
                problems.push_back(where + "unknown key '" + std::string(key.substr(0, 40)) + "'");
            }
        });
}

MailSettings MailSettings::Load(const std::filesystem::path& profileFolder) {
    MailSettings settings;
    if (profileFolder.empty()) {
        return settings;
    }
    const engine::ResourceText file = engine::Resources(profileFolder).Read("", kFileName);
    if (!file.ok) {
        return settings;
    }
    // The full path is passed as the name in place of the bare "mail.txt" default.
    settings.Parse(file.text, file.path.string());
    // The password sits in the clear in this file; others on the machine should not read it.
    struct stat info {};
    // The mask covers all group and other bits: mode 0644 leaves 0044 and is reported, 0600 leaves
    // 0. It is a report only; the settings are still returned and usable.
    if (!settings.password.empty() && ::stat(file.path.c_str(), &info) == 0 &&
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        settings.problems.push_back(file.path.string() +
                                    ": other users can read the password; chmod 600 it");
    }
    return settings;
}

}  // namespace orbalune
