/*
 * Ties each editor field's index to its column name; the order of one array decides the lookup in
 * both directions.
 */
#include "editor/EditorValues.h"

#include <string_view>

namespace orbalune {

const std::array<const char*, EditorValues::kFieldCount>& EditorValues::FieldColumns() {
    static constexpr std::array<const char*, kFieldCount> kColumns = {
        "LEVEL",        "BUBBLE_COUNT", "STAR_SCORE_0", "STAR_SCORE_1",
        "STAR_SCORE_2", "STAR_MAX",     "REWARD_COIN",  "GROUP_COLOR",
        "MATCH_RATE",   "ATK_COUNT",    "HIT_COUNT",    "REGEN_COUNT"};
    return kColumns;
}

int EditorValues::FieldOf(std::string_view column) {
    const auto& columns = FieldColumns();
    // The match is exact and case-sensitive: "STAR_MAX" gives 5, "star_max" gives -1.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (column == columns[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace orbalune
