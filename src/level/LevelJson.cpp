/*
 * Builds JSON text for rows, levels and problem lists, and writes it to a C stream. Small parts
 * become ordered_json objects that Dump turns into text, while a level's cells are assembled as
 * text and streamed through JsonArrayPrinter. Both routes have to agree on spacing, because
 * PrintLevel joins their pieces into one object: the head with its closing brace cut off, then the
 * cells, then the problems and the brace. Print and JsonArrayPrinter take the nesting depth, so
 * that a part lines up inside the larger document.
 */
#include "level/LevelJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "level/ItemFlags.h"

namespace orbalune {
namespace {

constexpr int kIndent = 2;

void PrintText(std::FILE* out, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out);
}

// `depth` must not be negative: the cast would turn it into a huge count of spaces. An indent
// longer than kSpaces is written in pieces.
void PrintIndent(std::FILE* out, int depth) {
    constexpr std::string_view kSpaces = "                ";
    for (auto left = static_cast<std::size_t>(depth * kIndent); left > 0;) {
        const std::size_t n = std::min(left, kSpaces.size());
        PrintText(out, kSpaces.substr(0, n));
        left -= n;
    }
}

// The float's shortest decimal form, as a double, so 0.1F prints as 0.1.
double Printable(float value) {
    // Widening 0.1F directly gives 0.10000000149011612. Going through the shortest text that still
    // identifies the float, "0.1", yields the double nearest to 0.1.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    double out = 0.0;
    std::from_chars(buffer.data(), result.ptr, out);
    return out;
}

// `text` as a JSON string the way Dump writes it; most codes need no escaping and skip the
// JSON library.
void AppendString(std::string& out, std::string_view text) {
    // Quotes, backslashes and control characters need escapes, and bytes from 0x80 need Dump's
    // UTF-8 check. An empty text counts as plain and gives "".
    const bool plain = std::ranges::all_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\';
    });
    if (plain) {
        out += '"';
        out += text;
        out += '"';
    } else {
        out += LevelJson::Dump(std::string(text));
    }
}

// One cell as Dump writes it two levels deep, built as text: the cells are the bulk of a
// level, and a JSON object each would cost more than the rest of the level together.
void AppendCell(std::string& out, std::string_view code, const CellCode& cell) {
    // kNext ends with the quote that opens the next key, so what is appended after it starts with
    // the bare name. The six spaces here and the four before the closing brace are depths 3 and 2
    // at kIndent 2; a change to kIndent or to the depth of the cells array must change these
    // literals too.
    constexpr std::string_view kNext = ",\n      \"";
    out += "{\n      \"code\": ";
    AppendString(out, code);
    out += kNext;
    out += cell.present ? "present\": true" : "present\": false";
    for (const auto& [name, value] :
         {std::pair{"baseSpecial", cell.baseSpecial},
          std::pair{"overlaySpecial", cell.overlaySpecial},
          std::pair{"firstColor", cell.firstColor}, std::pair{"secondColor", cell.secondColor}}) {
        out += kNext;
        out += name;
        out += "\": ";
        out += std::to_string(value);
    }
    out += "\n    }";
}

}  // namespace

nlohmann::ordered_json LevelJson::Value(const LevelValue& value) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // The kind decides which accessor is dereferenced, with no further check. A kind without a
    // case would come out as an empty object.
    switch (value.GetKind()) {
        case LevelValue::Kind::Int:
            out["int"] = *value.AsInt();
            break;
        case LevelValue::Kind::Float:
            out["float"] = Printable(*value.AsFloat());
            break;
        case LevelValue::Kind::Text:
            out["text"] = *value.Text();
            break;
    }
    return out;
}

std::string LevelJson::Dump(const nlohmann::ordered_json& json) {
    return json.dump(kIndent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LevelJson::Print(std::FILE* out, const nlohmann::ordered_json& json, int depth) {
    // Strings never hold a raw line feed (Dump escapes it), so every line feed starts a line
    // that takes the outer indent too.
    const std::string text = Dump(json);
    // The first line gets no indent, as the caller has already written the indent or the key
    // before it. At depth 1, "[\n  1\n]" becomes "[\n    1\n  ]". No line feed follows the last
    // line.
    std::string_view rest = text;
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        PrintText(out, rest.substr(0, end + 1));
        PrintIndent(out, depth);
        rest.remove_prefix(end + 1);
    }
    PrintText(out, rest);
}

void JsonArrayPrinter::Add(const nlohmann::ordered_json& element) {
    Next();
    LevelJson::Print(out_, element, depth_ + 1);
}

// The element goes out unchanged, so its inner lines must already carry their full indent.
void JsonArrayPrinter::AddText(std::string_view element) {
    Next();
    PrintText(out_, element);
}

// The bracket waits for the first element, which lets Finish still choose "[]". Later elements put
// the comma before themselves, so none trails the last one.
void JsonArrayPrinter::Next() {
    std::fputs(empty_ ? "[\n" : ",\n", out_);
    empty_ = false;
    PrintIndent(out_, depth_ + 1);
}

// Call once, after the last element; `empty_` is not reset for another array.
void JsonArrayPrinter::Finish() {
    if (empty_) {
        std::fputs("[]", out_);
        return;
    }
    std::fputc('\n', out_);
    PrintIndent(out_, depth_);
    std::fputc(']', out_);
}

nlohmann::ordered_json LevelJson::Row(const LevelRow& row) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [column, value] : row.Entries()) {
        // Assigning by key means a repeated column would keep its first position and take the last
        // value.
        object[std::string(column)] = Value(*value);
    }
    return object;
}

