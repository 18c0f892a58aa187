/*
 * Loads comma-separated game text and turns it into level rows. Read and ReadDailyMission pick a
 * location, fetch the text and have it parsed by ParseRows, which takes a line at a time from
 * NextLine, cuts it with SplitValues and sends values holding quotes or backslashes through
 * CleanValue. The settings and the last path are per-thread statics, so they have to be set on the
 * thread that does the reading. A failed load comes back as a table with opened false, an error
 * and an empty header.
 */
#include "level/CSVReader.h"

#include "engine/InputFile.h"
#include "engine/Resources.h"

#include <algorithm>

namespace orbalune {
namespace {

constexpr char kTrimChar = '"';

// Strips the whole run of quotes at either end, so ""hi"" becomes hi. A text of nothing but quotes
// ends up empty, which is why both loops test for that first.
std::string_view TrimQuotes(std::string_view text) {
    while (!text.empty() && text.front() == kTrimChar) {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == kTrimChar) {
        text.remove_suffix(1);
    }
    return text;
}

// A packaged text resource of the game build, parsed; the resource layer logs what is missing.
CsvTable ParseResource(std::string_view folder, std::string_view name, std::string& path) {
    const engine::ResourceText resource =
        engine::Resources(CSVReader::resourcesFolder).Read(folder, name);
    // Set before the check on ok, so the caller's path names the resource after a failure too.
    path = resource.path.string();
    if (!resource.ok) {
        CsvTable table;
        table.opened = false;
        table.error = resource.error;
        // An empty header instead of a null pointer, as ParseRows also leaves; lineCount stays 0,
        // which the callers take as nothing read.
        table.header = std::make_shared<LevelHeader>();
        return table;
    }
    return CSVReader::Parse(resource.text);
}

}  // namespace

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::string_view line; NextLine(text, start, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool CSVReader::NextLine(std::string_view text, std::size_t& start, std::string_view& line) {
    if (start > text.size()) {
        return false;
    }
    // Quotes are not looked at here, so a quoted value cannot run over a line end; a line feed
    // inside a value is spelled backslash-n.
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        line = text.substr(start, i - start);
        // Two different end characters in a row make one line end, two equal ones make two:
        // "a\r\n\nb" gives "a", an empty line and "b".
        const bool pair =
            i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
        start = i + (pair ? 2 : 1);
        return true;
    }
    // The last line, empty after a final line end; nothing follows it.
    line = text.substr(start);
    // One past the size marks the text as used up. A start equal to the size still yields a last
    // empty line, so "a\n" has two lines and an empty text has one.
    start = text.size() + 1;
    return true;
}

void CSVReader::SplitValues(std::string_view line, std::vector<std::string_view>& parts) {
    parts.clear();
    // Counting the quotes first tells the second loop how many lie ahead. In a,"b,c",d the commas
    // have 2, 1 and 0 quotes after them, so the middle one stays and the parts are a, "b,c" and d,
    // with the quotes still on.
    std::size_t quotesAfter = 0;
    for (char c : line) {
        quotesAfter += c == '"' ? 1 : 0;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            parts.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last cut is a part too, so an empty line gives one empty part and a
    // trailing comma adds an empty last one.
    parts.push_back(line.substr(start));
}

std::string CSVReader::CleanValue(std::string_view part) {
    const std::string_view trimmed = TrimQuotes(part);
    std::string unescaped;
    unescaped.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        // Has to happen before the loop that drops backslashes, which would turn \n into a plain
        // n. The four characters a\nb become a, a line feed and b.
        if (trimmed[i] == '\\' && i + 1 < trimmed.size() && trimmed[i + 1] == 'n') {
            unescaped += '\n';
            ++i;
        } else {
            unescaped += trimmed[i];
        }
    }
    const std::string_view again = TrimQuotes(unescaped);
    std::string out;
    out.reserve(again.size());
    for (char c : again) {
        if (c != '\\') {
            out += c;
        }
    }
    return out;
}

CsvTable CSVReader::Parse(std::string_view text) {
    CsvTable table;
    // Moving out of the row is allowed because ParseRows does not touch it again after the
    // callback.
    ParseRows(text, table, [&table](LevelRow& row) { table.rows.push_back(std::move(row)); });
    return table;
}

void CSVReader::ParseRows(std::string_view text, CsvTable& table,
                          const std::function<void(LevelRow&)>& onRow) {
    table.header = std::make_shared<LevelHeader>();
    table.lineCount = 0;
    std::size_t next = 0;
    std::string_view first;
    NextLine(text, next, first);
    table.lineCount = 1;
    // The first line had no line end, so no data follows and the header is left without columns:
    // "A,B" gives lineCount 1 and no names, "A,B\n" gives 2 and both names.
    if (next > text.size()) {
        return;
    }
    std::vector<std::string_view> parts;
    SplitValues(first, parts);
    for (std::string_view name : parts) {
        table.header->Add(std::string(name));
    }
    const std::size_t columns = table.header->ColumnCount();
    for (std::string_view line; NextLine(text, next, line);) {
        // Counted before the skip below, so a row carries its true line in the text; the first
        // line after the header is 2.
        ++table.lineCount;
        SplitValues(line, parts);
        // Skips a line whose first value is empty, which covers blank lines and the empty one
        // after a final line end.
        if (parts.empty() || parts[0].empty()) {
            continue;
        }
        LevelRow row(table.header, static_cast<int>(table.lineCount));
        // Values beyond the header are dropped, and a short row leaves its last columns unset.
        const std::size_t count = std::min(columns, parts.size());
        row.Reserve(std::min(count, table.header->Names().size()));
        for (std::size_t j = 0; j < count; ++j) {
            // Most values hold neither quotes nor backslashes and are typed in place.
            const std::string_view part = parts[j];
            if (part.find_first_of("\"\\") == std::string_view::npos) {
                row.SetColumn(j, LevelValue::Parse(part));
            } else {
                row.SetColumn(j, LevelValue::Parse(CleanValue(part)));
            }
        }
        onRow(row);
    }
}

std::optional<std::string> CSVReader::LoadText(const std::filesystem::path& path) {
    std::string error;
    return LoadText(path, error);
}

std::optional<std::string> CSVReader::LoadText(const std::filesystem::path& path,
                                               std::string& error) {
    std::string text;
    if (!engine::ReadInputFile(path, text, error)) {
        return std::nullopt;
    }
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Left in, these bytes would become part of the first column's name and a lookup by that name
    // would miss.
    if (text.starts_with(kBom)) {
        text.erase(0, kBom.size());
    }
    return text;
}

CsvTable CSVReader::ParseFile(const std::filesystem::path& path) {
    std::string error;
    std::optional<std::string> text = LoadText(path, error);
    if (!text) {
        CsvTable table;
        table.opened = false;
        table.error = std::move(error);
        table.header = std::make_shared<LevelHeader>();
        return table;
    }
    return Parse(*text);
}

std::filesystem::path CSVReader::LocationOf(std::string_view file) {
    // Case-sensitive, and matches anywhere in the name. With the default folders, LevelData_7
    // becomes data/LevelData/LevelData_7.csv and StringData becomes data/StringData.csv. Read
    // repeats this test for packaged data, so the two have to stay alike.
    const bool inLevelFolder = file.find("Level") != std::string_view::npos;
    std::string name(file);
    name += ".csv";
    const std::filesystem::path& root = isLevelEditor ? streamingAssetsFolder : resourcesFolder;
    return inLevelFolder ? root / levelFolder / name : root / name;
}

std::string_view CSVReader::DailyMissionFolder(int type) {
    switch (type) {
        case 1:
            return "Normal/";
        case 2:
            return "Hard/";
        case 3:
            return "VeryHard/";
        case 4:
            return "SuperHard/";
        default:
            return "";
    }
}

std::vector<LevelRow> CSVReader::Read(std::string_view file, bool hideLog) {
    isFinished = false;
    const bool inLevelFolder = file.find("Level") != std::string_view::npos;
    CsvTable table;
    if (isLevelEditor) {
        fullPath = LocationOf(file).string();
        table = ParseFile(fullPath);
    } else {
        table = ParseResource(inLevelFolder ? std::string_view(levelFolder) : "", file, fullPath);
    }
    if (!hideLog) {
        if (isLevelEditor) {
            ORB_LOG("StreamingAssets/LevelData/" + std::string(file) + ".csv");
        } else {
            const std::string resource =
                inLevelFolder ? levelFolder + "/" + std::string(file) : std::string(file);
            ORB_LOG("Resources/LevelData/" + resource + ".csv");
        }
    }
    if (!table.opened && isLevelEditor) {
        ORB_ERROR("cannot read " + fullPath + ": " + table.error);
    }
    // A failed load has lineCount 0 and a text without a line end has 1, so both land here. A
    // header with a line end but no rows counts 2 and returns an empty list without this message.
    if (table.lineCount < 2) {
        ORB_ERROR("lines : Empty !!");
        table.rows.clear();
    }
    isFinished = true;
    // rows is a member of the local table, so without std::move the return would copy it.
    return std::move(table.rows);
}

// Unlike Read, this leaves isFinished alone and adds no message of its own when the text is
// missing or has a single line.
std::vector<LevelRow> CSVReader::ReadDailyMission(std::string_view file, bool hideLog) {
    const int type = gameManager != nullptr ? gameManager->CurrentDailyMissionType() : 0;
    if (type < 0 || type > 4) {
        ORB_WARN("unknown daily-mission type " + std::to_string(type) + ", reading " +
                 std::string(file) + " without a folder");
    }
    std::string_view folder = DailyMissionFolder(type);
    // Built while folder still has its slash, for the log; packaged needs the name without it.
    // Type 2 with LevelData_7 gives Hard/LevelData_7 here and LevelData/Hard below.
    const std::string resource = std::string(folder) + std::string(file);
    folder.remove_suffix(folder.empty() ? 0 : 1);
    // The type folders are packaged beside the campaign's levels (data/LevelData/Hard).
    const std::string packaged =
        folder.empty() ? std::string() : levelFolder + "/" + std::string(folder);
    CsvTable table = ParseResource(packaged, file, fullPath);
    if (table.lineCount <= 1) {
        return {};
    }
    if (!hideLog) {
        ORB_LOG("Resources/" + resource + ".csv");
    }
    return std::move(table.rows);
}

}  // namespace orbalune
