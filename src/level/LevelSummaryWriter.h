#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"
#include "level/LevelRow.h"

namespace orbalune {

// What one summary generation did.
struct LevelSummaryReport {
    bool written = false;
    std::filesystem::path path;
    int rows = 0;
    std::vector<int> gaps;             // level numbers with no file, the first kMaxListedGaps
    long long gapCount = 0;            // all of them
    std::vector<std::string> skipped;  // files that could not be read, with the reason
};

// The editor's side of the level summary: builds the table from the level files of a folder,
// removes outdated release summaries and copies level files into the packaged data.
class LevelSummaryWriter {
public:
    ORB_LOG_CLASS(LevelSummaryWriter);

    static constexpr std::string_view kEditorSummary = "LevelSummary_Editor";
    // Gaps listed (and logged) one by one; past them they are only counted.
    static constexpr std::size_t kMaxListedGaps = 1000;

    // Working summary (summaryEditor): one try per "LevelData_*.csv" in `levelFolder`, written
    // as LevelSummary_Editor.csv. Release summary: levels 1 to lastLevel are written as
    // LevelSummary_<lastLevel>.csv, then the older release summaries are removed from
    // `resourcesLevelFolder` (when given) and `levelFolder`.
    static LevelSummaryReport SaveLevelSummary(
        const std::filesystem::path& levelFolder, bool summaryEditor, int lastLevel = 0,
        const std::optional<std::filesystem::path>& resourcesLevelFolder = std::nullopt);

    // Deletes every "LevelSummary_*.csv" but the working one (and `keep`, a file name), with its
    // ".meta" companion.
    static void DeleteOldSummary(const std::filesystem::path& folderPath,
                                 std::string_view keep = {});

    // Copies `fileName` from the editor's level folder into the packaged level folder.
    static bool CopyToResources(std::string fileName, const std::filesystem::path& levelFolder,
                                const std::filesystem::path& resourcesLevelFolder);

    // The summary row of level `level` from its file's rows; nullopt with `error` filled when a
    // column it needs is missing or a cell code has no readable overlay.
    static std::optional<LevelRow> SummaryRow(int level, const std::vector<LevelRow>& rows,
                                              std::string& error);

    // "x" and the distinct overlay specials of `cell` in order of first appearance; "x-1"
    // when no code gives a number.
    static std::optional<std::string> UsedSpecialBubbles(std::string_view cell, std::string& error);

    static const std::vector<std::string>& Columns();
};

}  // namespace orbalune
