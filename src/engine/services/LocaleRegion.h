#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orbalune::engine {

// The territory of a locale name, upper case: "ko_KR.UTF-8" and "de-DE" give "KR" and "DE";
// "C", "POSIX", "en" or a territory that is not two letters ("es_419") give "".
std::string RegionOfLocaleName(std::string_view name);

// The user's region as the C library would pick the messages locale: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides; none: "".
std::string RegionFromEnvironment(const std::function<const char*(const char*)>& getenv =
                                      [](const char* name) { return std::getenv(name); });

// A region code given by hand: two ASCII letters, returned upper case; nullopt otherwise.
std::optional<std::string> ParseRegionCode(std::string_view text);

}  // namespace orbalune::engine
