#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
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
    static nlohmann::ordered_json Row(const LevelRow& row);
    // Prints, as Dump would, every column (defaults filled in), then colorSequence, itemUsable,
    // rewardItems, cells (code, present, baseSpecial, overlaySpecial, firstColor, secondColor)
    // and problems. `source` is the row the level was read from; it gives the CELL text as
    // written. The cells are printed one by one, never held as JSON all at once.
    static void PrintLevel(std::FILE* out, const LevelDataResult& result, const LevelRow* source);
    // The kept problems, then the line that counts the others (LevelProblems::More).
    static nlohmann::ordered_json Problems(const LevelProblems& problems);

    // Indented text; bytes that are not UTF-8 (a binary file's junk) print as U+FFFD instead of
    // failing the whole output.
    static std::string Dump(const nlohmann::ordered_json& json);
    // Dump's text for `json` nested `depth` levels deep inside a larger document.
    static void Print(std::FILE* out, const nlohmann::ordered_json& json, int depth);
};

// Prints a JSON array one element at a time, in exactly the text Dump gives the whole array
// nested `depth` levels deep, so a long list is never held in memory as JSON.
class JsonArrayPrinter {
public:
    JsonArrayPrinter(std::FILE* out, int depth) : out_(out), depth_(depth) {}

    void Add(const nlohmann::ordered_json& element);
    // An element already in the text Dump gives it at this depth.
    void AddText(std::string_view element);
    // The closing bracket; "[]" when nothing was added.
    void Finish();

private:
    void Next();

    std::FILE* out_;
    int depth_;
    bool empty_ = true;
};

}  // namespace orbalune