nlohmann::ordered_json LevelJson::Rows(const std::vector<LevelRow>& rows) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const LevelRow& row : rows) {
        out.push_back(Row(row));
    }
    return out;
}

nlohmann::ordered_json LevelJson::Problems(const LevelProblems& problems) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    auto add = [&out](const LevelProblem& problem) {
        // The library turns a braced list into an object when its entries are all pairs starting
        // with a string.
        out.push_back(
            {{"line", problem.line},
             {"column", problem.column},
             {"severity", problem.severity == LevelProblem::Severity::Error ? "error" : "warning"},
             {"reason", problem.reason}});
    };
    for (const LevelProblem& problem : problems) {
        add(problem);
    }
    // With 103 problems the array has 101 elements: the 100 kept and one saying "... and 3 more
    // problems".
    if (const std::optional<LevelProblem> more = problems.More()) {
        add(*more);
    }
    return out;
}

void LevelJson::PrintLevel(std::FILE* file, const LevelDataResult& result, const LevelRow* source) {
    const LevelData& level = result.data;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["playable"] = result.Playable();
    out["LEVEL"] = level.level;
    // Without a source row, or when it has no CELL column, the text is rebuilt from the decoded
    // cells.
    const LevelValue* cell = source != nullptr ? source->Find("CELL") : nullptr;
    out["CELL"] = cell != nullptr ? cell->ToText() : LevelData::JoinCells(level.cells);
    out["BUBBLE_COUNT"] = level.bubbleCount;
    out["BUBBLE_COLOR"] = level.bubbleColor;
    out["LEVEL_DIFFICULTY"] = level.levelDifficulty;
    out["STAR_SCORE_0"] = level.starScore[0];
    out["STAR_SCORE_1"] = level.starScore[1];
    out["STAR_SCORE_2"] = level.starScore[2];
    out["STAR_MAX"] = level.starMax;
    out["REWARD_COIN"] = level.rewardCoin;
    out["REWARD_ITEM"] = level.rewardItem;
    out["ITEM"] = level.item;
    out["GROUP_COLOR"] = level.groupColor;
    out["MATCH_RATE"] = Printable(level.matchRate);
    out["GRID_X"] = level.gridX;
    out["GRID_Y"] = level.gridY;
    out["MISSION"] = level.mission;
    out["ATK_COUNT"] = level.atkCount;
    out["HIT_COUNT"] = level.hitCount;
    out["REGEN_COUNT"] = level.regenCount;
    out["colorSequence"] = level.colorSequence.colors;
    out["itemUsable"] = level.itemFlags.usable;
    out["rewardItems"] = RewardItemFlags::Decode(level.rewardItem).granted;

    // The object so far, left open after its last member.
    std::string head = Dump(out);
    // The object has members, so its dump ends in a line feed and a brace. Dropping those two
    // characters lets more members follow.
    head.resize(head.size() - 2);  // "\n}"
    PrintText(file, head);

    std::fputs(",\n", file);
    PrintIndent(file, 1);
    std::fputs("\"cells\": ", file);
    // The codes as written, taken from CELL one by one as the cells go.
    const std::string cellText = cell != nullptr ? cell->ToText() : std::string();
    // An empty CELL has no codes, so npos sends the cells straight to Encode.
    std::size_t next = cellText.empty() ? std::string::npos : 0;
    JsonArrayPrinter cells(file, 1);
    std::string text;
    for (const CellCode& c : level.cells) {
        text.clear();
        // For "a;b", `next` goes 0, 2, 4; at 4 it is past the size of 3, and further cells are
        // encoded instead. The comparison includes the size itself so that "a;" still yields its
        // empty second code.
        if (next != std::string::npos && next <= cellText.size()) {
            const std::size_t end = std::min(cellText.find(';', next), cellText.size());
            AppendCell(text, std::string_view(cellText).substr(next, end - next), c);
            next = end + 1;
        } else {
            AppendCell(text, c.Encode(), c);
        }
        cells.AddText(text);
    }
    cells.Finish();

    std::fputs(",\n", file);
    PrintIndent(file, 1);
    std::fputs("\"problems\": ", file);
    Print(file, Problems(result.problems), 1);
    // Closes the object left open when the head was cut.
    std::fputs("\n}", file);
}

}  // namespace orbalune
