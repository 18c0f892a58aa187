#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelRow.h"

namespace orbalune {

// Writes comma-separated rows: a value holding a comma, a double quote, a carriage return or a
// line feed is enclosed in double quotes with its quotes doubled; every row ends with "\n".
class CsvWriter {
public:
    static void AppendValue(std::string& out, std::string_view value);
    static void AppendRow(std::string& out, const std::vector<std::string>& values);

    // A header of `columns` and one line per row, each row's values taken by those names (an
    // absent column is written empty).
    static std::string Format(const std::vector<std::string>& columns,
                              const std::vector<LevelRow>& rows);

    // Replaces `path` with `text` through a temporary file beside it, so a failed write leaves
    // the old file whole. Returns false and fills `error` when it fails.
    static bool WriteFile(const std::filesystem::path& path, std::string_view text,
                          std::string& error);
};

}  // namespace orbalune
