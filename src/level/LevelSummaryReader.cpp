/*
 * Counts the level files and turns the summary table into LevelSummary records. SetLevelCount
 * supplies the number that, outside the editor, is part of the table's name, so it comes before
 * SetLevelSummary. That method reads the rows through CSVReader and hands them to FromRows, which
 * calls ParseUsedSpecialBubbles for the list of specials. A bad or absent field is replaced by a
 * default and the record is still produced, because a record's position gives its level number.
 */
#include "level/LevelSummaryReader.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/Resources.h"
#include "level/CSVReader.h"

namespace orbalune {
namespace {

bool IsLevelFileName(const std::string& name) {
    return name.starts_with("LevelData_") && name.ends_with(".csv");
}

}  // namespace

int LevelSummaryReader::SetLevelCount() {
    if (!CSVReader::isLevelEditor) {
        // The packaged level folder holds the level files and the one summary beside them.
        const engine::Resources resources(CSVReader::resourcesFolder);
        const auto count = static_cast<int>(resources.List(CSVReader::levelFolder, "*.csv").size());
        // The summary is taken off the count: 301 files give 300 levels, and an empty folder gives
        // 0, not -1.
        return std::max(count - 1, 0);
    }
    const std::filesystem::path folder = CSVReader::streamingAssetsFolder / CSVReader::levelFolder;
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // A failed type check gets its own code: the entry is not counted and the listing goes on.
        std::error_code typeError;
        count += IsLevelFileName(it->path().filename().string()) && it->is_regular_file(typeError)
                     ? 1
                     : 0;
    }
    // A listing that broke off gives 0, not the partial count.
    if (error) {
        ORB_ERROR("cannot list " + folder.string() + ": " + error.message());
        return 0;
    }
    return count;
}

std::vector<LevelSummary> LevelSummaryReader::SetLevelSummary(int levelCount,
                                                              std::vector<LevelRow>* summaryData) {
    const std::string name = CSVReader::isLevelEditor
                                 ? std::string("LevelSummary_Editor")
                                 : "LevelSummary_" + std::to_string(levelCount);
    std::vector<LevelRow> rows = CSVReader::Read(name);
    // The records are built before the rows are moved out to the caller.
    std::vector<LevelSummary> summaries = FromRows(rows);
    if (summaryData != nullptr) {
        *summaryData = std::move(rows);
    }
    return summaries;
}

std::vector<LevelSummary> LevelSummaryReader::FromRows(const std::vector<LevelRow>& rows) {
    std::vector<LevelSummary> summaries;
    summaries.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const LevelRow& row = rows[r];
        const int level = static_cast<int>(r) + 1;
        int mission = 0;
        // An absent MISSION quietly stays 0; only a value that is not an integer is logged.
        if (const LevelValue* value = row.Find("MISSION")) {
            if (auto number = value->AsInt()) {
                mission = *number;
            } else {
                ORB_ERROR(CSVReader::fullPath + ":" + std::to_string(row.Line()) + ": MISSION \"" +
                          value->ToText() + "\" is not an integer; level " + std::to_string(level) +
                          " is read as a normal level");
            }
        }
        std::set<int> specials;
        if (const LevelValue* value = row.Find("USED_SPECIAL_BUBBLES")) {
            specials = ParseUsedSpecialBubbles(value->ToText());
        }
        int difficulty = 0;
        const LevelValue* value = row.Find("LEVEL_DIFFICULTY");
        // Unlike MISSION, this column is expected in each row, so its absence is logged too.
        if (value != nullptr && value->AsInt()) {
            difficulty = *value->AsInt();
        } else {
            ORB_ERROR(CSVReader::fullPath + ":" + std::to_string(row.Line()) +
                      ": LEVEL_DIFFICULTY " +
                      (value != nullptr ? "\"" + value->ToText() + "\" is not an integer"
                                        : std::string("is missing")) +
                      "; level " + std::to_string(level) + " is read as difficulty 0");
        }
        // Coin and item rewards are fixed here and not taken from the table's columns.
        summaries.emplace_back(level, difficulty, 0, "x0000", mission, std::move(specials));
    }
    return summaries;
}

std::set<int> LevelSummaryReader::ParseUsedSpecialBubbles(std::string_view text) {
    // A few lines name the first bad items; a long broken field must not cost a line each, nor
    // a copy of itself in each.
    constexpr std::size_t kMaxWarned = 5;
    constexpr std::size_t kQuoted = 64;
    std::set<int> specials;
    std::size_t bad = 0;
    // Starts at 1 to step over the leading character and stops when fewer than two remain:
    // "x-1123" skips "-1", reads "12" and leaves the last "3".
    for (std::size_t p = 1; p + 1 < text.size(); p += 2) {
        const std::string_view item = text.substr(p, 2);
        if (item == "-1") {
            continue;
        }
        if (auto number = LevelValue::Parse(item).AsInt()) {
            specials.insert(*number);
        } else if (++bad <= kMaxWarned) {
            const std::string quoted(text.substr(0, kQuoted));
            ORB_WARN("USED_SPECIAL_BUBBLES \"" + quoted + (text.size() > kQuoted ? "...\"" : "\"") +
                     ": item \"" + std::string(item) + "\" at " + std::to_string(p) +
                     " is not a number");
        }
    }
    if (bad > kMaxWarned) {
        // With 8 bad items, five get a line of their own and this one reports 3 more.
        ORB_WARN("USED_SPECIAL_BUBBLES: " + std::to_string(bad - kMaxWarned) +
                 " more items are not numbers");
    }
    return specials;
}

}  // namespace orbalune
