#pragma once

#include <array>
#include <bitset>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/CodeManager.h"
#include "level/CellCode.h"
#include "level/ColorSequence.h"
#include "level/ItemFlags.h"
#include "level/LevelProblem.h"
#include "level/LevelRow.h"

namespace orbalune {

struct LevelDataResult;

// One level file, typed. Fields default to the editor's values for a new level; the mission
// columns default to 0 when an older file lacks them.
struct LevelData {
    ORB_LOG_CLASS(LevelData);

    // The columns in the order the editor writes them.
    static constexpr std::array<std::string_view, 20> kColumns = {
        "LEVEL",        "CELL",         "BUBBLE_COUNT", "BUBBLE_COLOR", "LEVEL_DIFFICULTY",
        "STAR_SCORE_0", "STAR_SCORE_1", "STAR_SCORE_2", "STAR_MAX",     "REWARD_COIN",
        "REWARD_ITEM",  "ITEM",         "GROUP_COLOR",  "MATCH_RATE",   "GRID_X",
        "GRID_Y",       "MISSION",      "ATK_COUNT",    "HIT_COUNT",    "REGEN_COUNT"};
    // Columns the game cannot start a level without.
    static constexpr std::array<std::string_view, 11> kRequiredColumns = {
        "CELL",         "BUBBLE_COUNT", "BUBBLE_COLOR", "LEVEL_DIFFICULTY",
        "STAR_SCORE_0", "STAR_SCORE_1", "STAR_SCORE_2", "STAR_MAX",
        "ITEM",         "GRID_X",       "GRID_Y"};

    static constexpr int kDefaultGridX = 11;
    static constexpr int kDefaultGridY = 90;

    // The range of every number a level file carries; the one place they are set. A value
    // outside its range is an error, so the game never builds or counts with it (a warning in
    // the editor's own columns, which the game does not read):
    // - GRID_X and GRID_Y: what the boards and the editor build, 2 to 256 each;
    // - BUBBLE_COUNT and the mission's ATK_COUNT, HIT_COUNT and REGEN_COUNT: 0 to 999, the
    //   three digits the HUD shows. Every shot left flies off one by one when the level is
    //   cleared, and an attack is a list of that many bubbles, so these bound time and memory
    //   too; the shipped levels use at most 73 shots, 37 hit points and 4 bubbles an attack;
    // - the star scores and STAR_MAX: 0 to 99,999,999, far past any level (the highest shipped
    //   is under 125,000) and clear of an int's end as bonuses add up;
    // - LEVEL_DIFFICULTY 0 to 3 and MISSION 0 to 2 (EMission), what they name;
    // - LEVEL any file number from 1, REWARD_COIN 0 to 99,999 (the map shows it), GROUP_COLOR
    //   0 to 999 (the editor's stage number) and MATCH_RATE 0 to 1.
    struct Range {
        std::string_view column;
        int low;
        int high;
    };
    static constexpr int kMinGridSize = 2;
    static constexpr int kMaxGridSize = 256;
    static constexpr int kMaxCount = 999;
    static constexpr int kMaxScore = 99'999'999;
    static constexpr std::array<Range, 17> kRanges = {{
        {"LEVEL", 1, 2'147'483'647},
        {"BUBBLE_COUNT", 0, kMaxCount},
        {"LEVEL_DIFFICULTY", 0, 3},
        {"STAR_SCORE_0", 0, kMaxScore},
        {"STAR_SCORE_1", 0, kMaxScore},
        {"STAR_SCORE_2", 0, kMaxScore},
        {"STAR_MAX", 0, kMaxScore},
        {"REWARD_COIN", 0, 99'999},
        {"GROUP_COLOR", 0, 999},
        {"GRID_X", kMinGridSize, kMaxGridSize},
        {"GRID_Y", kMinGridSize, kMaxGridSize},
        {"MISSION", 0, 2},
        {"ATK_COUNT", 0, kMaxCount},
        {"HIT_COUNT", 0, kMaxCount},
        {"REGEN_COUNT", 0, kMaxCount},
        {"MATCH_RATE", 0, 1},
        {"", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
    }};
    // The range of a number column; no bound (the last entry) for any other column.
    static constexpr const Range& RangeOf(std::string_view column) {
        for (const Range& range : kRanges) {
            if (range.column == column) {
                return range;
            }
        }
        return kRanges.back();
    }
    static constexpr int kMaxBaseSpecial = 5;      // hit target
    static constexpr int kMaxOverlaySpecial = 30;  // mystery

    int level = 0;
    std::vector<CellCode> cells;  // one per code of CELL; a code that does not decode is empty
    int bubbleCount = 50;
    std::string bubbleColor = "x";
    ColorSequence colorSequence;
    int levelDifficulty = 0;
    std::array<int, 3> starScore{};
    int starMax = 0;
    int rewardCoin = 0;
    std::string rewardItem = "x0000";
    std::string item = "OOOOO";
    ItemFlags itemFlags = ItemFlags::Decode("OOOOO");
    int groupColor = 0;
    float matchRate = 1.0F;
    int gridX = kDefaultGridX;
    int gridY = kDefaultGridY;
    int mission = 0;  // EMission: 0 normal, 1 boss, 2 treasure
    int atkCount = 0;
    int hitCount = 0;
    int regenCount = 0;

    // Types one row. Every problem is reported with the row's line; decoding goes on past
    // problems so that one pass names all of them.
    static LevelDataResult FromRow(const LevelRow& row);
    // Types the first row of a read file (a file without data rows is one problem).
    static LevelDataResult FromRows(const std::vector<LevelRow>& rows);

    // Reads level `file` ("LevelData_7") through the level reader, or through the daily-mission
    // reader, and logs its problems with the file's path (LogProblems). Nothing when the level
    // cannot be played from it.
    static std::optional<LevelData> Read(std::string_view file, bool dailyMission = false);

    // CELL split at ';'. An empty text has no codes. The codes are views into `cell`.
    static std::vector<std::string_view> SplitCells(std::string_view cell);
    // A temporary text would die before its codes are read.
    template <typename Text>
    requires std::is_same_v<Text, std::string>
    static std::vector<std::string_view> SplitCells(Text&& cell) = delete;
    // The CELL text of `cells`, joined with ';'.
    static std::string JoinCells(const std::vector<CellCode>& cells);

    // The row the editor writes for this level, columns in kColumns order.
    [[nodiscard]] LevelRow ToRow() const;
};

struct LevelDataResult {
    LevelData data;
    LevelProblems problems;

    // The game may start the level: nothing broke the format.
    [[nodiscard]] bool Playable() const { return !HasErrors(problems); }

    // A column of kColumns had a problem, whether or not the problem was kept.
    [[nodiscard]] bool Faulty(std::string_view column) const;
    void MarkFaulty(std::string_view column);

private:
    std::bitset<LevelData::kColumns.size()> faulty_;
};

}  // namespace orbalune
