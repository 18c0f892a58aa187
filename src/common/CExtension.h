#pragma once

#include <string>

namespace orbalune {

// Number formatting for what the player reads (coin labels, reward amounts).
class CExtension {
public:
    // Plain decimal digits, "-" in front of a negative value, no grouping, no abbreviation.
    static std::string ExToNumStr(int value);
    static std::string ExToNumStr(long value);
    static std::string ExToNumStr(long long value);
};

}  // namespace orbalune
