#pragma once

#include <set>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"
#include "level/LevelRow.h"
#include "level/LevelSummary.h"

namespace orbalune {

// The game's side of the level summary: how many levels there are and what the table says of
// each. The game manager calls SetLevelCount, then SetLevelSummary, at start-up.
class LevelSummaryReader {
public:
    ORB_LOG_CLASS(LevelSummaryReader);

    // Editor build: the files "LevelData_*.csv" in its level folder. Game build: the text
    // resources in the packaged level folder, minus the one summary beside them.
    static int SetLevelCount();

    // Reads "LevelSummary_Editor" (editor) or "LevelSummary_<levelCount>" (game) through the
    // level reader; the rows read are left in `summaryData` when given.
    static std::vector<LevelSummary> SetLevelSummary(int levelCount,
                                                     std::vector<LevelRow>* summaryData = nullptr);

    // One record per row, by position: row r is level r + 1 whatever its LEVEL column says.
    static std::vector<LevelSummary> FromRows(const std::vector<LevelRow>& rows);

    // "x" then two-character items; "-1" and a last single character are not read.
    static std::set<int> ParseUsedSpecialBubbles(std::string_view text);
};

}  // namespace orbalune
