/*
 * Checks how a two-letter region is derived from locale variables and from a code given directly.
 * The environment is passed in as a lookup function, so each case supplies its own map and the
 * process environment plays no part.
 */
#include "engine/services/LocaleRegion.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace orbalune::engine {
namespace {

TEST(LocaleRegion, TheFirstSetLocaleVariableGivesTheTerritory) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* region;
    };
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. The territory follows '_' or '-', ends
    // before any '.' or '@', and is upper-cased; "419" is not two letters, so it gives no region.
    const Case cases[] = {
        {{{"LANG", "ko_KR.UTF-8"}}, "KR"},
        {{{"LANG", "de_DE@euro"}}, "DE"},
        {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "GB"},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "fr_FR"}}, "US"},
        // An empty variable counts as unset; a set one without a territory decides anyway.
        {{{"LC_ALL", ""}, {"LANG", "fr_FR.UTF-8"}}, "FR"},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, ""},
        {{{"LANG", "es_419.UTF-8"}}, ""},
        {{{"LANG", "pt-br"}}, "BR"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const std::string got = RegionFromEnvironment([&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            // Null means unset, which differs from set but empty. The returned pointer refers into
            // the case's own map, which outlives the call.
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.region) << (c.env.empty() ? "no locale" : c.env.begin()->second);
    }
}

TEST(LocaleRegion, AGivenCodeIsTwoLettersInAnyCase) {
    EXPECT_EQ(ParseRegionCode("kr"), "KR");
    EXPECT_EQ(ParseRegionCode("FR"), "FR");
    // "1R" and "k-" have the right length but a character that is no letter.
    for (const char* bad : {"", "K", "KOR", "1R", "k-"}) {
        EXPECT_FALSE(ParseRegionCode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace orbalune::engine
