/*
 * Turns a level row into LevelData, collecting the faults found on the way, and turns LevelData
 * back into a row. FromRow pulls the columns through a RowReader, which stores values in the level
 * and problems in the same LevelDataResult; DecodeCells then takes CELL apart and CheckCell judges
 * the codes that decode. LevelData::Read is the whole path for the game: rows from CSVReader,
 * FromRows, the problems logged, and no level when the result is not playable. The grid width has
 * to be read before the cells, since cell problems are located by it.
 */
#include "level/LevelData.h"

#include <algorithm>

#include "level/CSVReader.h"

namespace orbalune {
namespace {

// Columns carried for the editor and the summary: a fault in them does not stop the game.
constexpr std::array<std::string_view, 5> kEditorColumns = {"LEVEL", "REWARD_COIN", "REWARD_ITEM",
                                                            "GROUP_COLOR", "MATCH_RATE"};

bool IsRequired(std::string_view column) {
    return std::ranges::find(LevelData::kRequiredColumns, column) !=
           LevelData::kRequiredColumns.end();
}

// Reads the columns of one row, collecting problems as it goes. Reasons may be callables, built
// only for the problems that are kept.
class RowReader {
public:
    // Keeps references to both, so the row and the result have to outlive the reader.
    RowReader(const LevelRow& row, LevelDataResult& result) : row_(row), result_(result) {}

    // The value, or a problem when a required column is absent. Optional columns stay silent.
    const LevelValue* Get(std::string_view column) {
        const LevelValue* value = row_.Find(column);
        if (value == nullptr && IsRequired(column)) {
            if (row_.InHeader(column)) {
                Error(column, "no value (the row has fewer values than the header)");
            } else {
                Error(column, "required column is missing", 1);
            }
        }
        return value;
    }

    // An integer column, then checked against its range.
    void Int(std::string_view column, int& out) {
        if (const LevelValue* value = Get(column)) {
            if (auto number = value->AsInt()) {
                // Stored before the range check, so an out-of-range number stays in the level
                // beside its problem; a value that is no integer leaves the default in place.
                out = *number;
                InRange(column, out);
            } else {
                Error(column, [value] { return Quoted(value->ToText()) + " is not an integer"; });
            }
        }
    }

    // Checks the range itself because InRange takes an int, which would cut 100.5 down to 100
    // before comparing.
    void Float(std::string_view column, float& out) {
        if (const LevelValue* value = Get(column)) {
            if (auto number = value->AsFloat()) {
                out = *number;
                const LevelData::Range& range = LevelData::RangeOf(column);
                // Written so that NaN is outside too.
                if (!(out >= static_cast<float>(range.low) &&
                      out <= static_cast<float>(range.high))) {
                    Error(column, [value, &range] {
                        return Quoted(value->ToText()) + " is not " + std::to_string(range.low) +
                               " to " + std::to_string(range.high);
                    });
                }
            } else {
                Error(column, [value] { return Quoted(value->ToText()) + " is not a number"; });
            }
        }
    }

    // Returns false for an absent column, so the caller can skip decoding and add no second
    // problem.
    bool Text(std::string_view column, std::string& out) {
        if (const LevelValue* value = Get(column)) {
            out = value->ToText();
            return true;
        }
        return false;
    }

    // A fault in a column the game reads stops the level; in an editor column it does not.
    template <typename Reason>
    void Error(std::string_view column, Reason&& reason, int line = -1) {
        const bool editorOnly = std::ranges::find(kEditorColumns, column) != kEditorColumns.end();
        Add(editorOnly ? LevelProblem::Severity::Warning : LevelProblem::Severity::Error, column,
            std::forward<Reason>(reason), line);
    }

    void InRange(std::string_view column, int value) {
        const LevelData::Range& range = LevelData::RangeOf(column);
        // Both bounds belong to the range.
        if (value < range.low || value > range.high) {
            Error(column, [value, &range] {
                return std::to_string(value) + " is not " + std::to_string(range.low) + " to " +
                       std::to_string(range.high);
            });
        }
    }

