/*
 * Builds the level summary table from the numbered level files of a folder and manages the files
 * around it. SaveLevelSummary lists the files, orders them by number and passes each parsed one to
 * SummaryRow, which uses UsedSpecialBubbles to condense the cell codes. A file that gives no row
 * is reported and skipped, and missing numbers are recorded as gaps. The table is written in one
 * go at the end; for a release, DeleteOldSummary then clears the older ones. CopyToResources
 * stands apart and copies one file.
 */
#include "level/LevelSummaryWriter.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/Log.h"
#include "level/CSVReader.h"
#include "level/CsvWriter.h"
#include "level/LevelData.h"

namespace orbalune {
namespace {

constexpr std::string_view kLevelPrefix = "LevelData_";
constexpr std::string_view kSummaryPrefix = "LevelSummary_";

// Looks only at the folder itself, not at subfolders. When the listing fails, `error` is filled
// and the files found so far are still returned.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder,
                                             std::string_view prefix, std::string& error) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.starts_with(prefix) && name.ends_with(".csv") && it->is_regular_file(typeError)) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        error = ec.message();
    }
    // Directory order is the file system's; sorting keeps the output the same everywhere.
    std::ranges::sort(files);
    return files;
}

// The level number of "LevelData_<n>.csv".
std::optional<int> LevelNumberOf(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    // ListFiles has matched the prefix, so the stem is at least that long; substr throws on a
    // shorter one. "LevelData_12" leaves "12".
    return LevelValue::Parse(std::string_view(stem).substr(kLevelPrefix.size())).AsInt();
}

// Accepts "-1" or exactly two digits, so "07" gives 7; on anything else `out` is left as it was.
bool DecodeOverlay(std::string_view two, int& out) {
    if (two == "-1") {
        out = -1;
        return true;
    }
    if (two.size() == 2 && two[0] >= '0' && two[0] <= '9' && two[1] >= '0' && two[1] <= '9') {
        out = (two[0] - '0') * 10 + (two[1] - '0');
        return true;
    }
    return false;
}

}  // namespace

const std::vector<std::string>& LevelSummaryWriter::Columns() {
    static const std::vector<std::string> columns = {"LEVEL",       "LEVEL_DIFFICULTY",
                                                     "REWARD_COIN", "REWARD_ITEM",
                                                     "MISSION",     "USED_SPECIAL_BUBBLES"};
    return columns;
}

// Overlays -1, 07, -1 and 12 give "x-10712": each value is written once, two characters wide, so a
// reader can cut the text in pairs after the "x". One unreadable code rejects the whole cell.
std::optional<std::string> LevelSummaryWriter::UsedSpecialBubbles(std::string_view cell,
                                                                  std::string& error) {
    std::array<bool, 101> seen{};  // -1 and 0..99
    std::string out = "x";
    const std::vector<std::string_view> codes = LevelData::SplitCells(cell);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        int overlay = 0;
        // The length is tested first because substr throws when the code is shorter than its start
        // position.
        if (codes[i].size() < 5 || !DecodeOverlay(codes[i].substr(3, 2), overlay)) {
            error = "CELL code " + std::to_string(i) + " \"" + std::string(codes[i].substr(0, 16)) +
                    "\" has no overlay special at 3-4";
            return std::nullopt;
        }
        // Slot 0 stands for -1 and slot n + 1 for overlay n, so 99 lands in the last slot, 100.
        const std::size_t slot = overlay < 0 ? 0 : static_cast<std::size_t>(overlay) + 1;
        if (seen[slot]) {
            continue;
        }
        seen[slot] = true;
        if (overlay < 0) {
            out += "-1";
        } else {
            out += static_cast<char>('0' + overlay / 10);
            out += static_cast<char>('0' + overlay % 10);
        }
    }
    return out.size() == 1 ? std::string("x-1") : out;
}

