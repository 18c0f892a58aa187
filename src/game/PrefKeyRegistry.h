#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"

namespace orbalune {

// Every key of PrefKeys.h by name and type, for tools that read or write a player's store by
// hand (`orbalune profile`). A family is a prefix and a range of numbers ("CLEAR_STAR_COUNT_"
// 1 to 100000).
struct PrefKeyInfo {
    std::string_view name;
    engine::PrefType type = engine::PrefType::Int;
    bool family = false;
    long long first = 0;
    long long last = 0;
};

namespace PrefKeyRegistry {

[[nodiscard]] std::span<const PrefKeyInfo> All();
// The entry a full key name belongs to, or null: an unknown name, a family number out of its
// range or not in plain decimal ("CLEAR_STAR_COUNT_07").
[[nodiscard]] const PrefKeyInfo* Find(std::string_view key);
// The text as a value of the type, or nothing (with the reason) when it is not one: an int out
// of range, a flag other than true/false/1/0, a float that is not finite.
[[nodiscard]] std::optional<engine::PrefValue> Parse(engine::PrefType type, std::string_view text,
                                                     std::string& why);

}  // namespace PrefKeyRegistry

}  // namespace orbalune