    template <typename Reason>
    void Warn(std::string_view column, Reason&& reason) {
        Add(LevelProblem::Severity::Warning, column, std::forward<Reason>(reason), -1);
    }

private:
    // The single way problems of a row get into the result. The column is marked faulty for
    // warnings as well as errors, and a negative line stands for the row's own line.
    template <typename Reason>
    void Add(LevelProblem::Severity severity, std::string_view column, Reason&& reason, int line) {
        result_.MarkFaulty(column);
        result_.problems.Add(severity, line < 0 ? row_.Line() : line, column,
                             std::forward<Reason>(reason));
    }

    const LevelRow& row_;
    LevelDataResult& result_;
};

// Codes run row by row: index 23 at width 11 is row 2, column 1. The width must not be 0, which
// DecodeCells sees to.
std::string CellPlace(std::size_t index, int width, std::string_view code) {
    const auto i = static_cast<long long>(index);
    return "code " + std::to_string(i) + " (row " + std::to_string(i / width) + ", column " +
           std::to_string(i % width) + ") " + Quoted(code, 16) + ": ";
}

// What a well-formed code can still get wrong: kinds the game does not know, colours past 5.
// `where` names the cell; it is only built for a problem that is kept.
template <typename Where>
void CheckCell(const CellCode& cell, const Where& where, RowReader& reader) {
    // An absent cell brings no problem, whatever its other fields hold.
    if (!cell.present) {
        return;
    }
    // Other kinds ignore their first colour, so the 7 in "O03-17x" is not reported, while the 6 in
    // the duet "O02-163" is an error.
    const bool coloured = cell.baseSpecial == -1 || cell.IsDuet();
    // Gathers the tests below into one, so a good cell leaves early. A new test has to be added
    // here as well, or cells that fail nothing else would return before reaching it.
    const bool clean =
        cell.baseSpecial <= LevelData::kMaxBaseSpecial &&
        cell.overlaySpecial <= LevelData::kMaxOverlaySpecial &&
        (!coloured || cell.firstColor < ColorSequence::kColorCount) &&
        (cell.IsDuet() ? cell.secondColor >= 0 && cell.secondColor < ColorSequence::kColorCount
                       : cell.secondColor < 0);
    if (clean) {
        return;
    }
    // Unknown kinds are warnings, colours past the range are errors. The limits in these messages
    // are written out, so they have to follow the constants when those change.
    if (cell.baseSpecial > LevelData::kMaxBaseSpecial) {
        reader.Warn("CELL", [&] {
            return where() + "base special " + std::to_string(cell.baseSpecial) +
                   " is not a known kind (-1 to 5)";
        });
    }
    if (cell.overlaySpecial > LevelData::kMaxOverlaySpecial) {
        reader.Warn("CELL", [&] {
            return where() + "overlay special " + std::to_string(cell.overlaySpecial) +
                   " is not a known kind (-1 to 30)";
        });
    }
    if (coloured && cell.firstColor >= ColorSequence::kColorCount) {
        reader.Error("CELL", [&] {
            return where() + "colour " + std::to_string(cell.firstColor) +
                   " is not a colour 0 to 5";
        });
    }
    // A duet needs a second colour and the other kinds must have none. A colour too high is an
    // error, while a missing or surplus one is a warning.
    if (cell.IsDuet()) {
        if (cell.secondColor >= ColorSequence::kColorCount) {
            reader.Error("CELL", [&] {
                return where() + "second colour " + std::to_string(cell.secondColor) +
                       " is not a colour 0 to 5";
            });
        } else if (cell.secondColor < 0) {
            reader.Warn("CELL",
                        [&] { return where() + "a duet bubble without its second colour"; });
        }
    } else if (cell.secondColor >= 0) {
        reader.Warn("CELL",
                    [&] { return where() + "a second colour on a bubble that has at most one"; });
    }
}

// One pass over CELL, code by code, without a list of the codes first.
void DecodeCells(std::string_view cellText, LevelData& level, RowReader& reader) {
    // Without this the loop would run once on an empty code and report a wrong length; an empty
    // CELL means no cells.
    if (cellText.empty()) {
        return;
    }
    // Exact for well-formed text: three codes and two semicolons are 23 characters, and 23 / 8 + 1
    // is 3.
    level.cells.reserve(cellText.size() / (CellCode::kLength + 1) + 1);
    // gridX may still be 0 or negative after a missing or faulty GRID_X, and CellPlace divides by
    // the width.
    const int width = std::max(level.gridX, 1);
    std::size_t start = 0;
    for (std::size_t i = 0; start <= cellText.size(); ++i) {
        // With no semicolon left, find gives npos and min turns it into the size, so start moves
        // one past the end and the loop stops. A trailing semicolon leaves one more, empty code,
        // which is reported as having the wrong length.
        const std::size_t end = std::min(cellText.find(';', start), cellText.size());
        const std::string_view code = cellText.substr(start, end - start);
        start = end + 1;
        auto where = [&] { return CellPlace(i, width, code); };
        const CellCodeResult decoded = CellCode::Decode(code);
        if (decoded.Ok()) {
            level.cells.push_back(decoded.cell);
            CheckCell(decoded.cell, where, reader);
            continue;
        }
        // A default cell takes the place of the faulty code, so the cells after it keep their
        // index and with it their row and column. What Decode could still read of the code is not
        // used.
        level.cells.emplace_back();
        reader.Error("CELL", [&] { return where() + decoded.Describe(); });
    }
}

}  // namespace

// The codes are views into the text, which has to outlive them. DecodeCells splits by the same
// rule in its own loop, so a change to the separator has to reach both. "a;;b" gives three codes,
// the middle one empty.
std::vector<std::string_view> LevelData::SplitCells(std::string_view cell) {
    std::vector<std::string_view> codes;
    if (cell.empty()) {
        return codes;
    }
    codes.reserve(cell.size() / (CellCode::kLength + 1) + 1);
    std::size_t start = 0;
    // Runs one step past the last character, so the final code is added without a semicolon after
    // it.
    for (std::size_t i = 0; i <= cell.size(); ++i) {
        if (i == cell.size() || cell[i] == ';') {
            codes.push_back(cell.substr(start, i - start));
            start = i + 1;
        }
    }
    return codes;
}

std::string LevelData::JoinCells(const std::vector<CellCode>& cells) {
    std::string out;
    out.reserve(cells.size() * (CellCode::kLength + 1));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0) {
            out += ';';
        }
        // Encode, not Canonical, so colours that the bubble kind ignores are kept. An empty list
        // gives an empty text, which DecodeCells reads back as no cells.
        out += cells[i].Encode();
    }
    return out;
}

