/*
 * Builds comma-separated text in memory and, as a separate step, puts a finished text on disk.
 * Format sends the header and the rows through AppendRow, which quotes through AppendValue;
 * WriteFile takes any text.
 */
#include "level/CsvWriter.h"

#include <fstream>

namespace orbalune {

void CsvWriter::AppendValue(std::string& out, std::string_view value) {
    // Plain values go out as they are; a,"b" becomes "a,""b""".
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void CsvWriter::AppendRow(std::string& out, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        AppendValue(out, values[i]);
    }
    out += '\n';
}

std::string CsvWriter::Format(const std::vector<std::string>& columns,
                              const std::vector<LevelRow>& rows) {
    std::string out;
    AppendRow(out, columns);
    std::vector<std::string> values(columns.size());
    for (const LevelRow& row : rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Each slot is assigned again for each row, so an absent column cannot keep the
            // previous row's value.
            const LevelValue* value = row.Find(columns[i]);
            values[i] = value != nullptr ? value->ToText() : std::string();
        }
        AppendRow(out, values);
    }
    return out;
}

bool CsvWriter::WriteFile(const std::filesystem::path& path, std::string_view text,
                          std::string& error) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        // Binary mode keeps "\n" a single byte on Windows too.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot create " + temporary.string();
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so a full disk may show up only here; the stream is tested
        // after it.
        out.close();
        if (!out) {
            error = "cannot write " + temporary.string();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is built first because remove overwrites ec.
        error = "cannot replace " + path.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace orbalune
