/*
 * Checks a mail address and builds a mailto: address from message parts. The recipient is copied
 * in unencoded, so it should have passed IsPlain before MailTo is called; subject and body may
 * hold any bytes.
 */
#include "services/MailAddress.h"

#include <algorithm>

namespace orbalune::MailAddress {

namespace {

bool Unreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

std::string PercentEncode(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() * 3);
    for (const char c : s) {
        if (Unreserved(c)) {
            out += c;
            continue;
        }
        // Without the unsigned step, a byte above 127 could be negative and give a wrong table
        // index. A space becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
        const auto u = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[u >> 4U];
        out += kHex[u & 0x0FU];
    }
    return out;
}

}  // namespace

bool IsPlain(std::string_view value) {
    const std::size_t at = value.find('@');
    // Refuses a missing @, one at either end ("@b", "a@") and a second one.
    if (at == std::string_view::npos || at == 0 || at + 1 >= value.size() || value.size() > 254 ||
        value.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    return std::ranges::all_of(value, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_' || c == '+' || c == '@';
    });
}

std::string MailTo(std::string_view to, std::string_view subject, std::string_view body) {
    return "mailto:" + std::string(to) + "?subject=" + PercentEncode(subject) +
           "&body=" + PercentEncode(body);
}

}  // namespace orbalune::MailAddress
