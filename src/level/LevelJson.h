#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "level/LevelRow.h"

namespace orbalune {

// JSON views of rows and levels for designers and scripts. Keys keep a fixed order (columns in
// file order; a level's columns in the editor's writing order, then the decoded parts), so the
// same file always prints the same text.
class LevelJson {
public:
    // {"int": 7}, {"float": 0.5} or {"text": "x0512"}.
    static nlohmann::ordered_json Value(const LevelValue& value);
    // One object per row, its columns in the order they first appear in the header.
    static nlohmann::ordered_json Rows(const std::vector<LevelRow>& rows);
    // Every column (defaults filled in), then colorSequence, itemUsable, rewardItems, cells
    // (code, present, baseSpecial, overlaySpecial, firstColor, secondColor) and problems.
    // `source` is the row the level was read from; it gives the CELL text as written.
    static nlohmann::ordered_json Level(const LevelDataResult& result, const LevelRow* source);
    static nlohmann::ordered_json Problems(const LevelProblems& problems);

    // Indented text; bytes that are not UTF-8 (a binary file's junk) print as U+FFFD instead of
    // failing the whole output.
    static std::string Dump(const nlohmann::ordered_json& json);
};

}  // namespace orbalune
