#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/CodeManager.h"
#include "level/IDailyMissionTypeSource.h"
#include "level/LevelRow.h"

namespace orbalune {

// A parsed comma-separated text: its header and data rows, and how many lines it had.
struct CsvTable {
    bool opened = true;         // false when the file could not be read at all
    std::string error;          // why it could not; empty when opened
    std::size_t lineCount = 0;  // lines after splitting, a final empty line included
    std::shared_ptr<LevelHeader> header;
    std::vector<LevelRow> rows;
};

// Reads level files, level summaries and the string table into level rows. The game build reads
// its packaged data folder, the editor build its writable level folder; both are set at start-up.
// Parsing is one linear pass over the text.
class CSVReader {
public:
    ORB_LOG_CLASS(CSVReader);

    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): the reader's settings
    // and last-read state belong to the thread that runs the game; the editor and the game set
    // them once at start-up, and the level bot runs one whole game per thread.
    static inline thread_local std::string levelFolder = "LevelData";
    // Set by the level editor when it starts; stays set for the run (test play included).
    static inline thread_local bool isLevelEditor = false;
    // The path of the last file opened.
    static inline thread_local std::string fullPath;
    // False while Read runs.
    static inline thread_local bool isFinished = true;
    // The source of the current daily-mission type; without one, type 0 (no folder) is read.
    static inline thread_local const IDailyMissionTypeSource* gameManager = nullptr;

    // The game build's packaged read-only data (the program's --data folder).
    static inline thread_local std::filesystem::path resourcesFolder = "data";
    // The editor build's writable folder that holds "LevelData/".
    static inline thread_local std::filesystem::path streamingAssetsFolder = "data";
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    // `file` is a name without extension ("LevelData_7", "LevelSummary_1200", "StringData").
    // A missing or empty file gives an empty list and the error line "lines : Empty !!".
    static std::vector<LevelRow> Read(std::string_view file, bool hideLog = false);
    // Daily-mission levels, always from the packaged data, in the folder of the current type.
    static std::vector<LevelRow> ReadDailyMission(std::string_view file, bool hideLog = false);

    // Where Read looks for `file` in the current build.
    static std::filesystem::path LocationOf(std::string_view file);
    // The folder prefix of a daily-mission type ("", "Normal/", "Hard/", ...).
    static std::string_view DailyMissionFolder(int type);

    // The building blocks, usable on any text or file.
    static CsvTable Parse(std::string_view text);
    // Parse without keeping the rows: each data row goes to `onRow` as soon as it is read, and
    // `table` is left with the header and the line count only.
    static void ParseRows(std::string_view text, CsvTable& table,
                          const std::function<void(LevelRow&)>& onRow);
    static CsvTable ParseFile(const std::filesystem::path& path);
    // The whole file as text, a leading UTF-8 byte order mark removed; nullopt when unreadable:
    // not a regular file, or larger than engine::kMaxInputBytes. `error` tells which.
    static std::optional<std::string> LoadText(const std::filesystem::path& path);
    static std::optional<std::string> LoadText(const std::filesystem::path& path,
                                               std::string& error);

    // Lines end at CR LF, LF CR, LF or CR, tried in that order.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // The lines are views into the text; a temporary one would die before they are read.
    template <typename Text>
    requires std::is_same_v<Text, std::string>
    static std::vector<std::string_view> SplitLines(Text&& text) = delete;
    // The line of `text` from `start`, one at a time: false after the last one (which is empty
    // after a final line end). `start` moves past the line and its end.
    static bool NextLine(std::string_view text, std::size_t& start, std::string_view& line);
    // Splits at every comma outside double quotes (a comma followed by an even number of quotes
    // up to the end of the line). Appends to `parts`, which is cleared first.
    static void SplitValues(std::string_view line, std::vector<std::string_view>& parts);
    // Strips quotes from both ends, turns backslash-n into a line feed, strips quotes again and
    // drops every other backslash. Doubled quotes inside stay doubled.
    static std::string CleanValue(std::string_view part);
};

}  // namespace orbalune
