/*
 * Walks the text line by line and hands each trimmed key and value to the visitor as views into
 * that text, so they live only as long as it does.
 */
#include "common/KeyValueLines.h"

#include <algorithm>

namespace orbalune {

std::string_view KeyValueLines::Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

void KeyValueLines::Read(std::string_view text, std::string_view name,
                         std::vector<std::string>& problems, const Visit& visit) {
    int lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without '\n' makes find return npos; the clamp ends it at the text's size,
        // and at then passes the end and stops the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = std::string(name) + ":" + std::to_string(lineNumber) + ": ";
        // Only the first '=' separates: "a = b = c" gives "a" and "b = c". Empty keys and values
        // still reach the visitor.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problems.push_back(where + "no '=' in the line");
            continue;
        }
        visit(where, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
}

}  // namespace orbalune
