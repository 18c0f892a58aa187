#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalune {

// "KEY = VALUE" lines of a small settings file: blank lines and lines starting with '#' are
// skipped, spaces, tabs and a trailing '\r' trimmed. Each pair goes to the callback with its
// place ("NAME:LINE: ") for messages; a line without '=' is put in problems under its place.
class KeyValueLines {
public:
    using Visit =
        std::function<void(const std::string& where, std::string_view key, std::string_view value)>;

    static void Read(std::string_view text, std::string_view name,
                     std::vector<std::string>& problems, const Visit& visit);
    [[nodiscard]] static std::string_view Trim(std::string_view s);
};

}  // namespace orbalune
