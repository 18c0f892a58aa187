/*
 * Checks level files and reports what is wrong as a list of problems. ValidateFile loads the text
 * and ValidateText does the work: it looks for binary bytes, parses the table, checks header and
 * rows, has LevelData read the first row, and then lets CheckRules compare the values with each
 * other. Columns already at fault are marked in the result so that CheckRules can leave out rules
 * that rest on them. Expand turns a path into the list of files to check, and Format renders one
 * problem as a line of text.
 */
#include "level/LevelValidator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "level/CSVReader.h"
#include "level/LevelData.h"

namespace orbalune {
namespace {

constexpr int kNormalWidth = 11;
constexpr int kTargetWidth = 21;
constexpr int kBoardRows = 100;

void Warn(LevelProblems& problems, int line, std::string_view column, std::string reason) {
    problems.Add(LevelProblem::Severity::Warning, line, column, std::move(reason));
}

// The first byte that is not UTF-8 text (or is a NUL), with its line; nullopt when clean.
std::optional<std::pair<int, std::size_t>> FindBinary(std::string_view text) {
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A "\r\n" pair is counted once, at its "\n"; a "\r" on its own also ends a line.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
        }
        std::size_t length = 1;
        if (c == 0) {
            return std::pair{line, i};
        }
        if (c >= 0x80) {
            // The first byte tells the sequence's length. 0xC0, 0xC1 and anything above 0xF4 never
            // occur in UTF-8, and 0x80 to 0xBF cannot start a character, so these are rejected.
            if (c >= 0xC2 && c <= 0xDF) {
                length = 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                length = 3;
            } else if (c >= 0xF0 && c <= 0xF4) {
                length = 4;
            } else {
                return std::pair{line, i};
            }
            // A sequence cut off by the end of the text must be caught before the loop below reads
            // past it.
            if (i + length > text.size()) {
                return std::pair{line, i};
            }
            for (std::size_t k = 1; k < length; ++k) {
                // Following bytes have the top bits 10: 0xA9 & 0xC0 is 0x80. The offset returned
                // is that of the first byte of the sequence.
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0U) != 0x80U) {
                    return std::pair{line, i};
                }
            }
        }
        i += length;
    }
    return std::nullopt;
}

// Rules are only checked on columns that read cleanly, so one fault is not reported twice.
void CheckRules(const LevelDataResult& result, int line, LevelProblems& problems) {
    const LevelData& level = result.data;
    auto clean = [&result](std::initializer_list<std::string_view> columns) {
        return std::ranges::none_of(
            columns, [&result](std::string_view column) { return result.Faulty(column); });
    };
    const auto count = static_cast<long long>(level.cells.size());
    // Widened before the multiplication, as the product of two ints can overflow. An 11 x 10 grid
    // expects 110 codes, so 100 leave the rest of the board empty.
    const long long expected = static_cast<long long>(level.gridX) * level.gridY;
    if (count != expected && clean({"GRID_X", "GRID_Y"})) {
        Warn(problems, line, "CELL",
             std::to_string(count) + " codes for a grid of " + std::to_string(level.gridX) + " x " +
                 std::to_string(level.gridY) + " (" + std::to_string(expected) + ")" +
                 (count < expected ? ": the rest of the board stays empty"
                                   : ": the codes past the grid are not placed"));
    }
    const int width = level.mission == 0 ? kNormalWidth : kTargetWidth;
    if (level.gridX != width && clean({"GRID_X", "MISSION"})) {
        Warn(problems, line, "GRID_X",
             std::to_string(level.gridX) + ": the game's boards are " + std::to_string(width) +
                 " wide for " + (level.mission == 0 ? "normal" : "boss and treasure") + " levels");
    }
    if ((level.gridY < 1 || level.gridY > kBoardRows) && clean({"GRID_Y"})) {
        Warn(problems, line, "GRID_Y",
             std::to_string(level.gridY) + ": the game's boards have 1 to 100 rows");
    }
    if (!level.bubbleColor.empty() && level.bubbleColor.front() != 'x') {
        Warn(problems, line, "BUBBLE_COLOR",
             Quoted(level.bubbleColor) + R"( does not start with "x"; its first colour is lost)");
    }
    if (level.bubbleCount < 1 && clean({"BUBBLE_COUNT"})) {
        Warn(problems, line, "BUBBLE_COUNT", std::to_string(level.bubbleCount) + " shots");
    }
    const auto& stars = level.starScore;
    const bool starsClean = clean({"STAR_SCORE_0", "STAR_SCORE_1", "STAR_SCORE_2", "STAR_MAX"});
    // Each score must be strictly higher than the one before: 100, 200, 200 is warned about.
    // STAR_MAX may equal the last score.
    if (starsClean && !(stars[0] < stars[1] && stars[1] < stars[2])) {
        Warn(problems, line, "STAR_SCORE_1",
             "star scores " + std::to_string(stars[0]) + ", " + std::to_string(stars[1]) + ", " +
                 std::to_string(stars[2]) + " do not rise");
    }
    if (starsClean && level.starMax < stars[2]) {
        Warn(problems, line, "STAR_MAX",
             std::to_string(level.starMax) + " is below STAR_SCORE_2 " + std::to_string(stars[2]));
    }
    // A "1" anywhere in the item text counts as an item being rewarded: 50 coins with "x0100"
    // draws the warning.
    if (level.rewardCoin > 0 && level.rewardItem.find('1') != std::string::npos) {
        Warn(problems, line, "REWARD_ITEM", "a level rewards either coins or items, not both");
    }
    // Numbers outside their ranges (LevelData::kRanges) are the reader's own problems.
}

}  // namespace