// Goes on after a problem, so one call collects the faults of the whole row. The fields of a
// faulty level are filled as far as they could be read, and whether it may be used is for the
// caller to ask of the result.
LevelDataResult LevelData::FromRow(const LevelRow& row) {
    LevelDataResult result;
    LevelData& level = result.data;
    RowReader reader(row, result);

    reader.Int("LEVEL", level.level);
    reader.Int("BUBBLE_COUNT", level.bubbleCount);
    if (reader.Text("BUBBLE_COLOR", level.bubbleColor)) {
        level.colorSequence = ColorSequence::Decode(level.bubbleColor);
        // One problem per bad character; the good colours stay in the sequence, moved up over the
        // gaps.
        for (int position : level.colorSequence.badPositions) {
            reader.Error("BUBBLE_COLOR", [&] {
                return "character " + std::to_string(position) + " of " +
                       Quoted(level.bubbleColor) + " is not a colour 0 to 5";
            });
        }
    }
    reader.Int("LEVEL_DIFFICULTY", level.levelDifficulty);
    reader.Int("STAR_SCORE_0", level.starScore[0]);
    reader.Int("STAR_SCORE_1", level.starScore[1]);
    reader.Int("STAR_SCORE_2", level.starScore[2]);
    reader.Int("STAR_MAX", level.starMax);
    reader.Int("REWARD_COIN", level.rewardCoin);
    // The decoded flags serve just this check; the level keeps the text. REWARD_ITEM is an editor
    // column, so Error records a warning here.
    if (reader.Text("REWARD_ITEM", level.rewardItem) &&
        !RewardItemFlags::Decode(level.rewardItem).wellFormed) {
        reader.Error("REWARD_ITEM", Quoted(level.rewardItem) + R"( is not "x" and four 0/1 flags)");
    }
    if (reader.Text("ITEM", level.item)) {
        // Kept even when malformed, with flags not written as 'O' locked. ITEM is not an editor
        // column, so the problem below counts as an error.
        level.itemFlags = ItemFlags::Decode(level.item);
        if (!level.itemFlags.wellFormed) {
            reader.Error("ITEM", Quoted(level.item) + " is not five O/X flags");
        }
    }
    reader.Int("GROUP_COLOR", level.groupColor);
    reader.Float("MATCH_RATE", level.matchRate);
    reader.Int("GRID_X", level.gridX);
    reader.Int("GRID_Y", level.gridY);
    reader.Int("MISSION", level.mission);
    reader.Int("ATK_COUNT", level.atkCount);
    reader.Int("HIT_COUNT", level.hitCount);
    reader.Int("REGEN_COUNT", level.regenCount);

    std::string cellText;
    if (reader.Text("CELL", cellText)) {
        // Has to come after GRID_X, as DecodeCells takes the row width from the level.
        DecodeCells(cellText, level, reader);
    }
    return result;
}

