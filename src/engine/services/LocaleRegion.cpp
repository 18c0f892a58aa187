/*
 * Takes the two-letter territory out of a locale name, given directly or read from the
 * environment; each name's territory passes through ParseRegionCode, which checks and upper-cases
 * it.
 */
#include "engine/services/LocaleRegion.h"

#include <array>
#include <cstdlib>

namespace orbalune::engine {

std::optional<std::string> ParseRegionCode(std::string_view text) {
    if (text.size() != 2) {
        return std::nullopt;
    }
    std::string code;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c < 'A' || c > 'Z') {
            return std::nullopt;
        }
        code += c;
    }
    return code;
}

std::string RegionOfLocaleName(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    // Cuts at the first separator only: "ko_KR" leaves "KR", while "zh-Hant-TW" leaves "Hant-TW",
    // which is not two letters and gives "".
    const std::size_t cut = name.find_first_of("_-");
    if (cut == std::string_view::npos) {
        return {};
    }
    return ParseRegionCode(name.substr(cut + 1)).value_or(std::string());
}

std::string RegionFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* variable : std::array{"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(variable);
        if (value != nullptr && *value != '\0') {
            // The first non-empty variable ends the search even without a territory: LC_ALL "C"
            // hides LANG "ko_KR".
            return RegionOfLocaleName(value);
        }
    }
    return {};
}

}  // namespace orbalune::engine