LevelProblems LevelValidator::ValidateText(std::string_view text) {
    LevelProblems problems;
    if (auto binary = FindBinary(text)) {
        std::array<char, 8> byte{};
        // The text is "0x" and two digits plus the terminator, 5 of the 8 bytes. Going through
        // unsigned char keeps a byte such as 0xC3 from being sign-extended to more digits.
        std::snprintf(byte.data(), byte.size(), "0x%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(text[binary->second])));
        problems.push_back({LevelProblem::Severity::Error, binary->first, "",
                            "not UTF-8 text: byte " + std::string(byte.data()) + " at offset " +
                                std::to_string(binary->second)});
    }
    // Parsing goes on after a bad byte, so other problems are reported in the same run.
    const CsvTable table = CSVReader::Parse(text);
    if (table.lineCount < 2) {
        problems.push_back({LevelProblem::Severity::Error, 1, "",
                            "fewer than 2 lines: a header and a data row are needed"});
        return problems;
    }
    const auto& names = table.header->Names();
    std::vector<bool> repeated(names.size());
    // More header positions than distinct names means a repeat. For A, B, A there are 3 against 2,
    // and position 2 finds slot 0 already seen.
    if (table.header->ColumnCount() != names.size()) {
        std::vector<bool> seen(names.size());
        for (std::size_t j = 0; j < table.header->ColumnCount(); ++j) {
            const std::size_t slot = table.header->SlotOfColumn(j);
            if (seen[slot]) {
                repeated[slot] = true;
                Warn(problems, 1, names[slot],
                     "column appears more than once; the last one counts");
            }
            seen[slot] = true;
        }
    }
    // With no row for LevelData::FromRow to read, the required columns are checked against the
    // header here.
    if (table.rows.empty()) {
        for (std::string_view column : LevelData::kRequiredColumns) {
            if (!table.header->Find(column)) {
                problems.push_back({LevelProblem::Severity::Error, 1, std::string(column),
                                    "required column is missing"});
            }
        }
        problems.push_back({LevelProblem::Severity::Error, 2, "", "no data row"});
        return problems;
    }
    LevelDataResult result = LevelData::FromRow(table.rows.front());
    problems.Append(result.problems);
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        if (repeated[slot]) {
            // The value of a repeated column is in doubt, so the rules that ask for it are left
            // out.
            result.MarkFaulty(names[slot]);
        }
    }
    CheckRules(result, table.rows.front().Line(), problems);
    if (table.rows.size() > 1) {
        Warn(problems, table.rows[1].Line(), "",
             std::to_string(table.rows.size() - 1) +
                 (table.rows.size() == 2 ? " more data row" : " more data rows") +
                 "; only the first is used");
    }
    // The checks above don't add their findings in line order, so sorting comes last.
    problems.SortByLine();
    return problems;
}

LevelProblems LevelValidator::ValidateFile(const std::filesystem::path& path) {
    std::string error;
    const std::optional<std::string> text = CSVReader::LoadText(path, error);
    if (!text) {
        LevelProblems problems;
        problems.push_back(
            {LevelProblem::Severity::Error, 0, "", "cannot read the file: " + error});
        return problems;
    }
    return ValidateText(*text);
}

std::vector<std::filesystem::path> LevelValidator::Expand(const std::filesystem::path& path,
                                                          std::string& error) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A path that is not a directory is returned as it stands, even when it doesn't exist; that
    // failure is left to the loading step.
    if (!std::filesystem::is_directory(path, ec)) {
        files.push_back(path);
        return files;
    }
    // A data folder: its level folder and the daily-mission folders inside it.
    if (std::filesystem::is_directory(path / "LevelData", ec)) {
        // This search goes down into subfolders, unlike the one further below, and passes over
        // summaries, which are not level files.
        for (std::filesystem::recursive_directory_iterator it(path / "LevelData", ec), end;
             !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            std::error_code typeError;
            if (it->path().extension() == ".csv" && !name.starts_with("LevelSummary_") &&
                it->is_regular_file(typeError)) {
                files.push_back(it->path());
            }
        }
        // The files found before the failure are still returned, so the caller has to look at
        // `error` as well.
        if (ec) {
            error = "cannot list " + (path / "LevelData").string() + ": " + ec.message();
        }
        std::ranges::sort(files);
        return files;
    }
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (it->path().extension() == ".csv" && !name.starts_with("LevelSummary_") &&
            it->is_regular_file(typeError)) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        error = "cannot list " + path.string() + ": " + ec.message();
    }
    std::ranges::sort(files);
    return files;
}

std::string LevelValidator::Format(std::string_view file, const LevelProblem& problem) {
    std::string out(file);
    out += ':';
    out += std::to_string(problem.line);
    out += ':';
    // A problem without a column prints "-" in its place: "a.csv:2:-: error: no data row".
    out += problem.column.empty() ? "-" : problem.column;
    out += problem.severity == LevelProblem::Severity::Error ? ": error: " : ": warning: ";
    out += problem.reason;
    return out;
}

}  // namespace orbalune