LevelDataResult LevelData::FromRows(const std::vector<LevelRow>& rows) {
    if (rows.empty()) {
        LevelDataResult result;
        result.problems.push_back({LevelProblem::Severity::Error, 2, "", "no data row"});
        return result;
    }
    // Later rows are ignored: a level is the first data row of its file.
    return FromRow(rows.front());
}

std::optional<LevelData> LevelData::Read(std::string_view file, bool dailyMission) {
    const std::vector<LevelRow> rows =
        dailyMission ? CSVReader::ReadDailyMission(file) : CSVReader::Read(file);
    LevelDataResult result = FromRows(rows);
    // Logged for playable levels too, so warnings are seen. fullPath was set by the read just
    // above on this thread; another read in between would put the wrong file in the message.
    LogProblems(ORB_PREFIX(), CSVReader::fullPath, result.problems);
    if (!result.Playable()) {
        ORB_ERROR("level " + std::string(file) + " is not started: " + CSVReader::fullPath +
                  " does not follow the level format");
        return std::nullopt;
    }
    return std::move(result.data);
}

// The bit index is the column's place in kColumns, the same as in Faulty. A name that is not
// listed there is ignored, and Faulty answers false for it.
void LevelDataResult::MarkFaulty(std::string_view column) {
    const auto* at = std::ranges::find(LevelData::kColumns, column);
    if (at != LevelData::kColumns.end()) {
        faulty_.set(static_cast<std::size_t>(at - LevelData::kColumns.begin()));
    }
}

bool LevelDataResult::Faulty(std::string_view column) const {
    const auto* at = std::ranges::find(LevelData::kColumns, column);
    return at != LevelData::kColumns.end() &&
           faulty_.test(static_cast<std::size_t>(at - LevelData::kColumns.begin()));
}

// Writes the stored texts, not what was decoded from them: a change made to colorSequence or
// itemFlags alone does not reach the row, so bubbleColor and item have to be updated with them.
// The cells are the exception, as CELL is rebuilt from the list.
LevelRow LevelData::ToRow() const {
    LevelRow row;
    auto integer = [&row](std::string_view column, int value) {
        row.Set(column, LevelValue(static_cast<std::int32_t>(value)));
    };
    auto text = [&row](std::string_view column, std::string value) {
        row.Set(column, LevelValue(std::move(value)));
    };
    integer("LEVEL", level);
    text("CELL", JoinCells(cells));
    integer("BUBBLE_COUNT", bubbleCount);
    text("BUBBLE_COLOR", bubbleColor);
    integer("LEVEL_DIFFICULTY", levelDifficulty);
    integer("STAR_SCORE_0", starScore[0]);
    integer("STAR_SCORE_1", starScore[1]);
    integer("STAR_SCORE_2", starScore[2]);
    integer("STAR_MAX", starMax);
    integer("REWARD_COIN", rewardCoin);
    text("REWARD_ITEM", rewardItem);
    text("ITEM", item);
    integer("GROUP_COLOR", groupColor);
    row.Set("MATCH_RATE", LevelValue(matchRate));
    integer("GRID_X", gridX);
    integer("GRID_Y", gridY);
    integer("MISSION", mission);
    integer("ATK_COUNT", atkCount);
    integer("HIT_COUNT", hitCount);
    integer("REGEN_COUNT", regenCount);
    return row;
}

}  // namespace orbalune
