#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/DrawingTool.h"

namespace orbalune::app {

enum class EditKind {
    Tool,
    Brush,
    Paint,
    Erase,
    Line,
    Eyedrop,
    Insert,
    Delete,
    Move,
    Resize,
    Set,
    Booster,
    Reward,
    Queue,
    Undo,
    Redo,
    Save,
    Load,
};

enum class QueueOp { Add, Delete, Clear };

// What the palette is set to. `count` 0 keeps the palette's counter count.
struct EditBrush {
    static constexpr int kCounter = 5;  // overlay: the counter bubble, shown with `count`

    int colour = 0;
    int colour2 = -1;
    int special = -1;
    int overlay = -1;
    int count = 0;
};

// One step of an edit script (the JSON array `orbalune edit` reads). Cell numbers are checked
// against the grid when the step runs: the grid's size is only known then.
struct EditAction {
    EditKind kind = EditKind::Save;
    std::string key;  // the action's key, for messages
    DrawingTool tool = DrawingTool::PEN;
    EditBrush brush;
    std::vector<int> cells;  // paint, erase; line: from and to; eyedrop: one
    int direction = 0;       // insert, delete, move: 0 left, 1 right, 2 top, 3 bottom
    // insert, delete, move: the count; undo, redo: the steps; booster, reward: the index;
    // queue add: the colour; load: the level.
    int number = 0;
    int width = 0;
    int height = 0;
    bool on = false;
    QueueOp queue = QueueOp::Clear;
    std::vector<std::pair<int, std::string>> fields;  // set: value field index and its text
};

// The most actions one script may hold.
inline constexpr std::size_t kMaxEditActions = 100000;

// The whole script; false with the reason ("action 3 \"paint\": ...") when it is malformed.
bool ReadEditScript(std::string_view text, std::vector<EditAction>& actions, std::string& error);

}  // namespace orbalune::app
