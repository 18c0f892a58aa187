#include "level/LevelJson.h"

#include <array>
#include <charconv>
#include <string>

#include "level/ItemFlags.h"

namespace orbalune {
namespace {

// The float's shortest decimal form, as a double, so 0.1F prints as 0.1.
double Printable(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    double out = 0.0;
    std::from_chars(buffer.data(), result.ptr, out);
    return out;
}

}  // namespace

nlohmann::ordered_json LevelJson::Value(const LevelValue& value) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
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
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json LevelJson::Rows(const std::vector<LevelRow>& rows) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const LevelRow& row : rows) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [column, value] : row.Entries()) {
            object[std::string(column)] = Value(*value);
        }
        out.push_back(std::move(object));
    }
    return out;
}

nlohmann::ordered_json LevelJson::Problems(const LevelProblems& problems) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const LevelProblem& problem : problems) {
        out.push_back(
            {{"line", problem.line},
             {"column", problem.column},
             {"severity", problem.severity == LevelProblem::Severity::Error ? "error" : "warning"},
             {"reason", problem.reason}});
    }
    return out;
}

nlohmann::ordered_json LevelJson::Level(const LevelDataResult& result, const LevelRow* source) {
    const LevelData& level = result.data;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["playable"] = result.Playable();
    out["LEVEL"] = level.level;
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

    const std::string cellText = cell != nullptr ? cell->ToText() : std::string();
    const std::vector<std::string_view> codes = LevelData::SplitCells(cellText);
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < level.cells.size(); ++i) {
        const CellCode& c = level.cells[i];
        cells.push_back({{"code", i < codes.size() ? std::string(codes[i]) : c.Encode()},
                         {"present", c.present},
                         {"baseSpecial", c.baseSpecial},
                         {"overlaySpecial", c.overlaySpecial},
                         {"firstColor", c.firstColor},
                         {"secondColor", c.secondColor}});
    }
    out["cells"] = std::move(cells);
    out["problems"] = Problems(result.problems);
    return out;
}

}  // namespace orbalune
