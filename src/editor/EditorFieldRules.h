#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/EditorManager.h"
#include "level/LevelValue.h"

// What the level-value fields, their checks and their edits share: the fields' numbers and
// how a field's text reads.
namespace orbalune::editor_fields {

inline constexpr std::string_view kEmptyCode = "X-1-10x";

// Number fields; a longer paste is cut so one undo step cannot hold a novel.
inline constexpr std::size_t kFieldMaxLength = 256;
inline constexpr int kDifficulties = EditorValues::kDifficulties;

enum Field : std::size_t {
    kLevel = 0,
    kBubbleCount = 1,
    kStar0 = 2,
    kStarMax = 5,
    kRewardCoin = 6,
    kGroupColor = 7,
    kMatchRate = 8,
    kAtkCount = 9,
    kRegenCount = 11,
};

inline std::optional<int> IntOf(std::string_view text) {
    return LevelValue::Parse(text).AsInt();
}

inline std::optional<float> NumberOf(std::string_view text) {
    return LevelValue::Parse(text).AsFloat();
}

// Coins count as entered unless the field is empty or reads as 0.
inline bool CoinsEntered(const std::string& field) {
    return !field.empty() && IntOf(field) != std::optional<int>(0);
}

inline void EmptyAllCells(EditorManager& editor) {
    for (CellControl_Editor& cell : editor.cellControlPool) {
        cell.CellReset();
        cell.CellSet(editor.resources);
    }
    editor.cellData.assign(editor.cellControlPool.size(), std::string(kEmptyCode));
    editor.targetCellControlPool.clear();
    editor.targetCenterCellControl = -1;
}

}  // namespace orbalune::editor_fields