std::optional<LevelRow> LevelSummaryWriter::SummaryRow(int level, const std::vector<LevelRow>& rows,
                                                       std::string& error) {
    if (rows.empty()) {
        error = "no data row";
        return std::nullopt;
    }
    const LevelRow& source = rows.front();
    LevelRow row;
    // The number comes from the caller, which took it from the file name; a LEVEL column in the
    // file is not consulted.
    row.Set("LEVEL", LevelValue(static_cast<std::int32_t>(level)));
    for (std::string_view column : {"LEVEL_DIFFICULTY", "REWARD_COIN", "REWARD_ITEM"}) {
        const LevelValue* value = source.Find(column);
        if (value == nullptr) {
            error = "line " + std::to_string(source.Line()) + ": column " + std::string(column) +
                    " is missing";
            return std::nullopt;
        }
        row.Set(column, LevelValue(value->ToText()));
    }
    const LevelValue* mission = source.Find("MISSION");
    // MISSION may be absent, unlike the columns above; the level then counts as 0, the same
    // default the summary reader uses.
    row.Set("MISSION", LevelValue(mission != nullptr ? mission->ToText() : std::string("0")));
    const LevelValue* cell = source.Find("CELL");
    if (cell == nullptr) {
        error = "line " + std::to_string(source.Line()) + ": column CELL is missing";
        return std::nullopt;
    }
    std::string cellError;
    std::optional<std::string> used = UsedSpecialBubbles(cell->ToText(), cellError);
    if (!used) {
        error = "line " + std::to_string(source.Line()) + ": " + cellError;
        return std::nullopt;
    }
    row.Set("USED_SPECIAL_BUBBLES", LevelValue(std::move(*used)));
    return row;
}

LevelSummaryReport LevelSummaryWriter::SaveLevelSummary(
    const std::filesystem::path& levelFolder, bool summaryEditor, int lastLevel,
    const std::optional<std::filesystem::path>& resourcesLevelFolder) {
    LevelSummaryReport report;
    std::string listError;
    int levelsToTry = 0;
    if (summaryEditor) {
        // The number of files is the highest number tried: with files 1, 2 and 5 the walk covers 1
        // to 3, records 3 as a gap and leaves out 5.
        levelsToTry = static_cast<int>(ListFiles(levelFolder, kLevelPrefix, listError).size());
    } else {
        levelsToTry = lastLevel;
    }
    const std::string name = summaryEditor
                                 ? std::string(kEditorSummary)
                                 : std::string(kSummaryPrefix) + std::to_string(lastLevel);
    report.path = levelFolder / (name + ".csv");

    const std::vector<std::filesystem::path> files =
        ListFiles(levelFolder, kLevelPrefix, listError);
    // Writing from a partial listing would drop levels silently, so nothing is written and
    // `written` stays false.
    if (!listError.empty()) {
        ORB_ERROR("cannot list " + levelFolder.string() + ": " + listError);
        return report;
    }
    // Number -> position in the listing; the first file of a number wins.
    std::map<int, std::size_t> byNumber;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (auto number = LevelNumberOf(files[i])) {
            byNumber.try_emplace(*number, i);
        } else {
            ORB_WARN("not a level file name, ignored: " + files[i].filename().string());
        }
    }

    // Past the highest numbered file every try is a gap: stop there, so a huge last level costs
    // nothing more than the files that exist.
    const int highest = byNumber.empty() ? 0 : byNumber.rbegin()->first;
    const int lastTry = std::min(levelsToTry, highest);
    std::vector<LevelRow> rows;
    rows.reserve(byNumber.size());
    // The files in number order, the numbers between them gaps: the walk costs the files there
    // are, however far apart their numbers lie.
    long long next = 1;
    const std::string gapLine = ORB_PREFIX() + "Ignore Jumping Index (Hell)";
    // Records the numbers from `next` up to but not including `end`. Once the list is full, the
    // rest is added as one sum: with files 1 and 2005, 2 to 1001 are listed, then 2005 - 1002 =
    // 1003 are counted, 2003 in all.
    auto gapsUpTo = [&report, &next, &gapLine](long long end) {
        for (; next < end; ++next) {
            if (report.gaps.size() >= kMaxListedGaps) {
                report.gapCount += end - next;
                next = end;
                break;
            }
            engine::Log::Info(gapLine);
            report.gaps.push_back(static_cast<int>(next));
            ++report.gapCount;
        }
    };
    for (auto found = byNumber.begin(); found != byNumber.end() && found->first <= lastTry;
         ++found) {
        const int n = found->first;
        if (n < 1) {
            continue;
        }
        gapsUpTo(n);
        // Moved on before the file is read, so an unreadable file is reported as skipped and not
        // also as a gap. The wider type keeps n + 1 from overflowing at the largest int.
        next = static_cast<long long>(n) + 1;
        const std::filesystem::path& file = files[found->second];
        const CsvTable table = CSVReader::ParseFile(file);
        std::string error;
        std::optional<LevelRow> row;
        if (!table.opened) {
            error = "cannot read the file: " + table.error;
        } else if (table.lineCount < 2) {
            error = "lines : Empty !!";
        } else {
            row = SummaryRow(n, table.rows, error);
        }
        if (!row) {
            const std::string message = "file " + std::to_string(found->second) + " (" +
                                        file.filename().string() + "): " + error;
            ORB_WARN(message);
            report.skipped.push_back(message);
            continue;
        }
        rows.push_back(std::move(*row));
    }
    // Covers the numbers between the last file taken and the end: with files 1 and 9 and a last
    // level of 5, 2 to 5 are recorded here.
    gapsUpTo(static_cast<long long>(lastTry) + 1);

    std::string writeError;
    report.written =
        CsvWriter::WriteFile(report.path, CsvWriter::Format(Columns(), rows), writeError);
    if (!report.written) {
        ORB_ERROR(writeError);
        return report;
    }
    report.rows = static_cast<int>(rows.size());
    ORB_LOG(report.path.string() + " : " + std::to_string(report.rows) + " rows");
    // The old release summaries go only once the new one stands, so a failed write leaves them.
    if (!summaryEditor) {
        // The new summary's name is kept in both folders, so the file just written survives its
        // own clean-up.
        if (resourcesLevelFolder) {
            DeleteOldSummary(*resourcesLevelFolder, report.path.filename().string());
        }
        DeleteOldSummary(levelFolder, report.path.filename().string());
    }
    return report;
}

