#pragma once

#include <string>
#include <string_view>

namespace orbalune::MailAddress {

// A plain address (letters, digits, . - _ + and one @ inside, at most 254 characters), so it
// can stand in a mailto: address or an SMTP command as it is.
[[nodiscard]] bool IsPlain(std::string_view value);
// The mailto: address of a message to `to`, its subject and body percent-encoded (only the
// unreserved characters stay as they are), so neither can add a field or end the address.
[[nodiscard]] std::string MailTo(std::string_view to, std::string_view subject,
                                 std::string_view body);

}  // namespace orbalune::MailAddress
