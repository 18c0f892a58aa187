/*
 * Turns the text of a KEY=value file into four checked addresses. Load reads the file and hands
 * its text to Parse, which looks each key up in a small table and stores the value only if it
 * passes the check for its kind. Refused lines gather in problems and are logged after the whole
 * text is read.
 */
#include "ui/Links.h"

#include <algorithm>
#include <array>

#include "common/KeyValueLines.h"
#include "engine/Resources.h"
#include "services/MailAddress.h"

namespace orbalune {

namespace {

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would compare as
// negative and be refused. An empty value passes, so callers check the length themselves.
bool Printable(std::string_view value) {
    return std::ranges::all_of(value, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7F;
    });
}

}  // namespace

bool Links::IsWebAddress(std::string_view value) {
    const bool scheme = value.starts_with("https://") || value.starts_with("http://");
    const std::size_t host = value.find("://") + 3;
    return scheme && value.size() > host && value.size() <= kMaxValue && Printable(value);
}

bool Links::IsMailAddress(std::string_view value) {
    return MailAddress::IsPlain(value);
}

void Links::Parse(std::string_view text, std::string_view name) {
    struct Field {
        std::string_view key;
        std::string Links::*value;
        bool mail;
    };
    const std::array<Field, 4> fields = {{{"PRIVACY_POLICY", &Links::privacyPolicy, false},
                                          {"TERMS_OF_SERVICE", &Links::termsOfService, false},
                                          {"STORE_REVIEW", &Links::storeReview, false},
                                          {"SUPPORT_MAIL", &Links::supportMail, true}}};
    KeyValueLines::Read(
        text, name, problems,
        [&](const std::string& where, std::string_view key, std::string_view value) {
            bool known = false;
            for (const Field& f : fields) {
                if (f.key != key) {
                    continue;
                }
                known = true;
                if (f.mail ? IsMailAddress(value) : IsWebAddress(value)) {
                    // A repeated key overwrites the earlier value; a refused one leaves it as it
                    // was.
                    this->*f.value = std::string(value);
                } else {
                    problems.push_back(where + std::string(key) +
                                       (f.mail ? " is not a plain e-mail address"
                                               : " is not an https:// or http:// address"));
                }
            }
            if (!known) {
                problems.push_back(where + "unknown key '" + std::string(key.substr(0, 40)) + "'");
            }
        });
    for (const std::string& problem : problems) {
        ORB_WARN(problem);
    }
}

void Links::Load(const std::string& dataFolder) {
    const engine::Resources resources(dataFolder);
    const engine::ResourceText file = resources.Read("", kFileName);
    if (!file.ok) {
        ORB_WARN(file.error + "; the links stay closed");
        return;
    }
    Parse(file.text, file.path.string());
}

std::string Links::MailTo(std::string_view to, std::string_view subject, std::string_view body) {
    return MailAddress::MailTo(to, subject, body);
}

}  // namespace orbalune