void LevelSummaryWriter::DeleteOldSummary(const std::filesystem::path& folderPath,
                                          std::string_view keep) {
    std::string listError;
    for (const std::filesystem::path& file : ListFiles(folderPath, kSummaryPrefix, listError)) {
        const std::string stem = file.stem().string();
        if (stem.substr(kSummaryPrefix.size()) == "Editor" || file.filename() == keep) {
            continue;
        }
        std::error_code ec;
        std::filesystem::remove(file, ec);
        std::filesystem::path meta = file;
        // Appends to the full file name, giving "LevelSummary_300.csv.meta"; its removal has its
        // own error code, as a failure there is not reported.
        meta += ".meta";
        std::error_code metaError;
        std::filesystem::remove(meta, metaError);
        if (ec) {
            ORB_WARN("cannot delete " + file.string() + ": " + ec.message());
        } else {
            ORB_LOG("deleted " + file.filename().string());
        }
    }
}

bool LevelSummaryWriter::CopyToResources(std::string fileName,
                                         const std::filesystem::path& levelFolder,
                                         const std::filesystem::path& resourcesLevelFolder) {
    // One leading slash is ensured and then cut, so "/a.csv" and "a.csv" give the same relative
    // path. Left in, the slash would make the path rooted, and joining it would discard the
    // folder.
    if (!fileName.starts_with('/')) {
        fileName.insert(fileName.begin(), '/');
    }
    const std::filesystem::path relative = fileName.substr(1);
    std::error_code ec;
    std::filesystem::create_directories(resourcesLevelFolder, ec);
    // Resets `ec`, so a folder that could not be created shows up here as a failed copy.
    std::filesystem::copy_file(levelFolder / relative, resourcesLevelFolder / relative,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        ORB_ERROR("cannot copy " + (levelFolder / relative).string() + " to " +
                  (resourcesLevelFolder / relative).string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace orbalune
