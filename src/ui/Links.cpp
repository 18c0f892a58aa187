#include "ui/Links.h"

#include <algorithm>
#include <array>

#include "engine/Resources.h"
#include "services/MailAddress.h"

namespace orbalune {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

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
    int lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = std::string(name) + ":" + std::to_string(lineNumber) + ": ";
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problems.push_back(where + "no '=' in the line");
            continue;
        }
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        bool known = false;
        for (const Field& f : fields) {
            if (f.key != key) {
                continue;
            }
            known = true;
            if (f.mail ? IsMailAddress(value) : IsWebAddress(value)) {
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
    }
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
