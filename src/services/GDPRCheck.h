#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace orbalune {

// The region whose players accept the two Korean agreements.
inline constexpr std::string_view kKoreaRegion = "KR";

// The regions whose players accept the European agreement: the European Union and the United
// Kingdom, by exact upper-case two-letter code.
inline constexpr std::array<std::string_view, 28> kGDPRRegions = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
    "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};

[[nodiscard]] constexpr bool GDPRCheck(std::string_view region) {
    return std::ranges::any_of(kGDPRRegions,
                               [region](std::string_view code) { return code == region; });
}

}  // namespace orbalune
